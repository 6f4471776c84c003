#include "storage/Database.h"

#include "TempDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tesmi;
using tesmi::fakes::TempDatabaseTest;

namespace {

// Adds table t to the fixture's database; text and n are both TEXT, so an n left out reads back as
// NULL.
class DatabaseTest : public TempDatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that db exists before Execute is called.
        TempDatabaseTest::SetUp();
        db->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, text TEXT, n TEXT)");
    }
};

TEST_F(DatabaseTest, ConnectionPragmasAreApplied)
{
    EXPECT_EQ(db->Query("PRAGMA synchronous").value(), "1"); // NORMAL
    EXPECT_EQ(db->Query("PRAGMA temp_store").value(), "2");  // MEMORY
}

TEST_F(DatabaseTest, TextsComeBackUnchanged)
{
    // Strings that break naive quoting: quotes, a backslash, statement-ending payloads, a
    // surrogate-pair emoji, CJK, the empty string and CR LF. Bound as parameters, each must come
    // back exactly and the table must survive.
    const QStringList texts{
        "двойные \"кавычки\"",   "апостроф ' и '' два", "обратная \\ косая", "\"); DROP TABLE _settings; --",
        "'); DELETE FROM t; --", "эмодзи 😀 и 中文 и ẞ", "text, n",           "",
        "строка\r\nперевод"};
    for (const QString &text : texts)
        db->Execute("INSERT INTO t (text) VALUES (?)", {text});
    // ORDER BY id returns insertion order because the integer primary key is assigned in ascending
    // order.
    EXPECT_EQ(db->QueryColumn("SELECT text FROM t ORDER BY id"), texts);
    EXPECT_TRUE(db->TableExists("t"));
}

TEST_F(DatabaseTest, StoredBytesAreUtf8Text)
{
    db->Execute("INSERT INTO t (text) VALUES (?)", {"ёж"});
    // typeof shows the value is stored as text, not a blob, and hex shows its UTF-8 bytes, two per
    // Cyrillic letter.
    EXPECT_EQ(db->Query("SELECT typeof(text), hex(text) FROM t").rows.front(), (QStringList{"text", "D191D0B6"}));
}

TEST_F(DatabaseTest, MissingValuesReadAsEmptyTextAndIntegersAsDecimal)
{
    db->Execute("INSERT INTO t (text) VALUES (?)", {"x"});
    const QueryResult result = db->Query("SELECT id, text, n FROM t");
    EXPECT_EQ(result.columns, (QStringList{"id", "text", "n"}));
    // id reads back as decimal text, and the NULL in n reads as an empty string that is not a null
    // QString.
    EXPECT_EQ(result.rows.front(), (QStringList{"1", "x", ""}));
    EXPECT_FALSE(result.rows.front().at(2).isNull());
}

TEST_F(DatabaseTest, FailuresCarryStatementAndReason)
{
    // The error message must carry both the SQLite reason and the statement text.
    try {
        db->Execute("INSERT INTO nowhere VALUES (?)", {"1"});
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_NE(std::string(e.what()).find("no such table: nowhere"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("INSERT INTO nowhere"), std::string::npos);
    }
    db->Execute("INSERT INTO t (text) VALUES ('row')");
    // Execute refuses a statement that returns rows and a string holding two statements; the DROP
    // after the semicolon never runs, so t still exists.
    EXPECT_THROW(db->Execute("SELECT * FROM t"), DatabaseError) << "a statement returning rows is not Execute's";
    EXPECT_THROW(db->Execute("DELETE FROM t; DROP TABLE t"), DatabaseError) << "one statement per call";
    EXPECT_TRUE(db->TableExists("t"));
    EXPECT_THROW(db->Query("SELECT nothing FROM t"), DatabaseError);
    EXPECT_THROW(db->Query("SELECT text FROM t WHERE id = 2").value(), DatabaseError) << "no row to read";
}

TEST_F(DatabaseTest, TableExistsIgnoresLatinCaseOnly)
{
    // The mixed-case Latin name matches its all-lower and all-upper spellings but not a prefix.
    // The Cyrillic name below matches only its exact case, so only Latin letters are folded.
    db->Execute("CREATE TABLE AAAPaaab (id INTEGER PRIMARY KEY)");
    EXPECT_TRUE(db->TableExists("aaapaaab"));
    EXPECT_TRUE(db->TableExists("AAAPAAAB"));
    EXPECT_FALSE(db->TableExists("AAAP"));
    // Backticks quote the Cyrillic table name.
    db->Execute("CREATE TABLE `Ёж` (id INTEGER PRIMARY KEY)");
    EXPECT_TRUE(db->TableExists("Ёж"));
    EXPECT_FALSE(db->TableExists("ёж"));
}

TEST_F(DatabaseTest, TransactionCommitsOrRollsBackAndNeverStaysOpen)
{
    {
        // Committed inside its scope, this insert stays.
        Transaction transaction(*db);
        db->Execute("INSERT INTO t (text) VALUES ('kept')");
        transaction.commit();
    }
    try {
        // The second insert throws before commit, so leaving the scope must roll back and drop the
        // 'lost' row. The catch swallows the error so the checks below still run.
        Transaction transaction(*db);
        db->Execute("INSERT INTO t (text) VALUES ('lost')");
        db->Execute("INSERT INTO nowhere VALUES (1)");
        transaction.commit();
    } catch (const DatabaseError &) {
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->QueryColumn("SELECT text FROM t"), QStringList{"kept"});
}

TEST_F(DatabaseTest, BeginningTwiceIsAnError)
{
    // The nested BeginTransaction throws but leaves the first transaction open, and Commit then
    // closes it.
    db->BeginTransaction();
    EXPECT_THROW(db->BeginTransaction(), DatabaseError);
    db->Commit();
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DatabaseTest, PreparedStatementServesManyRows)
{
    // One prepared insert is bound a hundred times; the largest i*i for i up to 99 is 9801.
    Statement insert(*db, "INSERT INTO t (text, n) VALUES (?, ?)");
    for (int i = 0; i < 100; ++i)
        insert.run({QString::number(i), QString::number(i * i)});
    EXPECT_EQ(db->Query("SELECT count(*), max(CAST(n AS INTEGER)) FROM t").rows.front(), (QStringList{"100", "9801"}));
    // Binding one value to two placeholders throws.
    EXPECT_THROW(insert.run({"only one"}), DatabaseError);
}

TEST_F(DatabaseTest, RowsStreamInOrderAndStatementSurvivesFailingVisitor)
{
    db->Execute("INSERT INTO t (text, n) VALUES (?, ?)", {"ёж", "1"});
    db->Execute("INSERT INTO t (text) VALUES (?)", {"кот"});
    Statement select(*db, "SELECT text, n FROM t WHERE id >= ?");
    QStringList seen;
    // RowBytes gives each column as raw bytes through data() and size(), decoded here as UTF-8.
    select.forEachRow({"1"}, [&](Statement::RowBytes row) {
        seen << QString::fromUtf8(row[0].data(), qsizetype(row[0].size())) + '|'
                    + QString::fromUtf8(row[1].data(), qsizetype(row[1].size()));
    });
    EXPECT_EQ(seen, (QStringList{"ёж|1", "кот|"})) << "NULL reads as empty";

    // An exception thrown by the visitor leaves forEachRow unchanged.
    EXPECT_THROW(select.forEachRow({"1"}, [](Statement::RowBytes) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    int rows = 0;
    // Binding "2" after the abandoned run must give only the second row, which shows the statement
    // was reset and bound again.
    select.forEachRow({"2"}, [&](Statement::RowBytes) { ++rows; });
    EXPECT_EQ(rows, 1) << "the statement starts afresh after a visitor gave up";
    EXPECT_FALSE(db->inTransaction());
}

// Asserts that OpenDatabase throws DatabaseError for path and that the message names the path.
void expectOpenFailsNaming(const QString &path)
{
    try {
        Database::OpenDatabase(path);
        FAIL() << path.toStdString() << " opened";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
}

TEST_F(DatabaseTest, AuthorizerRefusesWhileItsScopeLivesOnly)
{
    db->Execute("CREATE TABLE auth (id INTEGER PRIMARY KEY, text TEXT)");
    {
        // The callback allows every request except those whose first field is "auth", so writes to
        // table auth are refused.
        AuthorizerScope scope(*db, [](const AuthorizerRequest &request) { return request.first != "auth"; });
        EXPECT_THROW(db->Execute("INSERT INTO auth (text) VALUES ('x')"), DatabaseError);
        // refused() records the denied request, including the database it was aimed at, main.
        ASSERT_TRUE(scope.refused().has_value());
        EXPECT_EQ(scope.refused()->first, "auth");
        EXPECT_EQ(scope.refused()->database, "main");
    }
    // Once the scope has ended, the same insert succeeds.
    db->Execute("INSERT INTO auth (text) VALUES ('x')");
    EXPECT_EQ(db->Query("SELECT count(*) FROM auth").value(), "1");
}

TEST(OpenDatabaseTest, GarbageFileIsRefusedAndLeftByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.db");
    // 4096 bytes from a fixed formula, so the file can be compared byte for byte after the failed
    // open.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 37 + 11) % 256));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    expectOpenFailsNaming(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed open must neither change the file nor leave a journal beside it.
    EXPECT_EQ(file.readAll(), garbage);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.db"}) << "no journal left behind";
}

TEST(OpenDatabaseTest, PathsThatCannotBeOpenedAreReported)
{
    QTemporaryDir dir;
    // A missing parent directory, and a directory standing where the file should be, must both
    // fail with the path named.
    expectOpenFailsNaming(dir.filePath("no/such/dir/data.db"));
    QDir(dir.path()).mkdir("data.db");
    expectOpenFailsNaming(dir.filePath("data.db"));
}

} // namespace
