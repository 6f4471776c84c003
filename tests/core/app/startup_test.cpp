/*
 * Tests startup helpers. It covers the check that the locale uses a comma as its decimal
 * separator, and the settings written on exit and read back as window placement. It also covers
 * AppPaths choosing between the program folder and the per-user data folder. The settings tests
 * run on a temporary database that is given the schema first.
 */
#include "app/Startup.h"

#include "app/AppPaths.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tesmi;
using tesmi::fakes::TempDatabaseTest;

namespace {

TEST(DecimalSeparatorTest, OnlyACommaIsAccepted)
{
    // Locales with a comma decimal separator pass; the refused English locale gets a message
    // naming its "." separator.
    EXPECT_TRUE(DecimalSeparatorAccepted(QLocale(QLocale::Russian, QLocale::Russia)));
    EXPECT_TRUE(DecimalSeparatorAccepted(QLocale(QLocale::German, QLocale::Germany)));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_FALSE(DecimalSeparatorAccepted(english));
    EXPECT_EQ(DecimalSeparatorMessage(english),
              "В системе стоит знак \".\" в качестве разделителя дробной части в числах.\r\nДля работы программы "
              "требуется разделитель \",\".");
}

class StartupSettingsTest : public TempDatabaseTest {
protected:
    // Runs EnsureSchema before each test so the settings table exists for the loads and saves.
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }
};

TEST_F(StartupSettingsTest, ExitSettingsRoundTrip)
{
    // With nothing saved yet, the loaded placement has width 0.
    EXPECT_EQ(LoadWindowPlacement(*db).width, 0);
    ExitSettings exit;
    exit.lastMode = "Безошибочный";
    // The fields go in the order top, left, height, width, collapsed, as the comparison below
    // reads them back.
    exit.placement = {15, 30, 700, 1100, true};
    exit.carId = "НЛО";
    exit.carColour = 2;
    SaveExitSettings(*db, exit);
    const WindowPlacement p = LoadWindowPlacement(*db);
    EXPECT_EQ((std::array{p.top, p.left, p.height, p.width}), (std::array{15, 30, 700, 1100}));
    EXPECT_TRUE(p.collapsed);
    EXPECT_EQ(GetSetting(*db, "last"), "Безошибочный");
    EXPECT_EQ(GetSetting(*db, "carID"), "НЛО");
    EXPECT_EQ(GetSetting(*db, "colorcar"), "2");
    // The collapsed flag is stored as "1" under "min".
    EXPECT_EQ(GetSetting(*db, "min"), "1");
}

TEST(AppPathsTest, DataLivesBesideProgramWhenWritable)
{
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    EXPECT_EQ(paths.databaseFile(), QDir(dir.path()).filePath("data.db"));
    EXPECT_EQ(paths.carsPack(), QDir(dir.path()).filePath("cars.dll"));
}

TEST(AppPathsTest, DataGoesToPerUserDirectoryWhenProgramDirectoryIsNotWritable)
{
    // Test mode sends the per-user location to a test directory.
    QStandardPaths::setTestModeEnabled(true);
    // /proc is not writable even for root.
    const AppPaths paths("/proc");
    EXPECT_EQ(paths.dataDir(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(paths.carsPack(), "/proc/cars.dll");
    EXPECT_TRUE(QDir(paths.dataDir()).exists());
}

TEST(AppPathsTest, InstalledCopyKeepsDataInPerUserDirectoryThoughItsFolderIsWritable)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    // The marker file makes a writable folder count as an installed copy.
    QFile marker(QDir(dir.path()).filePath(AppPaths::kInstalledMarker));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const AppPaths paths(dir.path());
    EXPECT_EQ(paths.dataDir(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(paths.carsPack(), QDir(dir.path()).filePath("cars.dll"));
}

} // namespace
