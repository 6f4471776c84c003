// The real program when its file cannot be written: a full disk and a database
// locked by another program. Nothing may crash, nothing committed may change,
// and the user is told in words they can act on.
#include "Accessibility.h"
#include "UserSteps.h"
#include "XSession.h"

#include "modes/BuiltInModes.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool shows(const QList<AccessibleNode> &nodes, const QString &part)
{
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.name.contains(part); });
}

// A short Latin text types quickly and needs no second keyboard layout.
const QString kText = QStringLiteral("Latin text.");

// Not a first run: no greeting in the way; every text of Обычный is kText.
void prepareDatabase(const QString &path)
{
    auto db = Database::OpenDatabase(path);
    EnsureSchema(*db);
    db->Execute("UPDATE " + QuoteIdentifier(EncodeModeName(kRegularMode)) + " SET text = ?", {kText});
}

// The program on a prepared data.db, watched by the screen reader: its main window, or 0.
unsigned long startOnPreparedDatabase(ProgramRun &run, const AccessibilityBus &screenReader)
{
    prepareDatabase(run.file("data.db"));
    return startWatched(run, screenReader);
}

QStringList storedResults(const QString &path)
{
    auto db = Database::OpenDatabase(path);
    QStringList rows;
    for (const QStringList &row : db->Query("SELECT speed, error FROM " + ResultsTableName(kRegularMode)).rows)
        rows << row.join(' ');
    return rows;
}

void typeText(unsigned long main)
{
    XSession::instance().typeText(main, kText, 200);
}

// The sqlite3 shell takes the file with BEGIN EXCLUSIVE, as another program
// might, and holds it until release().
bool holdExclusively(QProcess &shell, const QString &path)
{
    shell.start(QStringLiteral("sqlite3"), {path});
    if (!shell.waitForStarted())
        return false;
    shell.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    return waitUntil([&] {
        shell.waitForReadyRead(100);
        return shell.peek(64).contains("held");
    });
}

bool release(QProcess &shell)
{
    shell.write("ROLLBACK;\n.quit\n");
    return shell.waitForFinished();
}

// The race ended while the file could not take it: the user is told that the
// result is kept and why, and the input line does not blame a switch of windows.
void expectKeptMessage(RunningProgram &run, const AccessibilityBus &screenReader, const QString &why)
{
    const unsigned long message = run.waitForMessageBox();
    ASSERT_NE(message, 0u) << "no message about the kept result";
    QList<AccessibleNode> nodes;
    EXPECT_TRUE(waitUntil(
        [&] {
            nodes = screenReader.nodes();
            return shows(nodes, QStringLiteral("программа хранит его")) && shows(nodes, why);
        },
        10000))
        << "the message does not say that the result is kept, and why: " << namesOf(nodes);
    EXPECT_FALSE(shows(nodes, QStringLiteral("Нельзя переключаться")));
    XSession::instance().pressKey(message, "Return");
}

TEST(FullDiskE2ETest, LeavingWithAFullDiskTellsWhyAndKeepsTheFile)
{
    SmallDisk disk(16);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    ProgramRun run(disk.path());
    const QString path = run.file("data.db");
    AccessibilityBus screenReader;
    const unsigned long main = startOnPreparedDatabase(run, screenReader);
    ASSERT_NE(main, 0u);

    disk.fill();
    const QByteArray before = readFile(path);
    XSession::instance().closeLikeUser(main);
    const unsigned long message = run.waitForMessageBox();
    ASSERT_NE(message, 0u) << "no message about the failed save";
    EXPECT_TRUE(waitUntil([&] { return shows(screenReader.nodes(), "не хватает места"); }, 5000));
    XSession::instance().pressKey(message, "Return");
    ASSERT_TRUE(run.finished()) << "the program did not end";
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(readFile(path) == before) << "data.db changed";
    disk.free();
    auto db = Database::OpenDatabase(path);
    EXPECT_EQ(db->Query("PRAGMA integrity_check").value(), "ok");
}

TEST(FullDiskE2ETest, RaceEndingOnAFullDiskIsKeptAndStoredOnceThereIsRoom)
{
    SmallDisk disk(16);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    ProgramRun run(disk.path());
    const QString path = run.file("data.db");
    AccessibilityBus screenReader;
    const unsigned long main = startOnPreparedDatabase(run, screenReader);
    ASSERT_NE(main, 0u);

    disk.fill();
    ASSERT_TRUE(startRace(screenReader, main));
    typeText(main);
    expectKeptMessage(run, screenReader, QStringLiteral("не хватает места"));
    // The key statistics find no room either, and say so once, after the result.
    EXPECT_TRUE(waitUntil([&] { return shows(screenReader.nodes(), QStringLiteral("Статистика по клавишам")); }));
    const unsigned long keysMessage = run.waitForMessageBox();
    ASSERT_NE(keysMessage, 0u) << "no message about the key statistics";
    EXPECT_TRUE(shows(screenReader.nodes(), QStringLiteral("не хватает места")));
    XSession::instance().pressKey(keysMessage, "Return");
    EXPECT_TRUE(storedResults(path).isEmpty());
    disk.free();
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(storedResults(path).size(), 1) << "the kept result was written at exit";
}

// Another program (the sqlite3 shell here) holds the file with BEGIN EXCLUSIVE
// while a race ends.
TEST(LockedDatabaseE2ETest, RaceEndingWhileAnotherProgramHoldsTheFileIsKept)
{
    ProgramRun run;
    const QString path = run.file("data.db");
    AccessibilityBus screenReader;
    const unsigned long main = startOnPreparedDatabase(run, screenReader);
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(startRace(screenReader, main));
    QProcess shell;
    ASSERT_TRUE(holdExclusively(shell, path));
    typeText(main);
    expectKeptMessage(run, screenReader, QStringLiteral("занят другой программой"));

    ASSERT_TRUE(release(shell));
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);
    const QStringList rows = storedResults(path);
    ASSERT_EQ(rows.size(), 1) << "the kept result was written at exit";
    EXPECT_TRUE(rows[0].endsWith(" 0"));
    auto db = Database::OpenDatabase(path);
    EXPECT_EQ(GetSetting(*db, "level"), QString::number(2 * kText.size())) << "and its points with it";
}

// The next text asked for while another program holds the file: the program
// says why instead of ending with a code, and races once the file is free.
TEST(LockedDatabaseE2ETest, NextTextWhileAnotherProgramHoldsTheFileSaysWhyAndGoesOn)
{
    ProgramRun run;
    const QString path = run.file("data.db");
    AccessibilityBus screenReader;
    const unsigned long main = startOnPreparedDatabase(run, screenReader);
    ASSERT_NE(main, 0u);

    QProcess shell;
    ASSERT_TRUE(holdExclusively(shell, path));
    XSession::instance().pressKey(main, QStringLiteral("ctrl+Right"));
    const unsigned long message = run.waitForMessageBox();
    ASSERT_NE(message, 0u) << "no message about the held file";
    EXPECT_TRUE(waitUntil([&] { return shows(screenReader.nodes(), QStringLiteral("занят другой программой")); }));
    EXPECT_FALSE(shows(screenReader.nodes(), QStringLiteral("Код ошибки")));
    XSession::instance().pressKey(message, "Return");
    ASSERT_TRUE(release(shell));

    ASSERT_TRUE(startRace(screenReader, main));
    typeText(main);
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(storedResults(path).size(), 1) << "the race after the held file was typed and stored";
}

// Two users sharing one program folder: the second copy on the same data.db says
// why it cannot run and changes nothing.
TEST(TwoCopiesE2ETest, SecondCopyOnTheSameDatabaseRefusesWithAMessage)
{
    ProgramRun first;
    const QString path = first.file("data.db");
    prepareDatabase(path);
    first.start();
    const unsigned long main = first.waitForMainWindow();
    ASSERT_NE(main, 0u);
    const QByteArray before = readFile(path);

    // Another user: another runtime folder, the same program folder.
    QTemporaryDir otherRuntime;
    AccessibilityBus screenReader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", XSession::instance().display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LANG", "ru_RU.UTF-8");
    env.insert("LC_ALL", "ru_RU.UTF-8");
    env.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    screenReader.addTo(env);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(first.file("tesmitrainer"), {});
    ASSERT_TRUE(waitUntil([&] { return shows(screenReader.nodes(), QStringLiteral("уже открыта другой")); }))
        << "no message from the second copy";
    EXPECT_TRUE(shows(screenReader.nodes(), path));
    unsigned long message = 0;
    for (unsigned long window : XSession::instance().windowsTitled("TesmiTrainer")) {
        if (window != main && XSession::instance().geometry(window).width() < 824)
            message = window;
    }
    ASSERT_NE(message, 0u);
    XSession::instance().pressKey(message, "Return");
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1);

    EXPECT_EQ(XSession::instance().windowsTitled("TesmiTrainer"), QList<unsigned long>{main});
    EXPECT_TRUE(readFile(path) == before) << "the second copy changed the file";
    XSession::instance().closeLikeUser(main);
    EXPECT_TRUE(first.finished());
}

} // namespace
