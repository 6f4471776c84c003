// The real program started on damaged or hand-edited data.db files: what can be
// repaired is repaired and the program starts; anything else ends start-up with
// a message that names the file, and the file stays byte for byte as it was.
#include "Accessibility.h"
#include "XSession.h"

#include "modes/BuiltInModes.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

// Each inserted row's speed cycles from 200 to 499 (200 + i % 300), so the 1500 rows are not all
// alike.
constexpr int kResults = 1500; // enough for the results table to span many pages

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so it yields no bytes to compare.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of every mode and results table: what a run must never lose.
QStringList committedRows(Database &db)
{
    QStringList rows;
    // Tables are visited in name order, so two snapshots of the same database list their rows in
    // the same order.
    for (const QString &table : db.QueryColumn("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        // Settings tables are left out: the program may add back dropped settings columns or a
        // missing row. Those repairs must not count as changed rows.
        if (table.startsWith("_settings") || table == "_error" || table == "_chat")
            continue;
        // Ordering by id makes the snapshot stable. The query relies on every compared table
        // having an id column, as every table created in this test does.
        for (const QStringList &row : db.Query("SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY id").rows)
            rows << table + ": " + row.join(" | ");
    }
    return rows;
}

// A database a user has raced in for a while, closed before it is damaged.
void prepareUsedDatabase(const QString &path)
{
    auto db = Database::OpenDatabase(path);
    EnsureSchema(*db);
    // All kResults inserts go into one transaction and are committed together before the setting
    // is written.
    Transaction transaction(*db);
    Statement insert(*db, "INSERT INTO " + QuoteIdentifier(ResultsTableName(kRegularMode))
                              + " (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < kResults; ++i)
        insert.run({"30", QString::number(200 + i % 300), "1,250", "09.12.2010 9:05:03", "2"});
    transaction.commit();
    // The settings_without_top case checks that this value survives; settings_without_level
    // expects "0" once the column is gone.
    SetSetting(*db, "level", "24000");
}

void withDatabase(const QString &path, const std::function<void(Database &)> &change)
{
    // The database object is local, so it goes out of scope as soon as change returns.
    auto db = Database::OpenDatabase(path);
    change(*db);
}

// Overwrites the root page of a table with bytes no page begins with.
void damageRootPage(const QString &path, const QString &table)
{
    int rootPage = 0;
    int pageSize = 0;
    withDatabase(path, [&](Database &db) {
        // Both values are read, and the connection ends, before the file is reopened below for raw
        // writing.
        rootPage = db.Query("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}).value().toInt();
        pageSize = db.Query("PRAGMA page_size").value().toInt();
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Root pages are numbered from 1. For example, root page 3 with 4096-byte pages starts at
    // offset (3 - 1) * 4096 = 8192.
    ASSERT_TRUE(file.seek(qint64(rootPage - 1) * pageSize));
    file.write(QByteArray(64, char(0xEE)));
}

struct DamagedDatabase {
    const char *name;
    std::function<void(const QString &path)> damage;
    const char *toldPart; // nullptr: the program starts
    // The default check asserts nothing beyond the common checks in the test.
    std::function<void(Database &)> check = [](Database &) {};
    bool namesFile = true; // a refusal about the file names it
};

// GoogleTest uses this to print a failing parameter by its case name.
std::ostream &operator<<(std::ostream &out, const DamagedDatabase &d)
{
    return out << d.name;
}

bool shows(const QList<AccessibleNode> &nodes, const QString &part)
{
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.name.contains(part); });
}

class DamagedDatabaseE2ETest : public ::testing::TestWithParam<DamagedDatabase> {};

TEST_P(DamagedDatabaseE2ETest, RepairsOrRefusesWithoutLosingData)
{
    const DamagedDatabase &d = GetParam();
    ProgramRun run;
    const QString path = run.file("data.db");
    prepareUsedDatabase(path);
    d.damage(path);
    // The bytes are taken after the damage, so a refusal must leave the damaged file exactly as it
    // is now.
    const QByteArray bytesBefore = readFile(path);
    QStringList rowsBefore;
    // Rows are read beforehand only for cases where the program is expected to start; a refused
    // file may not even be readable this way.
    if (!d.toldPart)
        withDatabase(path, [&](Database &db) { rowsBefore = committedRows(db); });

    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    // The Russian locale makes the program's messages match the Russian toldPart strings.
    run.start(QStringLiteral("ru_RU.UTF-8"), env);

    if (d.toldPart) {
        const unsigned long message = run.waitForMessageBox();
        ASSERT_NE(message, 0u) << "no message";
        QList<AccessibleNode> nodes;
        // The accessible tree is polled for up to 5000 ms. The last snapshot stays in nodes and is
        // reused below to look for the path.
        EXPECT_TRUE(waitUntil(
            [&] {
                nodes = screenReader.nodes();
                return shows(nodes, QString::fromUtf8(d.toldPart));
            },
            5000))
            << "the message does not say " << d.toldPart;
        if (d.namesFile) {
            EXPECT_TRUE(shows(nodes, path)) << "the message does not name the file";
        }
        // Dismissing the message must end the program with exit code 1.
        XSession::instance().pressKey(message, "Return");
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_TRUE(readFile(path) == bytesBefore) << "the file was changed";
        return;
    }
    const unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";
    // The program is closed as a user would close it, so it writes its state on the way out, which
    // the checks below then read.
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);
    withDatabase(path, [&](Database &db) {
        EXPECT_EQ(committedRows(db), rowsBefore);
        // Every case that starts must leave the regular mode as the last mode, including the case
        // where last pointed at the table named settings.
        EXPECT_EQ(GetSetting(db, "last"), kRegularMode);
        d.check(db);
    });
}

void execute(const QString &path, const QString &statement)
{
    withDatabase(path, [&](Database &db) { db.Execute(statement); });
}

// The first five cases must start (toldPart is nullptr); the last three must refuse with a message
// containing toldPart.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabaseE2ETest,
    ::testing::Values(
        DamagedDatabase{"settings_without_top",
                        [](const QString &p) { execute(p, "ALTER TABLE _settings DROP COLUMN top"); }, nullptr,
                        [](Database &db) { EXPECT_EQ(GetSetting(db, "level"), "24000"); }},
        DamagedDatabase{"settings_without_level",
                        [](const QString &p) { execute(p, "ALTER TABLE _settings DROP COLUMN level"); }, nullptr,
                        [](Database &db) { EXPECT_EQ(GetSetting(db, "level"), "0"); }},
        DamagedDatabase{"settings_without_chk5",
                        [](const QString &p) { execute(p, "ALTER TABLE _settings DROP COLUMN chk5"); }, nullptr,
                        [](Database &db) { EXPECT_EQ(GetSetting(db, "chk5"), "0"); }},
        DamagedDatabase{"settings_without_row", [](const QString &p) { execute(p, "DELETE FROM _settings"); }, nullptr,
                        [](Database &db) { EXPECT_EQ(GetSetting(db, "carID"), "ЗАЗ_965"); }},
        DamagedDatabase{"last_mode_with_reserved_name",
                        [](const QString &p) {
                            // The settings table is shaped like a mode table with one text row,
                            // and last is then pointed at it.
                            execute(p, "CREATE TABLE settings (id INTEGER PRIMARY KEY, text TEXT, type TEXT, "
                                       "subtype TEXT)");
                            execute(p, "INSERT INTO settings (text, type, subtype) VALUES ('x', 'text', 'text')");
                            withDatabase(p, [](Database &db) { SetSetting(db, "last", "settings"); });
                        },
                        nullptr},
        DamagedDatabase{"damaged_page_in_results",
                        [](const QString &p) { damageRootPage(p, ResultsTableName(kRegularMode)); }, "поврежден"},
        DamagedDatabase{"settings_without_ids",
                        [](const QString &p) {
                            // The recreated _settings table keeps one unrelated column and nothing
                            // else.
                            execute(p, "DROP TABLE _settings");
                            execute(p, "CREATE TABLE _settings (rangob TEXT)");
                        },
                        "нет нужных таблиц"},
        DamagedDatabase{
            "book_without_fragments_as_last_mode",
            [](const QString &p) {
                // Kniga is a book mode with a results table and a single empty fragment row, then
                // made the last mode.
                execute(p, "CREATE TABLE Kniga (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT, "
                           "book_len TEXT, book_poz TEXT)");
                execute(p, "CREATE TABLE _Kniga (id INTEGER PRIMARY KEY, time TEXT, speed TEXT, errorr TEXT, "
                           "date TEXT, error TEXT)");
                execute(p, "INSERT INTO Kniga (text, type, subtype, book_len, book_poz) VALUES ('', 'book', "
                           "'text', '0', '0')");
                withDatabase(p, [](Database &db) { SetSetting(db, "last", "Kniga"); });
            },
            "Код ошибки: R_t9", [](Database &) {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
