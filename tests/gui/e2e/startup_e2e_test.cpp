// The real program on a private X server, driven as a person would drive it.
#include "XSession.h"

#include "storage/Database.h"
#include "storage/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include <ostream>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartupE2ETest, FirstStartShowsMessageAndClosingSavesGeometry)
{
    ProgramRun run;
    run.start();
    const unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";
    // A first start with no saved geometry opens the main window at 1024×650.
    EXPECT_EQ(XSession::instance().geometry(main).size(), QSize(1024, 650));

    const unsigned long firstRunMessage = run.waitForMessageBox();
    ASSERT_NE(firstRunMessage, 0u) << "no first-run message";
    // Confirming the first-run message with Return is what opens the dictionary repository.
    XSession::instance().pressKey(firstRunMessage, QStringLiteral("Return"));
    const unsigned long repository = run.waitForRepository();
    ASSERT_NE(repository, 0u) << "the first run did not open the repository";
    XSession::instance().pressKey(repository, QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("Репозиторий словарей").isEmpty(); }));
    // One window titled TesmiTrainer means only the main window remains after the repository
    // closes.
    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("TesmiTrainer").size() == 1; }));

    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);

    // The database is read only after the program has ended, so these are the values written while
    // it closed.
    auto db = Database::OpenDatabase(run.file("data.db"));
    EXPECT_EQ(GetSetting(*db, "width"), "1024");
    EXPECT_EQ(GetSetting(*db, "height"), "650");
    EXPECT_EQ(GetSetting(*db, "left"), "0");
    EXPECT_EQ(GetSetting(*db, "top"), "0");
    // Closing without installing anything still leaves Обычный as the last mode.
    EXPECT_EQ(GetSetting(*db, "last"), "Обычный");
}

TEST(StartupE2ETest, SecondCopyEndsAtOnceWithoutWindow)
{
    ProgramRun first;
    first.start();
    const unsigned long main = first.waitForMainWindow();
    ASSERT_NE(main, 0u);
    const unsigned long firstRunMessage = first.waitForMessageBox();
    ASSERT_NE(firstRunMessage, 0u);
    XSession::instance().pressKey(firstRunMessage, "Return");
    const unsigned long repository = first.waitForRepository();
    ASSERT_NE(repository, 0u);
    XSession::instance().pressKey(repository, "Escape");
    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("Репозиторий словарей").isEmpty(); }));

    // The second copy uses the same user's runtime folder and program folder.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", XSession::instance().display());
    env.insert("LANG", "ru_RU.UTF-8");
    env.insert("LC_ALL", "ru_RU.UTF-8");
    env.insert("XDG_RUNTIME_DIR", first.runtimeDir());
    second.setProcessEnvironment(env);
    // The second copy is started from the first run's folder, so both copies work on the same
    // program folder.
    second.start(first.file("tesmitrainer"), {});
    // Five seconds to end; it must end normally, with status 0, and without a window of its own.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // Exactly the first copy's main window is still open, and it is the same window as before.
    EXPECT_EQ(XSession::instance().windowsTitled("TesmiTrainer"), QList<unsigned long>{main});
    XSession::instance().closeLikeUser(main);
    EXPECT_TRUE(first.finished());
}

// One refusal scenario: prepare runs before the start, locale is the locale the program starts
// with, and check runs after the program has ended.
struct RefusalCase {
    const char *name;
    std::function<void(ProgramRun &)> prepare;
    const char *locale;
    std::function<void(ProgramRun &)> check;
};

// gtest prints a parameter through this, so a failure names the case rather than dumping its
// bytes.
std::ostream &operator<<(std::ostream &out, const RefusalCase &c)
{
    return out << c.name;
}

class RefusalE2ETest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal shows its message; confirming it ends the program with a failure
// status and no main window ever appears.
TEST_P(RefusalE2ETest, ShowsMessageAndEnds)
{
    const RefusalCase &c = GetParam();
    ProgramRun run;
    c.prepare(run);
    run.start(QString::fromLatin1(c.locale));
    const unsigned long message = run.waitForMessageBox();
    ASSERT_NE(message, 0u) << "no message";
    // The splash window must be gone once the message is up.
    EXPECT_TRUE(XSession::instance().windowsTitled("Загрузка").isEmpty()) << "the splash covers the message";
    XSession::instance().pressKey(message, "Return");
    ASSERT_TRUE(run.finished());
    // Each refusal ends with exit code 1, unlike a normal close, which ends with 0.
    EXPECT_EQ(run.exitCode(), 1);
    c.check(run);
}

// Shared by the typing_robot case's prepare and check: its lambdas capture nothing, so the window
// id passes through this variable.
unsigned long robotWindow = 0;

// One line repeated 100 times; the check compares the file byte for byte, so the refusal must
// leave it as written.
const QByteArray kGarbage = QByteArray("this is not a database, just some bytes\n").repeated(100);

// The generator uses each case's name as the test name, so every name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalE2ETest,
    ::testing::Values(
        RefusalCase{"wrong_separator", [](ProgramRun &) {}, "en_US.UTF-8",
                    [](ProgramRun &run) { EXPECT_FALSE(QFile::exists(run.file("data.db"))); }},
        RefusalCase{"missing_cars_pack", [](ProgramRun &run) { QFile::remove(run.file("cars.dll")); }, "ru_RU.UTF-8",
                    [](ProgramRun &) {}},
        RefusalCase{"garbage_database",
                    [](ProgramRun &run) {
                        // ASSERT works here because the lambda returns void; a failed open ends
                        // prepare before anything is written.
                        QFile file(run.file("data.db"));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write(kGarbage);
                    },
                    "ru_RU.UTF-8", [](ProgramRun &run) { EXPECT_EQ(readFile(run.file("data.db")), kGarbage); }},
        RefusalCase{"typing_robot",
                    [](ProgramRun &) { robotWindow = XSession::instance().createWindow("SuperTypeRacer!"); },
                    "ru_RU.UTF-8",
                    [](ProgramRun &run) {
                        // The window is destroyed first so that no later test sees it; with the
                        // window there, the program refuses before creating data.db.
                        XSession::instance().destroyWindow(robotWindow);
                        EXPECT_FALSE(QFile::exists(run.file("data.db")));
                    }}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before gtest reads its flags and lasts through every test.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
