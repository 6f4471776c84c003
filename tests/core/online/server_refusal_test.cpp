// What the user is told when the project's own server refuses a letter, a chat
// line, a result for the top or a userbar: the server on loopback gives its
// real reasons, the program's HTTP transfer tells them in Russian.
#include "online/HttpTransfer.h"
#include "online/LoginKey.h"
#include "online/ServerRefusal.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include "QtPrinters.h"
#include "TesmiServer.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Expected texts shared by several cases below.
const QString kControlCharacters =
    QStringLiteral("Сервер не принял текст: в нём есть управляющие символы (например, табуляция).");
const QString kLoginForm = QStringLiteral(
    "Сервер не принял логин: в нём должно быть от 3 до 19 латинских букв, цифр или знаков «_». Смените логин в "
    "профиле.");
const QString kProtectedLogin = QStringLiteral(
    "Этот логин принадлежит администрации, и сервер не принимает от него запросов. Смените логин в профиле.");
const QString kMalformed = QStringLiteral("Сервер не принял запрос: в нём есть то, чего сервер не понимает.");
const QString kTooLarge = QStringLiteral("Сервер не принял запрос: он слишком большой.");

// Selects which HttpTransfer call errorOf makes.
enum class Method { Get, Post, Put };

// One request: the target with its query, the method, a body used only by PUT, and the login key
// set on the transfer, which stays empty unless given.
struct Sent {
    QByteArray target;
    Method method = Method::Get;
    QByteArray body = {};
    QByteArray key = {};
};

class ServerRefusalTest : public ::testing::Test {
protected:
    // The error the transfer reports for the request; "" when it went through.
    QString errorOf(const Sent &sent)
    {
        // A fresh transfer for each request, so one case's key does not carry over to the next.
        HttpTransfer transfer;
        transfer.setLoginKey(sent.key);
        std::optional<QString> error;
        const auto done = [&error](const QString &text) { error = text; };
        const ServerAddress address = server.address();
        // GET and POST send only the target, while PUT also sends the body as image/png.
        const bool started = sent.method == Method::Get ? transfer.get(address, sent.target, QString(), done)
                             : sent.method == Method::Post
                                 ? transfer.post(address, sent.target, done)
                                 : transfer.put(address, sent.target, sent.body, "image/png", done);
        EXPECT_TRUE(started);
        // qWaitFor runs the event loop until done has been called or 15 seconds pass.
        EXPECT_TRUE(QTest::qWaitFor([&error] { return error.has_value(); }, 15000));
        // If the callback never ran, the text no outcome comes back, and it matches no expected
        // text.
        return error.value_or(QStringLiteral("no outcome"));
    }

    // The chat allows one line a minute, so that a second one is refused.
    TesmiServer server{"[limits]\nchat_interval_ms=60000\n"};
};

TEST_F(ServerRefusalTest, EveryRefusalOfWhatTheUserSendsIsToldInRussian)
{
    // Bans spammer_1 through the server's command line before any request. A non-zero result stops
    // the test and prints the server's output.
    ASSERT_EQ(server.command({"chat", "ban", "spammer_1"}), 0) << server.output.constData();
    // fast_1 posts once now, so its second line in the cases falls within the same minute.
    ASSERT_EQ(errorOf({ChatPostTarget("fast_1", "первая")}), "") << "the first line of a minute is taken";
    // A valid result, used where only the login or the mode should cause the refusal.
    const TopEntry good{"500", "450", "1,25", "87"};
    // The user's own upload target with only the file name changed to another login's picture. So
    // the request still comes from abc_1.
    QByteArray othersUserbar = UserbarUploadTarget("abc_1");
    othersUserbar.replace("abc_1.png", "anna_1.png");
    struct Case {
        const char *what;
        Sent sent;
        QString told;
    } cases[] = {
        {"a letter's subject with a tab",
         {MailSendTarget("abc_1", "anna_1", "текст", "тема\tс табуляцией")},
         kControlCharacters},
        {"a letter's text with a control character",
         {MailSendTarget("abc_1", "anna_1", "a\x01b", "тема")},
         kControlCharacters},
        {"a letter from the administrator",
         {MailSendTarget(kModeratorLogin, "anna_1", "текст", "тема")},
         kProtectedLogin},
        {"a letter from a login with a dash", {MailSendTarget("with-dash", "anna_1", "текст", "тема")}, kLoginForm},
        // An older file's login may hold a space: it must reach the server whole to be told about.
        {"a letter from a login with a space", {MailSendTarget("with space", "anna_1", "текст", "тема")}, kLoginForm},
        {"a letter from a login with an ampersand", {MailSendTarget("a&b_1", "anna_1", "текст", "тема")}, kLoginForm},
        {"a chat line with a tab", {ChatPostTarget("abc_1", "a\tb")}, kControlCharacters},
        {"a chat line of 301 characters",
         {ChatPostTarget("abc_1", QString(301, u'я'))},
         "Сервер не принял сообщение: в нём должно быть от 1 до 300 знаков."},
        {"an empty chat line",
         {ChatPostTarget("abc_1", "")},
         "Сервер не принял сообщение: в нём должно быть от 1 до 300 знаков."},
        {"a second chat line at once",
         {ChatPostTarget("fast_1", "вторая")},
         "Сервер не принял сообщение: слишком часто. Отправьте его через пару секунд."},
        {"a chat line from a banned login", {ChatPostTarget("spammer_1", "x")}, "Вам запрещено писать в чат."},
        {"a chat line from the room's announcements", {ChatPostTarget("SYSTEM", "x")}, kProtectedLogin},
        {"a chat line from the administrator's look-alike", {ChatPostTarget("KwentorbaI", "x")}, kProtectedLogin},
        {"a chat line without the access value",
         {"/TT/Chat/postMessage.php?login=abc_1&text=x"},
         "Сервер не узнал запрос программы. Возможно, программа устарела: обновите её."},
        {"a chat line with a key that is none",
         {ChatPostTarget("abc_1", "x"), Method::Get, {}, "not-a-key"},
         "Сервер не принял ключ входа. Вставьте ключ в профиле ещё раз."},
        {"a chat line over 8 KB", {ChatPostTarget("abc_1", QString(9000, 'x'))}, kTooLarge},
        {"a result of a mode without a top",
         {TopWriteTarget("Obychnyj", "abc_1", good), Method::Post},
         "Сервер не ведёт ТОП этого режима."},
        {"a result at 1200 зн/мин",
         {TopWriteTarget("Obychnyi", "abc_1", {"1200", "450", "1,25", "87"}), Method::Post},
         "Сервер не принял результат: скорость 1200 зн/мин и выше он считает невозможной."},
        {"a result with 100,01 % of mistakes",
         {TopWriteTarget("Obychnyi", "abc_1", {"500", "450", "100,01", "87"}), Method::Post},
         "Сервер не принял результат: процент ошибок должен быть от 0 до 100."},
        {"a result with a letter in the speed",
         {TopWriteTarget("Obychnyi", "abc_1", {"5O0", "450", "1,25", "87"}), Method::Post},
         kMalformed},
        {"a result of the administrator",
         {TopWriteTarget("Obychnyi", kModeratorLogin, good), Method::Post},
         kProtectedLogin},
        {"someone else's userbar",
         {othersUserbar, Method::Put, "\x89PNG"},
         "Сервер принимает только юзербар вашего собственного логина."},
        {"a userbar that is no picture",
         {UserbarUploadTarget("abc_1"), Method::Put, "not a picture"},
         "Сервер не принял юзербар: нужна картинка PNG не больше 256 КБ и 1024 × 256 точек."},
    };
    // Each told text must match its case and be recognised by IsServerRefusal as a refusal.
    for (const Case &c : cases) {
        const QString told = errorOf(c.sent);
        EXPECT_EQ(told, c.told) << c.what;
        EXPECT_TRUE(IsServerRefusal(told)) << c.what;
    }
}

TEST_F(ServerRefusalTest, AKeyOfAnotherProgramIsToldAsATakenLogin)
{
    // The first request, with 32 a bytes, ties owner_1 to that key.
    ASSERT_EQ(errorOf({ChatReadTarget("owner_1"), Method::Get, {}, QByteArray(32, 'a')}), "");
    // The same login with a different key is refused as a taken login.
    const QString told = errorOf({ChatReadTarget("owner_1"), Method::Get, {}, QByteArray(32, 'b')});
    EXPECT_EQ(told, kLoginTakenMessage);
    EXPECT_TRUE(IsLoginRefusal(told));
    EXPECT_TRUE(IsServerRefusal(told));
}

TEST_F(ServerRefusalTest, AFailureThatIsNoRefusalIsNotToldAsOne)
{
    // A missing page fails, but it is not a refusal.
    const QString missing = errorOf({"/TT/no/such/page.php"});
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_FALSE(IsServerRefusal(missing)) << missing.toStdString();
    // After kill the server is unreachable, so the failure comes from the connection rather than
    // from a refusal.
    server.kill();
    const QString unreachable = errorOf({ChatReadTarget("abc_1")});
    EXPECT_FALSE(unreachable.isEmpty());
    EXPECT_FALSE(IsServerRefusal(unreachable)) << unreachable.toStdString();
}

// A server of another version may give reasons this program does not know.
TEST(RefusalMessage, AnUnknownReasonIsToldByItsStatusAndOtherStatusesAreNoRefusal)
{
    // An unknown reason falls back to its status: 400 gives malformed, 403 gives access denied,
    // 413, 414 and 431 give too large, and 429 asks to wait. 401 always means a taken login. The
    // banned reason counts only with 400 or 403. An empty result means no refusal, as for 404,
    // 405, 500 and 200.
    struct Case {
        int status;
        QByteArray reason;
        QString told;
    } cases[] = {
        {400, "something new\n", kMalformed},
        {400, "", kMalformed},
        {403, "go away", "Сервер отказал в доступе."},
        {413, refusal::kMalformedOrTooLarge, kTooLarge},
        {414, refusal::kTargetTooLong, kTooLarge},
        {431, "", kTooLarge},
        {429, "slow down", "Сервер просит не спешить: повторите через пару секунд."},
        {401, "anything", kLoginTakenMessage},
        {400, QByteArray(refusal::kBanned) + "\n", "Вам запрещено писать в чат."},
        {403, refusal::kBanned, "Вам запрещено писать в чат."},
        {404, refusal::kBanned, ""},
        {405, "use GET", ""},
        {500, "server error", ""},
        {200, refusal::kBanned, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RefusalMessage(c.status, c.reason), c.told) << c.status << " " << c.reason.constData();
}

} // namespace

int main(int argc, char **argv)
{
    // The application object exists before any test runs, since the transfers and qWaitFor run on
    // Qt's event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
