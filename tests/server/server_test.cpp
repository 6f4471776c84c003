/*
 * Tests the server over HTTP by driving server processes through TesmiServer with HttpClient and
 * the target builders from ServiceRequests, checking chat, top lists, mail, userbars, login keys,
 * the access log, durability across a kill, schema upgrades and migration. ServerTest is
 * parameterised over Store, so most tests run twice: once on the server's own SQLite file and once
 * on a new database of a shared PostgreSQL cluster. Derived fixtures only pass other settings to
 * the constructor or add a second process, `other`, on the same database. Requests go wherever
 * `via` points, and tests switch it between processes; storeSql and clusterSql read the store
 * directly to check what was kept. The PostgreSQL fixtures wait, through seenWithin and
 * listening(), until processes listen for changes before they assert that a change made elsewhere
 * shows.
 */
#include "online/HttpClient.h"
#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include "PostgresCluster.h"
#include "TesmiServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// No rate limits, so that a test may post as fast as it likes.
const QByteArray kUnlimited = "[limits]\nchat_interval_ms=0\nmail_interval_ms=0\n";

// The texts a user may write that a careless server would mangle.
const QStringList kAwkwardTexts{
    "Привет, Ёжик!",
    "№ 5 — «лучший»",
    "50% & more+",
    "<b>bold</b> & <i>",
    "\"quotes\" and 'apostrophes'",
    "a#b?c=d/e",
    "one  two",
    "     ",
    "☺ and 𝄞",
    // The server's own escape of "&", spelled out by hand.
    "x|amp;|y",
    "a|amp;&b",
    "|",
    "||amp;||",
};

// How long a change made through one process may take to show through a
// server that kept what it read before: a chat poll's period.
constexpr int kSeenWithinMs = 3000;

// Whether `seen` holds now or, asked again and again, within `ms`.
bool seenWithin(int ms, const std::function<bool()> &seen)
{
    // Polls `seen` back to back without sleeping; it is asked before the deadline is checked, so a
    // true on the last try still counts, and with ms 0 exactly one call decides.
    const QDeadlineTimer deadline(ms);
    while (!seen())
        if (deadline.hasExpired())
            return false;
    return true;
}

enum class Store { Sqlite, Postgres };

// Becomes the suffix of the test names, as in
// "Stores/ServerTest.ShowsTheNewestTwentyLines/Sqlite".
std::string storeName(const ::testing::TestParamInfo<Store> &info)
{
    return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

// Every test runs against each store: the server's own SQLite file, and a new
// database of a private PostgreSQL cluster.
class ServerTest : public ::testing::TestWithParam<Store> {
protected:
    // GetParam() works while a parameterised fixture is being constructed, so newDatabase() can
    // pick the store here; `server` is declared before `via` and `client` and is built first.
    explicit ServerTest(const QByteArray &settings = kUnlimited) : server(settings, newDatabase()) {}

    // A database for another server process to share with `server`; none for SQLite.
    static QString newDatabase()
    {
        // An empty string means the SQLite file in the server's data folder; storeSql and the
        // configuration test make the same empty check.
        return GetParam() == Store::Postgres ? PostgresCluster::shared().createDatabase() : QString();
    }

    QByteArray get(const QByteArray &target) { return client.get(via->url(target)); }
    ReplyNode reply(const QByteArray &target) { return ParseReply(get(target)); }

    // The HTTP status a refused request got; 200 when it was not refused.
    int status(const QByteArray &target, bool post = false) { return statusFrom(client, target, post); }
    // A non-empty `put` wins over `post`; any reply HttpClient accepts counts as 200.
    int statusFrom(HttpClient &from, const QByteArray &target, bool post = false, const QByteArray &put = {})
    {
        try {
            if (!put.isEmpty())
                from.put(via->url(target), put, "image/png");
            else
                post ? from.post(via->url(target)) : from.get(via->url(target));
            return 200;
        } catch (const CurlError &error) {
            // Takes the number after the last "status " in the error text, so a message ending
            // "status 403" gives 403; an error without one, such as a closed connection, gives -1.
            const std::string text = error.what();
            const size_t at = text.rfind("status ");
            return at == std::string::npos ? -1 : std::stoi(text.substr(at + 7));
        }
    }

    // The code is an attribute of the reply's second node; a missing attribute converts to 0.
    int mailCode(const QByteArray &target) { return AttributeValue(NodeAt(reply(target), 1), "code").toInt(); }

    // The newest chat lines as "login: text", newest first.
    QStringList chatLines(const QString &reader = "reader")
    {
        // The second node holds the messages in the order the server sends them.
        const ReplyNode messages = NodeAt(reply(ChatReadTarget(reader)), 1);
        QStringList lines;
        for (int i = 0; i < NodeCount(messages); ++i)
            lines << NamedValue(NodeAt(messages, i), "login") + ": " + NamedValue(NodeAt(messages, i), "text");
        return lines;
    }

    QStringList topLogins(const QString &gameType)
    {
        const ReplyNode top = reply(TopReadTarget(gameType));
        QStringList logins;
        for (int i = 0; i < NodeCount(top); ++i)
            logins << NamedValue(NodeAt(top, i), "login");
        return logins;
    }

    // The letter list of a folder.
    ReplyNode letters(const QString &login, MailFolder folder)
    {
        // The third node of a mail list; its first child is a count node, so an empty folder still
        // has NodeCount 1.
        return NodeAt(reply(MailListTarget(login, folder)), 2);
    }

    // The logins a chat read shows present.
    QStringList presentLogins(const QString &reader)
    {
        // The third node of a chat read lists the people present.
        const ReplyNode people = NodeAt(reply(ChatReadTarget(reader)), 2);
        QStringList logins;
        for (int i = 0; i < NodeCount(people); ++i)
            logins << NamedValue(NodeAt(people, i), "login");
        return logins;
    }

    // "group login" of everyone a chat read shows present.
    QStringList presentGroups(const QString &reader)
    {
        const ReplyNode people = NodeAt(reply(ChatReadTarget(reader)), 2);
        QStringList shown;
        for (int i = 0; i < NodeCount(people); ++i)
            shown << NamedValue(NodeAt(people, i), "group") + " " + NamedValue(NodeAt(people, i), "login");
        return shown;
    }

    // Runs SQL on the server's store behind its back; what it gave, one row a
    // line, columns apart by "|".
    QByteArray storeSql(const char *sql)
    {
        // A PostgreSQL database goes through the cluster helper; otherwise the SQLite file is
        // opened directly beside the running server.
        if (!server.database.isEmpty())
            return PostgresCluster::shared().sql(server.database, QString::fromUtf8(sql));
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(qPrintable(server.data.filePath("tesmi.db")), &db), SQLITE_OK);
        QByteArray rows;
        // Called once per result row; NULL cells become empty strings, so a NULL and an empty text
        // look the same in the output.
        const auto addRow = [](void *output, int columns, char **values, char **) {
            QByteArrayList cells;
            for (int i = 0; i < columns; ++i)
                cells << QByteArray(values[i] ? values[i] : "");
            *static_cast<QByteArray *>(output) += cells.join('|') + '\n';
            return 0;
        };
        char *error = nullptr;
        // sqlite3_exec runs every statement in the text, which lets kUnversionedStore build a
        // whole store in one call.
        EXPECT_EQ(sqlite3_exec(db, sql, addRow, &rows, &error), SQLITE_OK) << error;
        // Freeing a null error pointer does nothing, so this runs whether or not the statement
        // failed.
        sqlite3_free(error);
        sqlite3_close(db);
        return rows;
    }

    // Runs `sql`, which names the server's database %1, on the cluster; what it printed.
    QByteArray clusterSql(const QString &sql)
    {
        // The database name is the last path segment before any query, so an address ending
        // "/db_7?sslmode=disable" gives "db_7".
        const QString name = server.database.section(u'?', 0, 0).section(u'/', -1);
        // Runs in the "postgres" database so that statements can alter or inspect the server's own
        // database from outside it.
        return PostgresCluster::shared().sql(PostgresCluster::shared().address("postgres"), sql.arg(name));
    }

    // How many processes listen for changes to the server's PostgreSQL database.
    int listeners()
    {
        // Counts sessions of the server's database with the listener's application name whose
        // query starts with LISTEN.
        return clusterSql("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = '%1'"
                          " AND application_name = 'tesmi-server listener' AND query LIKE 'LISTEN%'")
            .trimmed()
            .toInt();
    }

    // Whether `processes` servers, each asked for a kept read already, listen
    // for changes (on PostgreSQL); a server starts once first asked.
    bool listening(int processes)
    {
        // Requires exactly `processes` listeners, so an extra listener fails as well as a missing
        // one.
        return seenWithin(kSeenWithinMs, [&] { return listeners() == processes; });
    }

    // Every row the server keeps.
    QByteArray storeRows()
    {
        QByteArray rows;
        // Each table is dumped in a fixed order with its query in front, so a difference shows
        // which table changed.
        for (const char *sql : {"SELECT * FROM users ORDER BY login", "SELECT * FROM top ORDER BY gametype, login",
                                "SELECT * FROM chat ORDER BY id", "SELECT * FROM letters ORDER BY id",
                                "SELECT * FROM turns ORDER BY action, login", "SELECT * FROM presence ORDER BY login",
                                "SELECT * FROM bans ORDER BY login", "SELECT * FROM login_keys ORDER BY login",
                                "SELECT * FROM versions ORDER BY name"})
            rows += sql + QByteArray("\n") + storeSql(sql);
        return rows;
    }

    // Started by the fixture's constructor with its settings and store.
    TesmiServer server;
    // Where the requests go: `server` unless a test sends them to another.
    const TesmiServer *via = &server;
    HttpClient client;
};

// Instantiates a fixture once for each store, with the store's name as the test suffix.
#define INSTANTIATE_FOR_EVERY_STORE(Fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Stores, Fixture, ::testing::Values(Store::Sqlite, Store::Postgres), storeName)

INSTANTIATE_FOR_EVERY_STORE(ServerTest);

TEST_P(ServerTest, ChatLinesComeBackExactlyAsWrittenNewestFirst)
{
    // Each text is posted as its own line, and the first refusal stops the test with that text
    // named.
    for (const QString &text : kAwkwardTexts)
        ASSERT_EQ(status(ChatPostTarget("abc_1", text)), 200) << text.toStdString();
    QStringList expected;
    for (const QString &text : kAwkwardTexts)
        expected.prepend("abc_1: " + text);
    EXPECT_EQ(chatLines(), expected);
}

TEST_P(ServerTest, ChatReplyHasItsThreePartsAndServerTimes)
{
    ASSERT_EQ(status(ChatPostTarget("abc_1", "hello")), 200);
    const ReplyNode chat = reply(ChatReadTarget("abc_2"));
    const qint64 serverTime = NamedValue(NodeAt(chat, 0), "time").toLongLong();
    // A 60 second tolerance allows for a slow machine without accepting a wrong clock or unit.
    EXPECT_NEAR(serverTime, QDateTime::currentSecsSinceEpoch(), 60);
    EXPECT_EQ(NodeCount(NodeAt(NodeAt(chat, 0), 1)), 0) << "no version configured, no room announced";
    const ReplyNode message = NodeAt(NodeAt(chat, 1), 0);
    EXPECT_NEAR(NamedValue(message, "time").toLongLong(), serverTime, 60);
    const ReplyNode people = NodeAt(chat, 2);
    // Two people present: abc_1 by having written, abc_2 by having read.
    ASSERT_EQ(NodeCount(people), 2);
    EXPECT_EQ(NamedValue(NodeAt(people, 0), "login"), "abc_1") << "a writer counts as present";
    EXPECT_EQ(NamedValue(NodeAt(people, 1), "login"), "abc_2");
    EXPECT_EQ(NamedValue(NodeAt(people, 1), "group"), "member");
}

TEST_P(ServerTest, ShowsTheNewestTwentyLines)
{
    // Posts 1 to 25; the reply shows only the newest twenty, 25 down to 6.
    for (int i = 1; i <= 25; ++i)
        ASSERT_EQ(status(ChatPostTarget("abc_1", QString::number(i))), 200);
    const QStringList lines = chatLines();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), "abc_1: 25");
    EXPECT_EQ(lines.last(), "abc_1: 6");
}

TEST_P(ServerTest, RefusesBadChatRequestsAndStoresNothing)
{
    // The start of a hand-made chat target with a valid access value, for the cases whose text the
    // target builder would escape.
    const QByteArray start = "/TT/Chat/postMessage.php?login=abc_1&access=" + AccessToken("abc_1").toLatin1();
    struct Case {
        const char *what;
        QByteArray target;
        int status;
    } cases[] = {
        {"a line over 300 characters", ChatPostTarget("abc_1", QString(301, 'x')), 400},
        {"an empty line", ChatPostTarget("abc_1", ""), 400},
        {"a malformed escape", start + "&text=50%G1", 400},
        {"a cut escape", start + "&text=abc%4", 400},
        {"a control character", start + "&text=a%01b", 400},
        {"a repeated key", start + "&text=a&text=b", 400},
        {"a wrong access value",
         "/TT/Chat/postMessage.php?login=abc_1&access=" + AccessToken("abc_2").toLatin1() + "&text=x", 403},
        {"no access value", "/TT/Chat/postMessage.php?login=abc_1&text=x", 403},
        {"a lower-case access value",
         "/TT/Chat/postMessage.php?login=abc_1&access=" + AccessToken("abc_1").toLower().toLatin1() + "&text=x", 403},
        {"a login with a dash", ChatPostTarget("ab-c", "x"), 400},
        {"a two-letter login", ChatPostTarget("ab", "x"), 400},
        {"a twenty-letter login", ChatPostTarget(QString(20, 'a'), "x"), 400},
        {"a Cyrillic login", ChatPostTarget("гонщик", "x"), 400},
        {"the administrator", ChatPostTarget(kModeratorLogin, "x"), 403},
        {"the administrator in other letters", ChatPostTarget("KWENTORBAL", "x"), 403},
        {"the administrator with a capital I for the l", ChatPostTarget("KwentorbaI", "x"), 403},
        {"the administrator with a one for the l", ChatPostTarget("Kwentorba1", "x"), 403},
        {"the administrator with a zero for the o", ChatPostTarget("Kwent0rbal", "x"), 403},
        {"the administrator with underscores", ChatPostTarget("Kwentorbal_", "x"), 403},
        {"the administrator with an underscore inside", ChatPostTarget("Kwen_torbal", "x"), 403},
        {"the room's announcements", ChatPostTarget(kSystemAuthor, "x"), 403},
        {"the announcements in small letters", ChatPostTarget("system", "x"), 403},
        {"the announcements with an underscore", ChatPostTarget("SYSTEM_", "x"), 403},
        {"the helper", ChatPostTarget(kHelperLogin, "x"), 403},
        {"the helper with a capital I for the l", ChatPostTarget("PaIvo", "x"), 403},
        {"the helper with a zero for the o", ChatPostTarget("palv0", "x"), 403},
        {"a POST", ChatPostTarget("abc_1", "x"), 405},
        {"a request over 8 KB", ChatPostTarget("abc_1", QString(9000, 'x')), 414},
    };
    // Only the case named "a POST" is sent as a POST; each must get its own status.
    for (const Case &c : cases)
        EXPECT_EQ(status(c.target, QByteArrayView(c.what) == "a POST"), c.status) << c.what;
    // The longest line, 300 characters, is taken; that it is then the only line shown proves none
    // of the refused requests stored anything.
    EXPECT_EQ(status(ChatPostTarget("abc_1", QString(300, 'x'))), 200);
    EXPECT_EQ(chatLines(), QStringList{"abc_1: " + QString(300, 'x')});
    EXPECT_EQ(status("/TT/Chat/nothing.php"), 404);
}

TEST_P(ServerTest, TopListsEveryUserBestFirstWithTheirLatestSummary)
{
    // slow_1 writes twice; the second summary replaces the first, and its speed of 610 ranks it
    // above fast_1's 500.
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "slow_1", {"300", "250", "2,50", "10"}), true), 200);
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "fast_1", {"500", "450", "1,25", "87"}), true), 200);
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "slow_1", {"610", "320", "0,75", "11"}), true), 200);
    ASSERT_EQ(status(TopWriteTarget("Tsifry", "other_1", {"100", "90", "0", "1"}), true), 200);

    const ReplyNode top = reply(TopReadTarget("Obychnyi"));
    ASSERT_EQ(NodeCount(top), 2);
    const ReplyNode first = NodeAt(top, 0);
    EXPECT_EQ(NamedValue(first, "login"), "slow_1");
    EXPECT_EQ(NamedValue(first, "speed"), "610");
    EXPECT_EQ(NamedValue(first, "avg_speed"), "320");
    EXPECT_EQ(NamedValue(first, "avg_errors"), "0,75");
    EXPECT_EQ(NamedValue(first, "count"), "11");
    EXPECT_EQ(NamedValue(NodeAt(top, 1), "login"), "fast_1");
    EXPECT_EQ(topLogins("Tsifry"), QStringList{"other_1"});
    // A game type with no entries gives an empty list rather than an error.
    EXPECT_EQ(NodeCount(reply(TopReadTarget("Bukvy"))), 0);
}

TEST_P(ServerTest, RefusesBadTopRequestsAndStoresNothing)
{
    const TopEntry good{"500", "450", "1,25", "87"};
    struct Case {
        const char *what;
        QByteArray target;
        bool post;
        int status;
    } cases[] = {
        {"an unknown game type", TopWriteTarget("Obychnyj", "abc_1", good), true, 400},
        {"a letter in the speed", TopWriteTarget("Obychnyi", "abc_1", {"5O0", "450", "1,25", "87"}), true, 400},
        {"a speed of seven digits", TopWriteTarget("Obychnyi", "abc_1", {"1000000", "450", "1,25", "87"}), true, 400},
        {"a negative count", TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "1,25", "-1"}), true, 400},
        {"mistakes with a point", TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "1.25", "87"}), true, 400},
        {"a missing value", TopWriteTarget("Obychnyi", "abc_1", {"500", "", "1,25", "87"}), true, 400},
        {"a GET", TopWriteTarget("Obychnyi", "abc_1", good), false, 405},
        {"the administrator", TopWriteTarget("Obychnyi", kModeratorLogin, good), true, 403},
        {"the administrator's look-alike", TopWriteTarget("Obychnyi", "KwentorbaI", good), true, 403},
        {"mistakes over 100 %", TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "100,01", "87"}), true, 400},
        {"mistakes of 999,99 %", TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "999,99", "87"}), true, 400},
        {"a speed no person types", TopWriteTarget("Obychnyi", "abc_1", {"1200", "450", "1,25", "87"}), true, 400},
        {"an average no person types", TopWriteTarget("Obychnyi", "abc_1", {"500", "1200", "1,25", "87"}), true, 400},
        {"reading an unknown game type", TopReadTarget("Obychnyi.xml"), false, 400},
    };
    // Every case is refused; the empty list afterwards shows that none of them was stored.
    for (const Case &c : cases)
        EXPECT_EQ(status(c.target, c.post), c.status) << c.what;
    EXPECT_EQ(topLogins("Obychnyi"), QStringList());
    // The edges are accepted: 1199 for both speeds and 100 for mistakes.
    EXPECT_EQ(status(TopWriteTarget("Obychnyi", "abc_1", {"1199", "1199", "100", "1"}), true), 200)
        << "the edges are a person's";
    // A login that merely contains the administrator's letters is accepted.
    EXPECT_EQ(status(TopWriteTarget("Obychnyi", "kwentorbai_fan", good), true), 200) << "not a look-alike";
}

TEST_P(ServerTest, LettersGoFromOutboxToInboxExactlyAsWritten)
{
    // The first list makes the login known; an empty inbox holds just the count node.
    ASSERT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 1) << "known now, with an empty inbox";
    // Code 9 means the letter was accepted.
    for (const QString &text : kAwkwardTexts)
        ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "Text: " + text, "Re: " + text)), 9)
            << text.toStdString();

    const ReplyNode inbox = letters("reader_1", MailFolder::Inbox);
    // The count node plus one letter for each text; letters follow in sending order, so letter i
    // sits at node i + 1.
    ASSERT_EQ(NodeCount(inbox), kAwkwardTexts.size() + 1);
    EXPECT_EQ(NodeAt(inbox, 0).name, "count");
    for (int i = 0; i < kAwkwardTexts.size(); ++i) {
        const ReplyNode letter = NodeAt(inbox, i + 1);
        EXPECT_EQ(NamedValue(letter, "text"), "Text: " + kAwkwardTexts[i]);
        EXPECT_EQ(NamedValue(letter, "theme"), "Re: " + kAwkwardTexts[i]);
        EXPECT_EQ(AttributeValue(letter, "from"), "writer_1");
        EXPECT_EQ(AttributeValue(letter, "status"), "new");
    }
    const ReplyNode sent = letters("writer_1", MailFolder::Sent);
    ASSERT_EQ(NodeCount(sent), kAwkwardTexts.size() + 1);
    EXPECT_EQ(AttributeValue(NodeAt(sent, 1), "to"), "reader_1");
    // A sent copy names the recipient and leaves "from" empty.
    EXPECT_EQ(AttributeValue(NodeAt(sent, 1), "from"), "");
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Inbox)), 1);
}

TEST_P(ServerTest, SendingAnswersWithTheCodesOfTheMailWindow)
{
    // Makes reader_1 known, so its cases do not get the unknown-recipient code 8.
    letters("reader_1", MailFolder::Inbox);
    struct Case {
        const char *what;
        QString to;
        QString subject;
        QString text;
        int code;
    } cases[] = {
        {"no recipient", "", "subject", "text", 7},
        {"a subject of spaces", "reader_1", "   ", "text", 7},
        {"no text", "reader_1", "subject", "", 7},
        {"a recipient who never came", "stranger", "subject", "text", 8},
        {"a recipient of 21 characters", QString(21, 'r'), "subject", "text", 8},
        {"a subject of 41 characters", "reader_1", QString(41, 's'), "text", 11},
        {"a text of 1001 characters", "reader_1", "subject", QString(1001, 't'), 11},
        {"a subject of 40 and a text of 1000", "reader_1", QString(40, 's'), " " + QString(1000, 't') + " ", 9},
        {"to the administrator", kModeratorLogin, "Donate", "Я сделал пожертвование. 1234", 9},
    };
    // Each case gets its own code from the mail window.
    for (const Case &c : cases)
        EXPECT_EQ(mailCode(MailSendTarget("writer_1", c.to, c.text, c.subject)), c.code) << c.what;
    // Only one accepted letter went to reader_1, so its inbox holds the count node plus one; the
    // letter to the administrator adds nothing here.
    EXPECT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 2) << "only the accepted letter arrived";
    // Two accepted letters give the sent folder the count node plus two.
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Sent)), 3);
}

TEST_P(ServerTest, ReadingAndDeletingTouchOnlyOnesOwnCopy)
{
    letters("reader_1", MailFolder::Inbox);
    ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "text", "subject")), 9);
    // The reader's copy and the writer's copy have their own ids, and each owner can act only on
    // its own.
    const QString inboxId = AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "int_id");
    const QString sentId = AttributeValue(NodeAt(letters("writer_1", MailFolder::Sent), 1), "int_id");

    EXPECT_EQ(mailCode(MailReadTarget("writer_1", inboxId)), 13) << "not the writer's letter";
    // Reading twice gives code 12 both times, and the letter's status becomes "read".
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", inboxId)), 12);
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", inboxId)), 12);
    EXPECT_EQ(AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "status"), "read");
    // An id that does not exist gets code 13, the same code as another owner's letter.
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", "999999")), 13);

    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", sentId)), 16) << "not the reader's copy";
    // The first delete gives 17; a second delete of the same id gives 16, as an id that is not
    // found.
    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", inboxId)), 17);
    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", inboxId)), 16);
    EXPECT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 1);
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Sent)), 2) << "the sent copy stays";

    const QByteArray start = "/TT/NEW/mail/index.php?login=reader_1&access=" + AccessToken("reader_1").toLatin1();
    // An unknown action, an unknown folder and a non-numeric message id are each refused with 400.
    EXPECT_EQ(status(start + "&action=dropAll"), 400);
    EXPECT_EQ(status(start + "&action=getListMsg&folder=spam"), 400);
    EXPECT_EQ(status(start + "&action=removeMsg&msg_id=1%20OR%201=1"), 400);
    // The administrator's mail cannot be listed over HTTP.
    EXPECT_EQ(status(MailListTarget(kModeratorLogin, MailFolder::Inbox)), 403);
}

class LimitedServerTest : public ServerTest {
protected:
    // A 60 second interval, so a second post within the test is always refused.
    LimitedServerTest() : ServerTest("[limits]\nchat_interval_ms=60000\nmail_interval_ms=60000\n") {}
};

INSTANTIATE_FOR_EVERY_STORE(LimitedServerTest);

TEST_P(LimitedServerTest, LimitsLinesAndLettersPerLogin)
{
    EXPECT_EQ(status(ChatPostTarget("abc_1", "first")), 200);
    // The second line from the same login within the interval gets 429; another login still posts.
    EXPECT_EQ(status(ChatPostTarget("abc_1", "second")), 429);
    EXPECT_EQ(status(ChatPostTarget("abc_2", "other")), 200);
    EXPECT_EQ(chatLines(), (QStringList{"abc_2: other", "abc_1: first"}));

    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "one", "subject")), 9);
    // The second letter within the interval gets mail code 10, and only the first arrives.
    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "two", "subject")), 10);
    EXPECT_EQ(NodeCount(letters("abc_2", MailFolder::Inbox)), 2);
}

class ConfiguredServerTest : public ServerTest {
protected:
    // Two moderators, one login banned in the settings, an update to announce and a donation
    // address.
    ConfiguredServerTest()
        : ServerTest("[people]\nmoderators=Anna, Boris\nbanned=spammer\n"
                     "[update]\nversion=3.4.2.0\nurl=https://example.org/get?file=tt,3.4.2.0&lang=ru\n"
                     "[donation]\nurl=https://pay.example.org/tt\n"
                     "[limits]\nchat_interval_ms=0\nmail_interval_ms=0\n")
    {
    }
};

INSTANTIATE_FOR_EVERY_STORE(ConfiguredServerTest);

TEST_P(ConfiguredServerTest, ChatAnnouncesTheNewestVersionAndMarksGroups)
{
    // The line is posted from the command line under a moderator's name.
    ASSERT_EQ(server.command({"chat", "say", "--as", "Anna", "Hello from the moderator"}), 0)
        << server.output.constData();
    // Reading makes the banned login present, so it appears in the people list below with its
    // group.
    reply(ChatReadTarget("spammer"));
    EXPECT_EQ(status(ChatPostTarget("spammer", "buy now")), 403);
    const ReplyNode chat = reply(ChatReadTarget("abc_1"));

    // The first room announced in the header of the reply carries the configured version and
    // address.
    const ReplyNode room = NodeAt(NodeAt(NodeAt(chat, 0), 1), 0);
    EXPECT_EQ(NamedValue(room, "name"), "kwentorbalChat");
    EXPECT_EQ(NamedValue(room, "version"), "3.4.2.0");
    EXPECT_EQ(NamedValue(room, "url"), "https://example.org/get?file=tt,3.4.2.0&lang=ru");

    QStringList people;
    for (int i = 0; i < NodeCount(NodeAt(chat, 2)); ++i)
        people << NamedValue(NodeAt(NodeAt(chat, 2), i), "group") + " "
                      + NamedValue(NodeAt(NodeAt(chat, 2), i), "login");
    // Moderators first, then members, then the banned.
    EXPECT_EQ(people, (QStringList{"moder Anna", "member abc_1", "banned spammer"}));
    EXPECT_EQ(chatLines(), QStringList{"Anna: Hello from the moderator"});

    // Moderators are refused over HTTP, and the check ignores letter case.
    EXPECT_EQ(status(ChatReadTarget("Boris")), 403) << "moderators act from the command line only";
    EXPECT_EQ(status(ChatReadTarget("boris")), 403);
}

TEST_P(ConfiguredServerTest, CommandLineBansSpeaksAndMails)
{
    ASSERT_EQ(server.command({"chat", "ban", "abc_2"}), 0) << server.output.constData();
    EXPECT_EQ(status(ChatPostTarget("abc_2", "hi")), 403);
    ASSERT_EQ(server.command({"chat", "unban", "abc_2"}), 0) << server.output.constData();
    EXPECT_EQ(status(ChatPostTarget("abc_2", "hi")), 200);
    // A login banned in the settings cannot be unbanned by command; the command must fail.
    EXPECT_NE(server.command({"chat", "unban", "spammer"}), 0) << "banned in the settings, not by command";
    // The 300 character limit also holds for lines said from the command line.
    EXPECT_NE(server.command({"chat", "say", QString(301, 'x')}), 0);
    ASSERT_EQ(server.command({"chat", "say", "Server restarts at 22:00"}), 0) << server.output.constData();
    EXPECT_EQ(chatLines().first(), "SYSTEM: Server restarts at 22:00");

    // Mail from the command line to a login the server has never seen fails.
    EXPECT_NE(server.command({"mail", "--from", kModeratorLogin, "--to", "nobody_yet", "--subject", "Re: Donate",
                              "--text", "Спасибо!"}),
              0);
    letters("abc_1", MailFolder::Inbox);
    ASSERT_EQ(server.command({"mail", "--from", kModeratorLogin, "--to", "abc_1", "--subject", "Re: Donate", "--text",
                              "Спасибо & <удачи>!"}),
              0)
        << server.output.constData();
    const ReplyNode letter = NodeAt(letters("abc_1", MailFolder::Inbox), 1);
    EXPECT_EQ(AttributeValue(letter, "from"), kModeratorLogin);
    EXPECT_EQ(NamedValue(letter, "theme"), "Re: Donate");
    EXPECT_EQ(NamedValue(letter, "text"), "Спасибо & <удачи>!");
    ASSERT_EQ(server.command({"inbox", "abc_1"}), 0);
    // The inbox command prints sender, status, subject and text apart by tabs, with the text
    // unescaped.
    EXPECT_TRUE(QString::fromUtf8(server.output).contains("Kwentorbal\tnew\tRe: Donate\tСпасибо & <удачи>!"))
        << server.output.constData();
}

TEST_P(ConfiguredServerTest, ServesUserbarsAndTheDonationPage)
{
    const QString folder = server.data.filePath("userbars");
    QFile picture(QDir(folder).filePath("abc_1.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // Written straight into the data folder; the bytes must come back unchanged, so serving them
    // does not check that they form a picture.
    picture.write("BM picture bytes");
    picture.close();
    EXPECT_EQ(get(UserbarTarget("abc_1")), "BM picture bytes");
    EXPECT_EQ(status(UserbarTarget("nobody")), 404);
    // A "../" in the path is not followed out of the userbars folder.
    EXPECT_EQ(status("/TT/userbars/../tesmi.db"), 404);
    EXPECT_TRUE(get(kDonationPagePath).contains("href=\"https://pay.example.org/tt\""));
}

TEST_P(ServerTest, ServesOnlyRegularFilesAsUserbars)
{
    const QDir folder(server.data.filePath("userbars"));
    QFile real(folder.filePath("real_1.png"));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("picture");
    real.close();
    // Whoever has the shared FTP account can put any of these in the folder.
    struct Case {
        // Each case names a login and puts something other than a regular file at that login's
        // picture path.
        const char *login;
        std::function<bool(const QString &path)> make;
    } cases[] = {
        {"passwd_1", [](const QString &path) { return QFile::link("/etc/passwd", path); }},
        {"link_1", [&](const QString &path) { return QFile::link(real.fileName(), path); }},
        {"folder_1", [](const QString &path) { return QDir().mkdir(path); }},
        {"pipe_1", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    for (const Case &c : cases) {
        // Every one of them must answer 404, while the regular file in the same folder is still
        // served.
        ASSERT_TRUE(c.make(folder.filePath(QString(c.login) + ".png"))) << c.login;
        EXPECT_EQ(status(UserbarTarget(c.login)), 404) << c.login;
    }
    EXPECT_EQ(get(UserbarTarget("real_1")), "picture");
}

TEST_P(ServerTest, TakesItsOptionsAndSettingsFromTheFileThatConfigNames)
{
    letters("abc_1", MailFolder::Inbox);
    ASSERT_EQ(
        server.command({"mail", "--from", kModeratorLogin, "--to", "abc_1", "--subject", "Привет", "--text", "x"}), 0)
        << server.output.constData();
    QTemporaryDir etc;
    // Writes the settings to server.ini and runs the server binary with "--config" pointing at it
    // and the given arguments, allowing 15 seconds; returns the exit code and all output.
    const auto run = [&etc](const QByteArray &settings, const QStringList &arguments) {
        QFile config(etc.filePath("server.ini"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(settings);
        config.close();
        QProcess run;
        run.start(QStringLiteral(TESMI_SERVER_BINARY), QStringList{"--config", config.fileName()} + arguments);
        EXPECT_TRUE(run.waitForFinished(15000));
        return std::make_pair(run.exitCode(),
                              QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError()));
    };
    // Points the new run at the running server's data folder and, on PostgreSQL, at its database,
    // quoted because the address may contain characters INI parsing treats specially.
    QByteArray elsewhere = "[server]\ndata=" + server.data.path().toUtf8() + "\n";
    if (!server.database.isEmpty())
        elsewhere += "database=\"" + server.database.toUtf8() + "\"\n";
    elsewhere += "[people]\nbanned=spammer\n";

    // The letter sent earlier through the running server appears, showing that the data location
    // came from this file.
    const auto [listed, inbox] = run(elsewhere, {"inbox", "abc_1"});
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(inbox.contains("Kwentorbal\tnew\tПривет")) << inbox.toStdString();
    const auto [unbanned, refusal] = run(elsewhere, {"chat", "unban", "spammer"});
    EXPECT_NE(unbanned, 0);
    // The refusal names the file in which the login is banned.
    EXPECT_TRUE(refusal.contains("banned in " + etc.filePath("server.ini"))) << refusal.toStdString();
    // An unknown option in the settings makes the run fail.
    EXPECT_NE(run(elsewhere + "[server]\nno-such-option=1\n", {"inbox", "abc_1"}).first, 0);
    // A second "--config" naming a missing file makes the run fail.
    EXPECT_NE(run(elsewhere, {"--config", etc.filePath("missing.ini"), "inbox", "abc_1"}).first, 0);
}

TEST_P(ServerTest, DonationPageSaysWhenDonationsAreNotTaken)
{
    // Without a donation address the page says that donations are not taken.
    EXPECT_TRUE(QString::fromUtf8(get(kDonationPagePath)).contains("не принимает"));
}

TEST_P(ServerTest, AccessLogHasALineForEveryAnsweredRequest)
{
    // A new server has logged nothing yet.
    EXPECT_TRUE(server.accessLog().isEmpty());
    get(TopReadTarget("Obychnyi"));
    EXPECT_EQ(status(TopReadTarget("Nothing")), 400);
    EXPECT_EQ(status("/TT/userbars/none.png"), 404);
    const QList<QByteArray> lines = server.accessLog();
    // Three requests answered, three lines, each ending in the method, the target and the status.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" GET /TT/NEW/result/top/read.php?gametype=Obychnyi 200")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith(" GET /TT/NEW/result/top/read.php?gametype=Nothing 400")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith(" GET /TT/userbars/none.png 404")) << lines[2].constData();
}

TEST_P(ServerTest, KeepsEveryAnsweredWriteThroughAKill)
{
    letters("reader_1", MailFolder::Inbox);
    // Twenty chat lines, top entries and letters, each acknowledged before the next is sent.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(status(ChatPostTarget("abc_1", QString("line %1").arg(i))), 200);
        ASSERT_EQ(status(TopWriteTarget("Obychnyi", QString("user_%1").arg(i), {"500", "450", "1,25", "87"}), true),
                  200);
        ASSERT_EQ(mailCode(MailSendTarget("abc_1", "reader_1", QString("text %1").arg(i), "subject")), 9);
    }
    server.restart(); // SIGKILL right after the last answer, then start again
    EXPECT_EQ(chatLines().first(), "abc_1: line 19");
    EXPECT_EQ(topLogins("Obychnyi").size(), 20);
    const ReplyNode inbox = letters("reader_1", MailFolder::Inbox);
    // The count node plus twenty letters; node 20 is the last one sent.
    ASSERT_EQ(NodeCount(inbox), 21);
    EXPECT_EQ(NamedValue(NodeAt(inbox, 20), "text"), "text 19");
}

TEST_P(ServerTest, RefusesASchemaNewerThanItKnows)
{
    // Stopped first, so the version is changed while no server holds the store.
    server.kill();
    storeSql("UPDATE versions SET value = 99 WHERE name = 'schema'");
    // Starting a server on the changed store must fail with the message checked next.
    EXPECT_NE(server.command({"--port", "0"}), 0);
    EXPECT_TRUE(server.output.contains("schema version 99, newer than this tesmi-server knows"))
        << server.output.constData();
    EXPECT_NE(server.command({"chat", "say", "hello"}), 0) << "nor writes to it from the command line";
}

// 128 bits as the program sends them.
QByteArray key(char digit)
{
    // Thirty-two copies of `digit`, as 32 hexadecimal digits; only lower-case 0-9 and a-f make a
    // valid key, as the malformed-key test shows.
    return QByteArray(32, digit);
}

// A program with its own login key.
struct KeyedClient {
    // Every request this client sends carries the key.
    explicit KeyedClient(const QByteArray &key) { http.setLoginKey(key); }
    HttpClient http;
};

// A data folder of the servers that kept no schema version, with its rows.
const char *const kUnversionedStore = R"(
CREATE TABLE users (login TEXT PRIMARY KEY, first_seen INTEGER NOT NULL);
CREATE TABLE top (gametype TEXT NOT NULL, login TEXT NOT NULL, speed INTEGER NOT NULL, avg_speed INTEGER NOT NULL,
  avg_errors TEXT NOT NULL, count INTEGER NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (gametype, login));
CREATE TABLE chat (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, login TEXT NOT NULL, text TEXT NOT NULL);
CREATE INDEX chat_by_time ON chat (time, login);
CREATE TABLE letters (id INTEGER PRIMARY KEY, owner TEXT NOT NULL, folder TEXT NOT NULL, peer TEXT NOT NULL,
  time INTEGER NOT NULL, subject TEXT NOT NULL, text TEXT NOT NULL, unread INTEGER NOT NULL);
CREATE INDEX letters_by_owner ON letters (owner, folder, id);
CREATE INDEX top_by_speed ON top (gametype, speed DESC, login, avg_speed, avg_errors, count);
CREATE TABLE bans (login TEXT PRIMARY KEY);
CREATE TABLE versions (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO versions VALUES ('mail', 7);
INSERT INTO users VALUES ('old_1', 1700000000), ('old_2', 1700000001), ('spammer', 1700000002);
INSERT INTO top VALUES ('Obychnyi', 'old_1', 480, 400, '2,5', 12, 1700000100);
INSERT INTO chat VALUES (1, 1700000200, 'old_1', 'Привет из прошлого');
INSERT INTO letters VALUES (1, 'old_2', 'in', 'old_1', 1700000300, 'Тема', 'Письмо', 1),
                           (2, 'old_1', 'out', 'old_2', 1700000300, 'Тема', 'Письмо', 0);
INSERT INTO bans VALUES ('spammer');
)";

// Inherits the 60 second limits, so the limits added by the upgrade can be seen; only SQLite has a
// file to replace.
class UnversionedStoreTest : public LimitedServerTest {};

INSTANTIATE_TEST_SUITE_P(Stores, UnversionedStoreTest, ::testing::Values(Store::Sqlite), storeName);

TEST_P(UnversionedStoreTest, IsUpgradedWithEveryRowKept)
{
    server.kill();
    // Removing the database with its WAL and shared-memory files leaves nothing of the old store
    // for SQLite to reuse.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(server.data.filePath(QStringLiteral("tesmi.db") + suffix));
    // Builds the old store in a new file; restarting the server then upgrades it.
    storeSql(kUnversionedStore);
    server.restart();

    EXPECT_EQ(topLogins("Obychnyi"), QStringList{"old_1"});
    EXPECT_EQ(chatLines(), QStringList{"old_1: Привет из прошлого"});
    const ReplyNode inbox = letters("old_2", MailFolder::Inbox);
    // The count node plus the one letter old_2 owns.
    ASSERT_EQ(NodeCount(inbox), 2);
    EXPECT_EQ(NamedValue(NodeAt(inbox, 1), "text"), "Письмо");
    EXPECT_EQ(mailCode(MailReadTarget("old_2", AttributeValue(NodeAt(inbox, 1), "int_id"))), 12);
    EXPECT_EQ(status(ChatPostTarget("spammer", "buy now")), 403);
    // The limits the upgrade added hold.
    EXPECT_EQ(status(ChatPostTarget("old_1", "again")), 200);
    EXPECT_EQ(status(ChatPostTarget("old_1", "and again")), 429);
    EXPECT_EQ(mailCode(MailSendTarget("old_2", "old_1", "Ответ", "Re: Тема")), 9);
    EXPECT_EQ(mailCode(MailSendTarget("old_2", "old_1", "Ещё", "Re: Тема")), 10);
    EXPECT_EQ(NodeCount(letters("old_1", MailFolder::Inbox)), 2);

    // A login known before keys takes the first key its owner sends.
    KeyedClient owner(key('a'));
    KeyedClient stranger(key('b'));
    // old_2 had no key, so the first key sent takes it; another key, and the fixture's keyless
    // client, then get 401.
    EXPECT_EQ(statusFrom(owner.http, MailListTarget("old_2", MailFolder::Inbox)), 200);
    EXPECT_EQ(statusFrom(stranger.http, MailListTarget("old_2", MailFolder::Inbox)), 401);
    EXPECT_EQ(status(MailListTarget("old_2", MailFolder::Inbox)), 401);
}

// Two server processes on one PostgreSQL database, both on loopback.
class TwoProcessesTest : public ServerTest {
protected:
    // `server` belongs to the base class and is built first, so its database exists when `other`
    // is started on it.
    explicit TwoProcessesTest(const QByteArray &settings = kUnlimited)
        : ServerTest(settings), other(settings, server.database)
    {
    }

    TesmiServer other;
};

INSTANTIATE_TEST_SUITE_P(Stores, TwoProcessesTest, ::testing::Values(Store::Postgres), storeName);

TEST_P(TwoProcessesTest, SeeEachOthersLettersChatTopAndReaders)
{
    // Listing the inbox through `other` makes reader_1 known, and the empty chat read makes
    // watcher_1 present for both processes.
    via = &other;
    ASSERT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 1) << "known through the other process";
    EXPECT_EQ(chatLines("watcher_1"), QStringList());

    via = &server;
    ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "text", "subject")), 9);
    ASSERT_EQ(status(ChatPostTarget("writer_1", "hello")), 200);
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "writer_1", {"500", "450", "1,25", "87"}), true), 200);
    EXPECT_EQ(presentLogins("abc_1"), (QStringList{"abc_1", "watcher_1", "writer_1"}));
    // Still "new" before the other process reads it.
    EXPECT_EQ(AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "status"), "new");

    via = &other;
    const ReplyNode inbox = letters("reader_1", MailFolder::Inbox);
    // The count node plus the new letter: `other` had already listed this inbox empty, yet it
    // serves the fresh list.
    ASSERT_EQ(NodeCount(inbox), 2) << "the list this process kept is not served";
    EXPECT_TRUE(seenWithin(kSeenWithinMs, [&] { return chatLines("watcher_1") == QStringList{"writer_1: hello"}; }))
        << "within a poll of the chat this process kept";
    EXPECT_EQ(topLogins("Obychnyi"), QStringList{"writer_1"});
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", AttributeValue(NodeAt(inbox, 1), "int_id"))), 12);

    via = &server;
    // The read made through `other` shows through `server`.
    EXPECT_EQ(AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "status"), "read");
}

TEST_P(TwoProcessesTest, KeepEveryAcknowledgedWriteWhenOneIsKilled)
{
    std::mutex mutex;
    std::condition_variable progressed;
    QStringList acknowledged;
    bool stopped = false;
    // Posts up to 2000 top entries through `server`, recording each login once its write is
    // answered, and stops at the first failed request.
    std::thread writer([&] {
        HttpClient own;
        for (int i = 0; i < 2000; ++i) {
            const QString login = QStringLiteral("user_%1").arg(i);
            try {
                own.post(server.url(TopWriteTarget("Obychnyi", login, {"500", "450", "1,25", "87"})));
            } catch (const CurlError &) {
                break;
            }
            const std::lock_guard lock(mutex);
            acknowledged << login;
            progressed.notify_one();
        }
        const std::lock_guard lock(mutex);
        stopped = true;
        progressed.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and a writer that stops before reaching 50.
        progressed.wait(lock, [&] { return acknowledged.size() >= 50 || stopped; });
    }
    // Killing the server makes the writer's next request fail, which ends its loop.
    server.kill();
    writer.join();
    // If all 2000 were answered, the kill came after the load and tested nothing.
    ASSERT_LT(acknowledged.size(), 2000) << "the kill came after the load";

    via = &other;
    QStringList top = topLogins("Obychnyi");
    for (const QString &login : acknowledged)
        EXPECT_TRUE(top.contains(login)) << login.toStdString() << " was acknowledged, then lost";
    // At most one entry more than acknowledged: the write that was in flight when the kill came.
    EXPECT_LE(top.size(), acknowledged.size() + 1) << "only the write cut short may be there unacknowledged";
    // removeDuplicates() returns how many it removed; 0 means no login was stored twice.
    EXPECT_EQ(top.removeDuplicates(), 0);
}

class LimitedTwoProcessesTest : public TwoProcessesTest {
protected:
    LimitedTwoProcessesTest() : TwoProcessesTest("[limits]\nchat_interval_ms=60000\nmail_interval_ms=60000\n") {}
};

INSTANTIATE_TEST_SUITE_P(Stores, LimitedTwoProcessesTest, ::testing::Values(Store::Postgres), storeName);

TEST_P(LimitedTwoProcessesTest, HoldThePostingLimitsTogether)
{
    // Makes abc_2 known, so the letter to it is accepted.
    letters("abc_2", MailFolder::Inbox);
    EXPECT_EQ(status(ChatPostTarget("abc_1", "first")), 200);
    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "one", "subject")), 9);
    via = &other;
    // The limit counts posts made through either process.
    EXPECT_EQ(status(ChatPostTarget("abc_1", "second")), 429);
    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "two", "subject")), 10);
    EXPECT_EQ(status(ChatPostTarget("abc_2", "other")), 200);
    EXPECT_EQ(chatLines(), (QStringList{"abc_2: other", "abc_1: first"}));
    EXPECT_EQ(NodeCount(letters("abc_2", MailFolder::Inbox)), 2);
}

TEST_P(LimitedTwoProcessesTest, LetOneOfSimultaneousPostsThrough)
{
    constexpr int kPosters = 16;
    // All threads wait at the latch and are released together, so the posts reach the two
    // processes as close to simultaneously as possible.
    std::latch ready(kPosters);
    std::atomic<int> accepted = 0;
    std::vector<std::thread> posters;
    for (int i = 0; i < kPosters; ++i)
        posters.emplace_back([&, i] {
            HttpClient own;
            // Odd threads go to `other`, even ones to `server`, eight each.
            const TesmiServer &through = i % 2 ? other : server;
            ready.arrive_and_wait();
            try {
                own.get(through.url(ChatPostTarget("abc_1", QStringLiteral("line %1").arg(i))));
                ++accepted;
            } catch (const CurlError &) {
            }
        });
    for (std::thread &poster : posters)
        poster.join();
    // Exactly one of the sixteen gets through, whichever process it reached.
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(chatLines().size(), 1);
}

// A PNG picture of that size, of pixels that compress badly unless `plain`.
QByteArray png(int width, int height, bool plain = true)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    // A fixed seed makes the same arguments give the same bytes on every call, so uploads can be
    // compared with a freshly made picture.
    QRandomGenerator noise(42);
    // With `plain` the loop does not run at all, leaving a single colour that compresses well.
    for (int y = 0; !plain && y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, noise.generate());
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image as PNG into the byte array.
    image.save(&buffer, "PNG");
    return data;
}

// What a program does with a login; the attacker's tries and the owner's.
struct LoginUse {
    // One thing a program does with a login, built for the letter id that victimWithDonationAnswer
    // returns, with how to send it.
    const char *what;
    std::function<QByteArray(const QString &letterId)> target;
    bool post;
    QByteArray put;
};

const QList<LoginUse> &loginUses()
{
    // Built once and kept; the last use uploads a 460 by 60 picture.
    static const QList<LoginUse> uses{
        {"list the inbox", [](const QString &) { return MailListTarget("victim_1", MailFolder::Inbox); }, false, {}},
        {"list the sent folder",
         [](const QString &) { return MailListTarget("victim_1", MailFolder::Sent); },
         false,
         {}},
        {"mark a letter read", [](const QString &id) { return MailReadTarget("victim_1", id); }, false, {}},
        {"delete the \"Re: Donate\"", [](const QString &id) { return MailDeleteTarget("victim_1", id); }, false, {}},
        {"send a letter",
         [](const QString &) { return MailSendTarget("victim_1", "friend_1", "Привет", "Тема"); },
         false,
         {}},
        {"post to the chat", [](const QString &) { return ChatPostTarget("victim_1", "Я тут"); }, false, {}},
        {"read the chat", [](const QString &) { return ChatReadTarget("victim_1"); }, false, {}},
        {"write the top",
         [](const QString &) {
             return TopWriteTarget("Obychnyi", "victim_1", {"900", "800", "0", "500"});
         },
         true,
         {}},
        {"upload a userbar", [](const QString &) { return UserbarUploadTarget("victim_1"); }, false, png(460, 60)},
    };
    return uses;
}

class LoginKeyTest : public ServerTest {
protected:
    // Passes its settings on, so KeysRequiredTest can add its own.
    explicit LoginKeyTest(const QByteArray &settings = kUnlimited) : ServerTest(settings) {}

    // The victim's login taken by its owner's key, a friend known to the
    // server, and the administrator's "Re: Donate" in the victim's inbox.
    QString victimWithDonationAnswer()
    {
        // The owner's key takes victim_1 by its first request, and the friend's key takes
        // friend_1.
        EXPECT_EQ(statusFrom(owner.http, MailListTarget("victim_1", MailFolder::Inbox)), 200);
        EXPECT_EQ(statusFrom(friendly.http, MailListTarget("friend_1", MailFolder::Inbox)), 200);
        EXPECT_EQ(server.command({"mail", "--from", kModeratorLogin, "--to", "victim_1", "--subject", "Re: Donate",
                                  "--text", "Спасибо!"}),
                  0)
            << server.output.constData();
        // The id of the administrator's letter, the first letter after the count node.
        return AttributeValue(NodeAt(inboxOf(owner, "victim_1"), 1), "int_id");
    }

    ReplyNode inboxOf(KeyedClient &program, const QString &login)
    {
        // Lists through the program's own client, so its key goes with the request.
        return NodeAt(ParseReply(program.http.get(via->url(MailListTarget(login, MailFolder::Inbox)))), 2);
    }

    KeyedClient owner{key('a')};
    KeyedClient friendly{key('f')};
};

INSTANTIATE_FOR_EVERY_STORE(LoginKeyTest);

TEST_P(LoginKeyTest, OneWhoKnowsOnlyTheLoginIsRefusedEverythingAndChangesNothing)
{
    const QString letterId = victimWithDonationAnswer();
    KeyedClient stranger(key('b'));
    HttpClient keyless;
    // A snapshot of every row, compared after the refused requests.
    const QByteArray before = storeRows();
    for (const LoginUse &use : loginUses()) {
        EXPECT_EQ(statusFrom(keyless, use.target(letterId), use.post, use.put), 401) << use.what << " without a key";
        // A valid key that is not the one holding the login is refused like no key at all.
        EXPECT_EQ(statusFrom(stranger.http, use.target(letterId), use.post, use.put), 401)
            << use.what << " with another key";
    }
    EXPECT_EQ(storeRows(), before);
    EXPECT_EQ(status(UserbarTarget("victim_1")), 404) << "no picture stored";

    // Run in list order, so the delete removes the administrator's letter only after the read has
    // marked it.
    for (const LoginUse &use : loginUses())
        EXPECT_EQ(statusFrom(owner.http, use.target(letterId), use.post, use.put), 200) << use.what << " by the owner";
    EXPECT_EQ(get(UserbarTarget("victim_1")), png(460, 60));
    EXPECT_EQ(chatLines().first(), "victim_1: Я тут");
    EXPECT_EQ(topLogins("Obychnyi"), QStringList{"victim_1"});
    // The friend's inbox holds the count node plus the owner's letter.
    EXPECT_EQ(NodeCount(inboxOf(friendly, "friend_1")), 2) << "the owner's letter arrived";
    // An empty result means the owner's delete removed the letter.
    EXPECT_FALSE(storeSql("SELECT * FROM letters WHERE owner = 'victim_1' AND subject = 'Re: Donate'").size())
        << "the owner deleted it";
}

TEST_P(LoginKeyTest, FirstKeyTakesTheLoginWhichMovesWithItAndIsFreedByReset)
{
    const QByteArray chat = ChatReadTarget("victim_1");
    ASSERT_EQ(statusFrom(owner.http, chat), 200);
    const QByteArray stored = storeSql("SELECT * FROM login_keys");
    // The row begins with the login, and the key itself appears nowhere in it.
    EXPECT_TRUE(stored.startsWith("victim_1|")) << stored.constData();
    EXPECT_FALSE(stored.contains(key('a'))) << "only a digest is kept";
    // The third column holds the digest: 64 hexadecimal characters, that is 256 bits.
    EXPECT_EQ(stored.trimmed().split('|').value(2).size(), 64) << "a SHA-256 digest";

    KeyedClient second(key('b'));
    EXPECT_EQ(statusFrom(second.http, chat), 401) << "a second program with another key";
    KeyedClient moved(key('a'));
    // The same key from another client is accepted.
    EXPECT_EQ(statusFrom(moved.http, chat), 200) << "the key taken to another computer";

    ASSERT_EQ(server.command({"login", "reset", "victim_1"}), 0) << server.output.constData();
    // A login that holds no key cannot be reset again; the command fails and says so.
    EXPECT_NE(server.command({"login", "reset", "victim_1"}), 0) << "nothing left to free";
    EXPECT_TRUE(server.output.contains("holds no key")) << server.output.constData();
    EXPECT_EQ(statusFrom(second.http, chat), 200) << "freed, the next key takes it";
    // After the reset the first key is no longer the one holding the login.
    EXPECT_EQ(statusFrom(owner.http, chat), 401);
}

TEST_P(LoginKeyTest, ChangedLoginTakesTheSameKeyAndTheOldStaysTheUsers)
{
    ASSERT_EQ(statusFrom(owner.http, ChatPostTarget("victim_1", "старый")), 200);
    ASSERT_EQ(statusFrom(owner.http, ChatPostTarget("victim_2", "новый")), 200);
    KeyedClient stranger(key('b'));
    EXPECT_EQ(statusFrom(stranger.http, ChatPostTarget("victim_1", "x")), 401);
    EXPECT_EQ(statusFrom(stranger.http, ChatPostTarget("victim_2", "x")), 401);
    EXPECT_EQ(statusFrom(owner.http, ChatPostTarget("victim_1", "снова старый")), 200);
    const QByteArray keys = storeSql("SELECT login FROM login_keys ORDER BY login");
    // The one key took both logins, and each has its own row.
    EXPECT_EQ(keys, "victim_1\nvictim_2\n");
    EXPECT_NE(storeSql("SELECT salt FROM login_keys WHERE login = 'victim_1'"),
              storeSql("SELECT salt FROM login_keys WHERE login = 'victim_2'"))
        << "a salt per login";
}

TEST_P(LoginKeyTest, KeylessProgramsKeepWorkingForLoginsNoKeyHasTaken)
{
    HttpClient keyless;
    EXPECT_EQ(statusFrom(keyless, ChatPostTarget("plain_1", "без ключа")), 200);
    // A request without a key leaves no row behind.
    EXPECT_EQ(storeSql("SELECT * FROM login_keys"), "") << "a keyless request takes nothing";
    EXPECT_EQ(statusFrom(owner.http, ChatPostTarget("plain_1", "с ключом")), 200) << "the first key takes it";
    // Once a key has taken the login, requests without a key are refused.
    EXPECT_EQ(statusFrom(keyless, ChatPostTarget("plain_1", "снова без")), 401);
    EXPECT_EQ(statusFrom(keyless, ChatReadTarget("plain_2")), 200) << "other logins stay open";
}

TEST_P(LoginKeyTest, RefusesMalformedKeysAndTakesNothing)
{
    // Too short, upper-case, too long, a non-hexadecimal letter, a trailing space: each is refused
    // with 400.
    for (const QByteArray &malformed : {QByteArray(31, 'a'), QByteArray(32, 'A'), QByteArray(129, 'a'),
                                        QByteArray(31, 'a') + 'g', QByteArray(31, 'a') + ' '}) {
        KeyedClient odd(malformed);
        EXPECT_EQ(statusFrom(odd.http, ChatPostTarget("victim_1", "x")), 400) << malformed.constData();
    }
    // None of the refused requests took the login or posted a line.
    EXPECT_EQ(storeSql("SELECT * FROM login_keys"), "");
    EXPECT_EQ(chatLines(), QStringList());
}

TEST_P(LoginKeyTest, TakesOnlyWholePngPicturesOfSaneSizeForTheOwnLogin)
{
    const QByteArray target = UserbarUploadTarget("victim_1");
    const QByteArray good = png(460, 60);
    ASSERT_EQ(statusFrom(owner.http, target, false, good), 200);
    QByteArray badChecksum = good;
    // The last 12 bytes of a PNG are its IEND chunk and the 4 before them a CRC, so the byte 20
    // from the end lies in the data of the chunk before and no longer matches its checksum.
    badChecksum[badChecksum.size() - 20] = char(badChecksum[badChecksum.size() - 20] ^ 0x55);
    QByteArray noHeader = good;
    // After the 8-byte signature and a 4-byte length come the first chunk's type bytes, which must
    // read IHDR.
    noHeader.replace(12, 4, "IHDX");
    const QByteArray huge = png(600, 250, false);
    // Random pixels keep the picture over 256 KB, so the size case below applies.
    ASSERT_GT(huge.size(), 256 * 1024);
    struct Case {
        const char *what;
        QByteArray picture;
        int status;
    } cases[] = {
        {"a text", "<?php system($_GET['c']); ?>", 400},
        {"a picture cut short", good.left(good.size() / 2), 400},
        {"a picture without its end", good.left(good.size() - 12), 400},
        {"bytes after the end", good + "trailing", 400},
        {"a damaged checksum", badChecksum, 400},
        {"no header chunk first", noHeader, 400},
        {"too wide", png(1025, 10), 400},
        {"too tall", png(100, 257), 400},
        {"over 256 KB", huge, 413},
    };
    for (const Case &c : cases) {
        const int refused = statusFrom(owner.http, target, false, c.picture);
        // A body refused by its declared length is left unread: the client may
        // see the connection close before it reads the 413.
        EXPECT_TRUE(refused == c.status || (c.status == 413 && refused == -1)) << c.what << ": " << refused;
    }
    // 1024 by 256 is the largest taken; one pixel wider or taller is refused.
    EXPECT_EQ(statusFrom(owner.http, target, false, png(1024, 256)), 200) << "the largest picture taken";
    // The last accepted picture replaced the first, and none of the refused ones was stored.
    EXPECT_EQ(get(UserbarTarget("victim_1")), png(1024, 256)) << "only the good pictures were stored";

    // The target is changed to name friend_1's picture while the owner's key is sent.
    EXPECT_EQ(statusFrom(owner.http, QByteArray(target).replace("/victim_1.png", "/friend_1.png"), false, good), 403)
        << "another login's picture";
    EXPECT_EQ(status(UserbarTarget("friend_1")), 404);
    // Userbars are read with GET only.
    EXPECT_EQ(statusFrom(owner.http, UserbarTarget("victim_1"), true), 405) << "a POST";
}

class KeysRequiredTest : public LoginKeyTest {
protected:
    // Keeps the unlimited posting settings and adds the requirement of a key.
    KeysRequiredTest() : LoginKeyTest(kUnlimited + "[accounts]\nrequire_key=true\n") {}
};

INSTANTIATE_FOR_EVERY_STORE(KeysRequiredTest);

TEST_P(KeysRequiredTest, RefuseEveryRequestWithoutAKey)
{
    EXPECT_EQ(status(ChatPostTarget("plain_1", "без ключа")), 401);
    EXPECT_EQ(status(MailListTarget("plain_1", MailFolder::Inbox)), 401);
    // A read that names no login is answered without a key.
    EXPECT_EQ(status(TopReadTarget("Obychnyi")), 200) << "a read that names no login";
    EXPECT_EQ(statusFrom(owner.http, ChatPostTarget("plain_1", "с ключом")), 200);
    // The fixture's client now sends a key, since reading the chat as "reader" would otherwise be
    // refused.
    client.setLoginKey(key('c'));
    EXPECT_EQ(chatLines(), QStringList{"plain_1: с ключом"});
}

// A read a server keeps, a change made elsewhere, and how the read shows it.
struct KeptReadChange {
    // `keep` makes the process serve the read once so it keeps it, `change` alters the data
    // elsewhere, and `seen` tells whether the read now shows the change.
    const char *what;
    std::function<void()> keep;
    std::function<void()> change;
    std::function<bool()> seen;
};

void expectEachSeen(const QList<KeptReadChange> &cases, int withinMs)
{
    for (const KeptReadChange &c : cases) {
        c.keep();
        // Seeing the change before it is made would make the later check meaningless.
        EXPECT_FALSE(c.seen()) << c.what << ": shown before the change";
        c.change();
        EXPECT_TRUE(seenWithin(withinMs, c.seen)) << c.what << ": not shown within " << withinMs << " ms";
    }
}

// Two server processes on one database whose requests go to `other` unless
// a case says otherwise.
class KeptReadsTest : public TwoProcessesTest {
protected:
    // Runs after the base constructor has started both processes.
    KeptReadsTest() { via = &other; }

    // Runs `request` through `server`.
    template <typename Request> auto throughServer(Request request)
    {
        // Switches to `server` for one request and back; the request must return a value, which is
        // passed on.
        via = &server;
        const auto result = request();
        via = &other;
        return result;
    }

    void SetUp() override
    {
        // A kept read on each process makes both start listening, and listening(2) waits until
        // they both do.
        topLogins("Obychnyi");
        throughServer([&] { return topLogins("Obychnyi"); });
        ASSERT_TRUE(listening(2));
    }

    KeyedClient owner{key('a')};
    KeyedClient stranger{key('b')};
};

INSTANTIATE_TEST_SUITE_P(Stores, KeptReadsTest, ::testing::Values(Store::Postgres), storeName);

TEST_P(KeptReadsTest, ShowWhatAnotherProcessChanged)
{
    expectEachSeen(
        {
            {"a chat line", [&] { chatLines("watcher_1"); },
             [&] { ASSERT_EQ(throughServer([&] { return status(ChatPostTarget("writer_1", "hello")); }), 200); },
             [&] { return chatLines("watcher_1").contains("writer_1: hello"); }},
            {"a reader", [&] { presentLogins("watcher_1"); },
             [&] { throughServer([&] { return presentLogins("reader_2"); }); },
             [&] { return presentLogins("watcher_1").contains("reader_2"); }},
            {"a top entry", [&] { topLogins("Obychnyi"); },
             [&] {
                 ASSERT_EQ(
                     throughServer([&] {
                         return status(TopWriteTarget("Obychnyi", "writer_1", {"500", "450", "1,25", "87"}), true);
                     }),
                     200);
             },
             [&] { return topLogins("Obychnyi").contains("writer_1"); }},
            {"a login taken by a key", [&] { EXPECT_EQ(status(ChatReadTarget("victim_1")), 200); },
             [&] { ASSERT_EQ(throughServer([&] { return statusFrom(owner.http, ChatReadTarget("victim_1")); }), 200); },
             [&] { return status(ChatReadTarget("victim_1")) == 401; }},
        },
        kSeenWithinMs);
}

TEST_P(KeptReadsTest, LetOneKeyHoldALoginAtOnce)
{
    // `other` now keeps victim_1 as held by no key.
    EXPECT_EQ(status(ChatReadTarget("victim_1")), 200) << "kept as taken by no key";
    ASSERT_EQ(throughServer([&] { return statusFrom(owner.http, ChatReadTarget("victim_1")); }), 200);
    // A second key through `other` is refused, although that process last saw the login free.
    EXPECT_EQ(statusFrom(stranger.http, ChatReadTarget("victim_1")), 401) << "a second key through the other process";

    ASSERT_EQ(server.command({"login", "reset", "victim_1"}), 0) << server.output.constData();
    EXPECT_EQ(statusFrom(stranger.http, ChatReadTarget("victim_1")), 200) << "freed, the next key takes it";
    KeyedClient third(key('c'));
    // Only a key taken after the reset holds: the key that took the login now is refused through
    // `server`.
    EXPECT_EQ(throughServer([&] { return statusFrom(third.http, ChatReadTarget("victim_1")); }), 401)
        << "against the owner's key that process kept";
}

TEST_P(KeptReadsTest, KeepNothingWhileNotListeningAndListenAgain)
{
    EXPECT_EQ(topLogins("Obychnyi"), QStringList());
    // Neither process can listen again until connections are let in.
    clusterSql("ALTER DATABASE %1 ALLOW_CONNECTIONS false");
    // Ends both listeners; the "2" shows there were two to end.
    EXPECT_EQ(clusterSql("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '%1'"
                         " AND application_name = 'tesmi-server listener'")
                  .trimmed(),
              "2");
    ASSERT_EQ(throughServer([&] {
                  return status(TopWriteTarget("Obychnyi", "writer_1", {"500", "450", "1,25", "87"}), true);
              }),
              200);
    // With no listener, `other` must serve the write made through `server` within the period.
    EXPECT_TRUE(seenWithin(kSeenWithinMs, [&] { return topLogins("Obychnyi") == QStringList{"writer_1"}; }))
        << "the top kept before is served";
    EXPECT_TRUE(seenWithin(kSeenWithinMs, [&] { return listeners() == 0; }));

    clusterSql("ALTER DATABASE %1 ALLOW_CONNECTIONS true");
    // Once connections are let in again, both processes listen again.
    ASSERT_TRUE(listening(2)) << "not listening again";
    EXPECT_EQ(topLogins("Obychnyi"), QStringList{"writer_1"});
    ASSERT_EQ(throughServer([&] {
                  return status(TopWriteTarget("Obychnyi", "writer_2", {"600", "450", "1,25", "87"}), true);
              }),
              200);
    // A new write after relistening still shows within the period.
    EXPECT_TRUE(seenWithin(kSeenWithinMs, [&] { return topLogins("Obychnyi").size() == 2; }));
}

// The server's command line, another process on the same store, and a
// running server that kept what it read: SQLite's shows the change at once.
class CommandLineTest : public ServerTest {
protected:
    // SQLite shows the change at once, so only one try is allowed there; on PostgreSQL, up to the
    // polling period.
    int withinMs() const { return GetParam() == Store::Sqlite ? 0 : kSeenWithinMs; }

    void SetUp() override
    {
        // The kept read that starts a PostgreSQL server listening.
        topLogins("Obychnyi");
        if (GetParam() == Store::Postgres) {
            ASSERT_TRUE(listening(1));
        }
    }
};

INSTANTIATE_FOR_EVERY_STORE(CommandLineTest);

TEST_P(CommandLineTest, ChangesWhatARunningServerKept)
{
    KeyedClient owner(key('a'));
    // The command line with these arguments, on the server's store.
    const auto runs = [&](const QStringList &arguments) {
        return [this, arguments] { ASSERT_EQ(server.command(arguments), 0) << server.output.constData(); };
    };
    const QList<KeptReadChange> cases{
        {"a line said", [&] { chatLines(); }, runs({"chat", "say", "Перезапуск в 22:00"}),
         [&] { return chatLines().value(0) == "SYSTEM: Перезапуск в 22:00"; }},
        {"a ban", [&] { reply(ChatReadTarget("abc_3")); }, runs({"chat", "ban", "abc_3"}),
         [&] { return presentGroups("watcher_1").contains("banned abc_3"); }},
        {"an unban", [] {}, runs({"chat", "unban", "abc_3"}),
         [&] { return presentGroups("watcher_1").contains("member abc_3"); }},
        {"a login reset", [&] { ASSERT_EQ(statusFrom(owner.http, ChatReadTarget("victim_1")), 200); },
         runs({"login", "reset", "victim_1"}), [&] { return status(ChatReadTarget("victim_1")) == 200; }},
    };
    expectEachSeen(cases, withinMs());
}

// A SQLite data folder moved into PostgreSQL.
class MigrationTest : public ServerTest {};

INSTANTIATE_TEST_SUITE_P(FromSqlite, MigrationTest, ::testing::Values(Store::Sqlite), storeName);

TEST_P(MigrationTest, CopiesEveryRowAndComparesThem)
{
    letters("reader_1", MailFolder::Inbox);
    for (const QString &text : kAwkwardTexts) {
        ASSERT_EQ(status(ChatPostTarget("abc_1", text)), 200);
        ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "Text: " + text, "Re: " + text)), 9);
    }
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "1,25", "87"}), true), 200);
    ASSERT_EQ(status(TopWriteTarget("Obychnyi", "writer_1", {"610", "320", "0,75", "11"}), true), 200);
    ASSERT_EQ(status(TopWriteTarget("Tsifry", "abc_1", {"100", "90", "0", "1"}), true), 200);
    const ReplyNode inbox = letters("reader_1", MailFolder::Inbox);
    // Marks the second letter read and deletes the third, so the migration must carry a read
    // letter and one fewer copy.
    ASSERT_EQ(mailCode(MailReadTarget("reader_1", AttributeValue(NodeAt(inbox, 2), "int_id"))), 12);
    ASSERT_EQ(mailCode(MailDeleteTarget("reader_1", AttributeValue(NodeAt(inbox, 3), "int_id"))), 17);
    ASSERT_EQ(server.command({"chat", "ban", "abc_2"}), 0) << server.output.constData();
    KeyedClient owner(key('a'));
    // Makes owner_1 held by a key, so login_keys has one row to migrate.
    ASSERT_EQ(statusFrom(owner.http, ChatReadTarget("owner_1")), 200);

    const QList<QByteArray> reads{TopReadTarget("Obychnyi"), TopReadTarget("Tsifry"),
                                  MailListTarget("reader_1", MailFolder::Inbox),
                                  MailListTarget("writer_1", MailFolder::Sent)};
    QList<QByteArray> before;
    for (const QByteArray &read : reads)
        before << get(read);
    const QStringList chatBefore = chatLines();
    server.kill();

    const QString database = PostgresCluster::shared().createDatabase();
    ASSERT_EQ(server.command({"migrate", "--from", server.data.path(), "--to", database}), 0)
        << server.output.constData();
    // Each awkward text is a chat line and a letter's two copies, one of them deleted.
    const QByteArray texts = QByteArray::number(kAwkwardTexts.size());
    // Each text was sent once, so there are two copies per text, less the one deleted copy.
    const QByteArray letterCopies = QByteArray::number(2 * kAwkwardTexts.size() - 1);
    for (const QByteArray &table :
         {"chat: " + texts + " copied", "letters: " + letterCopies + " copied", QByteArray("top: 3 copied"),
          QByteArray("bans: 1 copied"), QByteArray("users: 5 copied"), QByteArray("login_keys: 1 copied")})
        EXPECT_TRUE(server.output.contains(table)) << table.constData() << " in " << server.output.constData();

    // A new server on the migrated database; each read must return the bytes it returned before
    // the move.
    TesmiServer moved(kUnlimited, database);
    via = &moved;
    for (int i = 0; i < reads.size(); ++i)
        EXPECT_EQ(get(reads[i]), before[i]) << reads[i].constData();
    EXPECT_EQ(chatLines(), chatBefore);
    EXPECT_EQ(status(ChatPostTarget("abc_2", "hi")), 403);
    // Without the key the request is refused, since the key's row was migrated with the login.
    EXPECT_EQ(status(ChatPostTarget("owner_1", "hi")), 401) << "the key moved with the login";
    EXPECT_EQ(statusFrom(owner.http, ChatPostTarget("owner_1", "hi")), 200);
    ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "after the move", "subject")), 9);
    const ReplyNode inboxAfter = letters("reader_1", MailFolder::Inbox);
    // The new letter is last after the migrated ones, so ids keep growing after the move.
    EXPECT_EQ(NamedValue(NodeAt(inboxAfter, NodeCount(inboxAfter) - 1), "text"), "after the move");

    // Migrating into a database that already holds data is refused, and the message says so.
    EXPECT_NE(server.command({"migrate", "--from", server.data.path(), "--to", database}), 0);
    EXPECT_TRUE(server.output.contains("already holds data")) << server.output.constData();
}

} // namespace

int main(int argc, char **argv)
{
    // Created before Google Test starts, so every Qt object the tests create exists under an
    // application instance.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
