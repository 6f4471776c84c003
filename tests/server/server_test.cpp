#include "online/HttpClient.h"
#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include "TesmiServer.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// No rate limits, so that a test may post as fast as it likes.
const QByteArray kUnlimited = "[limits]\nchat_interval_ms=0\nmail_interval_ms=0\n";

// The texts a user may write that a careless server would mangle.
const QStringList kAwkwardTexts{
    "Привет, Ёжик!", "№ 5 — «лучший»", "50% & more+", "<b>bold</b> & <i>", "\"quotes\" and 'apostrophes'",
    "a#b?c=d/e",     "one  two",       "     ",       "☺ and 𝄞",
};

class ServerTest : public ::testing::Test {
protected:
    explicit ServerTest(const QByteArray &settings = kUnlimited) : server(settings) {}

    QByteArray get(const QByteArray &target) { return client.get(server.url(target)); }
    ReplyNode reply(const QByteArray &target) { return ParseReply(get(target)); }

    // The HTTP status a refused request got; 200 when it was not refused.
    int status(const QByteArray &target, bool post = false)
    {
        try {
            post ? client.post(server.url(target)) : client.get(server.url(target));
            return 200;
        } catch (const CurlError &error) {
            const std::string text = error.what();
            const size_t at = text.rfind("status ");
            return at == std::string::npos ? -1 : std::stoi(text.substr(at + 7));
        }
    }

    int mailCode(const QByteArray &target) { return AttributeValue(NodeAt(reply(target), 1), "code").toInt(); }

    // The newest chat lines as "login: text", newest first.
    QStringList chatLines(const QString &reader = "reader")
    {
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
        return NodeAt(reply(MailListTarget(login, folder)), 2);
    }

    TesmiServer server;
    HttpClient client;
};

TEST_F(ServerTest, ChatLinesComeBackExactlyAsWrittenNewestFirst)
{
    for (const QString &text : kAwkwardTexts)
        ASSERT_EQ(status(ChatPostTarget("abc_1", text)), 200) << text.toStdString();
    QStringList expected;
    for (const QString &text : kAwkwardTexts)
        expected.prepend("abc_1: " + text);
    EXPECT_EQ(chatLines(), expected);
}

TEST_F(ServerTest, ChatReplyHasItsThreePartsAndServerTimes)
{
    ASSERT_EQ(status(ChatPostTarget("abc_1", "hello")), 200);
    const ReplyNode chat = reply(ChatReadTarget("abc_2"));
    const qint64 serverTime = NamedValue(NodeAt(chat, 0), "time").toLongLong();
    EXPECT_NEAR(serverTime, QDateTime::currentSecsSinceEpoch(), 60);
    EXPECT_EQ(NodeCount(NodeAt(NodeAt(chat, 0), 1)), 0) << "no version configured, no room announced";
    const ReplyNode message = NodeAt(NodeAt(chat, 1), 0);
    EXPECT_NEAR(NamedValue(message, "time").toLongLong(), serverTime, 60);
    const ReplyNode people = NodeAt(chat, 2);
    ASSERT_EQ(NodeCount(people), 2);
    EXPECT_EQ(NamedValue(NodeAt(people, 0), "login"), "abc_1") << "a writer counts as present";
    EXPECT_EQ(NamedValue(NodeAt(people, 1), "login"), "abc_2");
    EXPECT_EQ(NamedValue(NodeAt(people, 1), "group"), "member");
}

TEST_F(ServerTest, ShowsTheNewestTwentyLines)
{
    for (int i = 1; i <= 25; ++i)
        ASSERT_EQ(status(ChatPostTarget("abc_1", QString::number(i))), 200);
    const QStringList lines = chatLines();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), "abc_1: 25");
    EXPECT_EQ(lines.last(), "abc_1: 6");
}

TEST_F(ServerTest, RefusesBadChatRequestsAndStoresNothing)
{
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
        {"a POST", ChatPostTarget("abc_1", "x"), 405},
        {"a request over 8 KB", ChatPostTarget("abc_1", QString(9000, 'x')), 414},
    };
    for (const Case &c : cases)
        EXPECT_EQ(status(c.target, QByteArrayView(c.what) == "a POST"), c.status) << c.what;
    EXPECT_EQ(status(ChatPostTarget("abc_1", QString(300, 'x'))), 200);
    EXPECT_EQ(chatLines(), QStringList{"abc_1: " + QString(300, 'x')});
    EXPECT_EQ(status("/TT/Chat/nothing.php"), 404);
}

TEST_F(ServerTest, TopListsEveryUserBestFirstWithTheirLatestSummary)
{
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
    EXPECT_EQ(NodeCount(reply(TopReadTarget("Bukvy"))), 0);
}

TEST_F(ServerTest, RefusesBadTopRequestsAndStoresNothing)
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
        {"reading an unknown game type", TopReadTarget("Obychnyi.xml"), false, 400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(status(c.target, c.post), c.status) << c.what;
    EXPECT_EQ(topLogins("Obychnyi"), QStringList());
}

TEST_F(ServerTest, LettersGoFromOutboxToInboxExactlyAsWritten)
{
    ASSERT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 1) << "known now, with an empty inbox";
    for (const QString &text : kAwkwardTexts)
        ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "Text: " + text, "Re: " + text)), 9)
            << text.toStdString();

    const ReplyNode inbox = letters("reader_1", MailFolder::Inbox);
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
    EXPECT_EQ(AttributeValue(NodeAt(sent, 1), "from"), "");
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Inbox)), 1);
}

TEST_F(ServerTest, SendingAnswersWithTheCodesOfTheMailWindow)
{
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
    for (const Case &c : cases)
        EXPECT_EQ(mailCode(MailSendTarget("writer_1", c.to, c.text, c.subject)), c.code) << c.what;
    EXPECT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 2) << "only the accepted letter arrived";
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Sent)), 3);
}

TEST_F(ServerTest, ReadingAndDeletingTouchOnlyOnesOwnCopy)
{
    letters("reader_1", MailFolder::Inbox);
    ASSERT_EQ(mailCode(MailSendTarget("writer_1", "reader_1", "text", "subject")), 9);
    const QString inboxId = AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "int_id");
    const QString sentId = AttributeValue(NodeAt(letters("writer_1", MailFolder::Sent), 1), "int_id");

    EXPECT_EQ(mailCode(MailReadTarget("writer_1", inboxId)), 13) << "not the writer's letter";
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", inboxId)), 12);
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", inboxId)), 12);
    EXPECT_EQ(AttributeValue(NodeAt(letters("reader_1", MailFolder::Inbox), 1), "status"), "read");
    EXPECT_EQ(mailCode(MailReadTarget("reader_1", "999999")), 13);

    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", sentId)), 16) << "not the reader's copy";
    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", inboxId)), 17);
    EXPECT_EQ(mailCode(MailDeleteTarget("reader_1", inboxId)), 16);
    EXPECT_EQ(NodeCount(letters("reader_1", MailFolder::Inbox)), 1);
    EXPECT_EQ(NodeCount(letters("writer_1", MailFolder::Sent)), 2) << "the sent copy stays";

    const QByteArray start = "/TT/NEW/mail/index.php?login=reader_1&access=" + AccessToken("reader_1").toLatin1();
    EXPECT_EQ(status(start + "&action=dropAll"), 400);
    EXPECT_EQ(status(start + "&action=getListMsg&folder=spam"), 400);
    EXPECT_EQ(status(start + "&action=removeMsg&msg_id=1%20OR%201=1"), 400);
    EXPECT_EQ(status(MailListTarget(kModeratorLogin, MailFolder::Inbox)), 403);
}

class LimitedServerTest : public ServerTest {
protected:
    LimitedServerTest() : ServerTest("[limits]\nchat_interval_ms=60000\nmail_interval_ms=60000\n") {}
};

TEST_F(LimitedServerTest, LimitsLinesAndLettersPerLogin)
{
    EXPECT_EQ(status(ChatPostTarget("abc_1", "first")), 200);
    EXPECT_EQ(status(ChatPostTarget("abc_1", "second")), 429);
    EXPECT_EQ(status(ChatPostTarget("abc_2", "other")), 200);
    EXPECT_EQ(chatLines(), (QStringList{"abc_2: other", "abc_1: first"}));

    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "one", "subject")), 9);
    EXPECT_EQ(mailCode(MailSendTarget("abc_1", "abc_2", "two", "subject")), 10);
    EXPECT_EQ(NodeCount(letters("abc_2", MailFolder::Inbox)), 2);
}

class ConfiguredServerTest : public ServerTest {
protected:
    ConfiguredServerTest()
        : ServerTest("[people]\nmoderators=Anna, Boris\nbanned=spammer\n"
                     "[update]\nversion=3.4.2.0\nurl=https://example.org/get?file=tt,3.4.2.0&lang=ru\n"
                     "[donation]\nurl=https://pay.example.org/tt\n"
                     "[limits]\nchat_interval_ms=0\nmail_interval_ms=0\n")
    {
    }
};

TEST_F(ConfiguredServerTest, ChatAnnouncesTheNewestVersionAndMarksGroups)
{
    ASSERT_EQ(server.command({"chat", "say", "--as", "Anna", "Hello from the moderator"}), 0)
        << server.output.constData();
    reply(ChatReadTarget("spammer"));
    EXPECT_EQ(status(ChatPostTarget("spammer", "buy now")), 403);
    const ReplyNode chat = reply(ChatReadTarget("abc_1"));

    const ReplyNode room = NodeAt(NodeAt(NodeAt(chat, 0), 1), 0);
    EXPECT_EQ(NamedValue(room, "name"), "kwentorbalChat");
    EXPECT_EQ(NamedValue(room, "version"), "3.4.2.0");
    EXPECT_EQ(NamedValue(room, "url"), "https://example.org/get?file=tt,3.4.2.0&lang=ru");

    QStringList people;
    for (int i = 0; i < NodeCount(NodeAt(chat, 2)); ++i)
        people << NamedValue(NodeAt(NodeAt(chat, 2), i), "group") + " "
                      + NamedValue(NodeAt(NodeAt(chat, 2), i), "login");
    EXPECT_EQ(people, (QStringList{"moder Anna", "member abc_1", "banned spammer"}));
    EXPECT_EQ(chatLines(), QStringList{"Anna: Hello from the moderator"});

    EXPECT_EQ(status(ChatReadTarget("Boris")), 403) << "moderators act from the command line only";
    EXPECT_EQ(status(ChatReadTarget("boris")), 403);
}

TEST_F(ConfiguredServerTest, CommandLineBansSpeaksAndMails)
{
    ASSERT_EQ(server.command({"chat", "ban", "abc_2"}), 0) << server.output.constData();
    EXPECT_EQ(status(ChatPostTarget("abc_2", "hi")), 403);
    ASSERT_EQ(server.command({"chat", "unban", "abc_2"}), 0) << server.output.constData();
    EXPECT_EQ(status(ChatPostTarget("abc_2", "hi")), 200);
    EXPECT_NE(server.command({"chat", "unban", "spammer"}), 0) << "banned in the settings, not by command";
    EXPECT_NE(server.command({"chat", "say", QString(301, 'x')}), 0);
    ASSERT_EQ(server.command({"chat", "say", "Server restarts at 22:00"}), 0) << server.output.constData();
    EXPECT_EQ(chatLines().first(), "SYSTEM: Server restarts at 22:00");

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
    EXPECT_TRUE(QString::fromUtf8(server.output).contains("Kwentorbal\tnew\tRe: Donate\tСпасибо & <удачи>!"))
        << server.output.constData();
}

TEST_F(ConfiguredServerTest, ServesUserbarsAndTheDonationPage)
{
    const QString folder = server.data.filePath("userbars");
    QFile picture(QDir(folder).filePath("abc_1.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("BM picture bytes");
    picture.close();
    EXPECT_EQ(get(UserbarTarget("abc_1")), "BM picture bytes");
    EXPECT_EQ(status(UserbarTarget("nobody")), 404);
    EXPECT_EQ(status("/TT/userbars/../tesmi.db"), 404);
    EXPECT_TRUE(get(kDonationPagePath).contains("href=\"https://pay.example.org/tt\""));
}

TEST_F(ServerTest, DonationPageSaysWhenDonationsAreNotTaken)
{
    EXPECT_TRUE(QString::fromUtf8(get(kDonationPagePath)).contains("не принимает"));
}

TEST_F(ServerTest, AccessLogHasALineForEveryAnsweredRequest)
{
    EXPECT_TRUE(server.accessLog().isEmpty());
    get(TopReadTarget("Obychnyi"));
    EXPECT_EQ(status(TopReadTarget("Nothing")), 400);
    EXPECT_EQ(status("/TT/userbars/none.png"), 404);
    const QList<QByteArray> lines = server.accessLog();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" GET /TT/NEW/result/top/read.php?gametype=Obychnyi 200")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith(" GET /TT/NEW/result/top/read.php?gametype=Nothing 400")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith(" GET /TT/userbars/none.png 404")) << lines[2].constData();
}

TEST_F(ServerTest, KeepsEveryAnsweredWriteThroughAKill)
{
    letters("reader_1", MailFolder::Inbox);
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
    ASSERT_EQ(NodeCount(inbox), 21);
    EXPECT_EQ(NamedValue(NodeAt(inbox, 20), "text"), "text 19");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
