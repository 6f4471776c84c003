/*
 * Checks FillModeList, which lists modes with their result counts, and ModeExists. After
 * EnsureSchema the two built-in modes are present. Service tables, and modes whose results table
 * would land on a service name, are left out of both.
 */
#include "modes/ModeCatalog.h"

#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

class ModeCatalogTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    QStringList captions()
    {
        QStringList result;
        for (const ModeEntry &entry : FillModeList(*db))
            result << entry.caption();
        return result;
    }
};

TEST_F(ModeCatalogTest, ListsModesByResultCountHighestFirst)
{
    fakes::addMode(*db, {"A"});
    fakes::addMode(*db, {"Короткие тексты"});
    fakes::addResults(*db, "A", 5);
    fakes::addResults(*db, "Короткие тексты", 12);
    fakes::addResults(*db, "Безошибочный", 1);
    // Captions read as name (count), highest count first: 12, 5, 1, 0.
    EXPECT_EQ(captions(), (QStringList{"Короткие тексты (12)", "A (5)", "Безошибочный (1)", "Обычный (0)"}));
}

TEST_F(ModeCatalogTest, ServiceTablesAreNoModes)
{
    // Neither _AZ nor _donate shows up as a mode.
    db->Execute("CREATE TABLE _AZ (id INTEGER PRIMARY KEY, text TEXT)");
    db->Execute("CREATE TABLE _donate (id INTEGER PRIMARY KEY, date TEXT)");
    QStringList modes = captions();
    modes.sort();
    EXPECT_EQ(modes, (QStringList{"Безошибочный (0)", "Обычный (0)"}));
}

TEST_F(ModeCatalogTest, ModeWithoutResultsTableCountsNoResults)
{
    fakes::addMode(*db, {"Сирота"});
    // Without a results table the mode is still listed, with a count of 0.
    db->Execute("DROP TABLE " + ResultsTableName("Сирота"));
    EXPECT_TRUE(captions().contains("Сирота (0)"));
}

TEST_F(ModeCatalogTest, ModesWhoseResultsWouldBeServiceTablesAreLeftOut)
{
    // Installed before such names were refused: its results table is _settings.
    db->Execute("CREATE TABLE settings (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)");
    // Chat is left out in the same way, and ModeExists agrees for both names.
    db->Execute("CREATE TABLE Chat (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)");
    QStringList modes = captions();
    modes.sort();
    EXPECT_EQ(modes, (QStringList{"Безошибочный (0)", "Обычный (0)"}));
    EXPECT_FALSE(ModeExists(*db, "settings"));
    EXPECT_FALSE(ModeExists(*db, "Chat"));
    EXPECT_TRUE(ModeExists(*db, "Обычный"));
}

} // namespace
