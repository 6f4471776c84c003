/*
 * Tests HttpClient and HttpTransfer against a local HttpProbeServer that, on most paths, echoes
 * the raw request back as its reply, so a test can read the exact request line and headers the
 * client sent. The HttpClient tests cover the target sent unchanged, the fixed headers, the
 * login-key header and where it may go, per-client cookies, redirects, error statuses and the
 * HttpLimits timeouts and size cap. Every HttpClient failure surfaces as a thrown CurlError. The
 * HttpTransfer tests start a request in the background, pump the Qt event loop until the
 * completion callback runs, and then check the thread, the busy rule, the reply file and
 * cancelling on destruction.
 */
#include "online/HttpClient.h"
#include "online/HttpTransfer.h"
#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"

#include "HttpProbeServer.h"
#include "TestAuthority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Keeps everything before the first CRLF, that is "METHOD target HTTP/1.1"; an echo without CRLF
// gives indexOf -1, and left(-1) returns the whole array.
QByteArray requestLine(const QByteArray &echo)
{
    return echo.left(echo.indexOf("\r\n"));
}

// A missing or unreadable file gives an empty array, so a check on its request line fails instead
// of the test stopping.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Listening on port 0 lets the system pick a free localhost port, and the server closes again when
// `closed` leaves scope, so a connection to the returned port is most likely refused.
int closedPort()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    return closed.serverPort();
}

TEST(HttpClientTest, SendsTheTargetByteForByteWithTheFixedHeaders)
{
    HttpProbeServer server;
    // Whatever the target holds, a "#" and dot segments included, goes out as it is.
    const QByteArray target = "/TT/Chat/postMessage.php?login=abc_1&access=" + AccessToken("abc_1").toLatin1()
                              + "&text=" + EncodeQueryText("Ёж №1 & \"q\" a/../b <i>") + "#2";
    // The byte-for-byte check below means something only if encoding left this high byte raw in
    // the target; without it the test would compare ASCII alone.
    ASSERT_TRUE(target.contains("\xB9"));
    const QByteArray echo = HttpClient().get(server.url(target));
    // Escaping the "#", collapsing "a/../b" or re-encoding the text bytes would each change this
    // line.
    EXPECT_EQ(requestLine(echo), "GET " + target + " HTTP/1.1");
    EXPECT_TRUE(echo.contains("\r\nAccept: text/html, */*\r\n")) << echo.constData();
    EXPECT_TRUE(echo.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n")) << echo.constData();
}

TEST(HttpClientTest, PostsAnEmptyFormBody)
{
    HttpProbeServer server;
    const QByteArray target = "/TT/NEW/result/top/write.php?gametype=Obychnyi&avg_errors=1,25";
    // post without a body must still state a zero length and the form type; the echo ending in a
    // blank line shows that nothing followed the headers.
    const QByteArray echo = HttpClient().post(server.url(target));
    EXPECT_EQ(requestLine(echo), "POST " + target + " HTTP/1.1");
    EXPECT_TRUE(echo.contains("\r\nContent-Length: 0\r\n")) << echo.constData();
    EXPECT_TRUE(echo.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n")) << echo.constData();
    EXPECT_TRUE(echo.endsWith("\r\n\r\n")) << echo.constData();
}

TEST(HttpClientTest, SendsTheLoginKeyInItsHeaderOnlyAndNeverInTheTarget)
{
    HttpProbeServer server;
    HttpClient client;
    // The key is 32 'e' bytes, and count(key) == 1 below shows it went out in the header alone and
    // was not appended to the query.
    const QByteArray key(32, 'e');
    client.setLoginKey(key);
    const QByteArray echo = client.get(server.url("/echo?login=abc_1"));
    EXPECT_TRUE(echo.startsWith("GET /echo?login=abc_1 HTTP/1.1\r\n")) << echo.constData();
    EXPECT_TRUE(echo.contains("\r\nX-Tesmi-Key: " + key + "\r\n")) << echo.constData();
    EXPECT_EQ(echo.count(key), 1);

    // An empty key clears the header for the client's later requests.
    client.setLoginKey({});
    EXPECT_FALSE(client.get(server.url("/echo")).contains("X-Tesmi-Key")) << "no key, no header";
}

TEST(HttpClientTest, CarriesNoLoginKeyToAnotherServerByARedirect)
{
    HttpProbeServer server;
    HttpProbeServer elsewhere;
    HttpClient client;
    client.setLoginKey(QByteArray(32, 'e'));
    // /redirect stays on the same server, so the key survives the hop.
    EXPECT_TRUE(client.get(server.url("/redirect")).contains("X-Tesmi-Key")) << "the same server";
    // /redirect-to sends the client to the URL in its query, here a second probe server on another
    // port; the request that lands there must carry no key.
    const QByteArray away = client.get(server.url("/redirect-to?" + elsewhere.url("/echo")));
    EXPECT_TRUE(away.startsWith("GET /echo HTTP/1.1")) << away.constData();
    EXPECT_FALSE(away.contains("X-Tesmi-Key")) << away.constData();
}

// One client's requests share a connection and its settings: each goes out
// with its own method, target and body, whatever the one before was.
TEST(HttpClientTest, EachRequestOfOneClientKeepsItsOwnMethod)
{
    HttpProbeServer server;
    HttpClient client;
    // Each method follows a different method at least once (GET→POST, POST→PUT, PUT→POST,
    // POST→GET, GET→PUT), so a method, body or length left over from the request before would
    // show.
    const struct {
        const char *method;
        const char *target;
    } requests[] = {{"GET", "/a?x=1"}, {"POST", "/b"}, {"PUT", "/c"}, {"POST", "/d?y=2"}, {"GET", "/e"}, {"PUT", "/f"}};
    for (const auto &request : requests) {
        const QByteArray url = server.url(request.target);
        const QByteArray method = request.method;
        const QByteArray echo = method == "GET"    ? client.get(url)
                                : method == "POST" ? client.post(url)
                                                   : client.put(url, "picture", "image/png");
        EXPECT_EQ(requestLine(echo), method + ' ' + request.target + " HTTP/1.1");
        // Comparing against method == "POST" checks both ways: POST must send length 0, and GET
        // and PUT must not.
        EXPECT_EQ(echo.contains("\r\nContent-Length: 0\r\n"), method == "POST") << echo.constData();
        EXPECT_EQ(echo.endsWith("\r\n\r\npicture"), method == "PUT") << echo.constData();
    }
}

TEST(HttpClientTest, KeepsCookiesPerClientInMemory)
{
    HttpProbeServer server;
    HttpClient first;
    // This request goes out before the cookie exists, so its echo carries none; only the next
    // request of the same client sends it.
    EXPECT_FALSE(first.get(server.url("/set-cookie")).contains("Cookie:"));
    EXPECT_TRUE(first.get(server.url("/echo")).contains("\r\nCookie: session=abc\r\n"));
    // A new client starts without the first one's cookies.
    EXPECT_FALSE(HttpClient().get(server.url("/echo")).contains("Cookie:"));
}

TEST(HttpClientTest, FollowsRedirectsCarryingTheirCookies)
{
    HttpProbeServer server;
    HttpClient client;
    const QByteArray echo = client.get(server.url("/redirect"));
    // The reply to /redirect sends the client on to /landing and sets hop=1; the echo is of the
    // landing request, which already carries that cookie.
    EXPECT_EQ(requestLine(echo), "GET /landing HTTP/1.1");
    EXPECT_TRUE(echo.contains("\r\nCookie: hop=1\r\n")) << echo.constData();
    // An empty-bodied POST goes on as a GET after a 302.
    EXPECT_EQ(requestLine(client.post(server.url("/redirect"))), "GET /landing HTTP/1.1");
}

TEST(HttpClientTest, NoRedirectLeadsFromHttpsBackToPlainHttp)
{
    TestAuthority authority;
    const QString certificate = authority.issue(QStringLiteral("probe"), QStringLiteral("IP:127.0.0.1"));
    HttpProbeServer secure(certificate, authority.key(QStringLiteral("probe")));
    HttpProbeServer plain;
    HttpClient client;
    const QByteArray toSecure = secure.url("/echo");
    EXPECT_EQ(requestLine(client.get(secure.url("/redirect-to?" + toSecure), authority.certificate())),
              "GET /echo HTTP/1.1");
    // A redirect from HTTPS to another HTTPS URL is followed, while one to a plain http URL throws
    // instead.
    EXPECT_THROW(client.get(secure.url("/redirect-to?" + plain.url("/echo")), authority.certificate()), CurlError);
}

TEST(HttpClientTest, ErrorStatusesFail)
{
    HttpProbeServer server;
    HttpClient client;
    for (const QByteArray status : {"400", "403", "404", "500", "503"})
        EXPECT_THROW(client.get(server.url("/status/" + status)), CurlError) << status.constData();
    // A 200 from the same path pattern passes, so the throws above come from the status and not
    // from the path.
    EXPECT_NO_THROW(client.get(server.url("/status/200")));
}

TEST(HttpClientTest, NoServerFails)
{
    // Connecting to the port closedPort left free is refused, and that refusal throws.
    EXPECT_THROW(HttpClient().get("http://127.0.0.1:" + QByteArray::number(closedPort()) + "/TT/"), CurlError);
}

// A server that answers too slowly, or without end, fails the request soon
// after the limit that catches it, and long before the others.
struct SlowServerCase {
    const char *name;
    const char *target;
    // Each case names only the limits it tests; the fields it leaves out keep the values
    // HttpLimits gives them by default.
    HttpLimits limits;
};

class SlowServerTest : public ::testing::TestWithParam<SlowServerCase> {};

TEST_P(SlowServerTest, IsAbandonedAtTheLimit)
{
    HttpProbeServer server;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(HttpClient(GetParam().limits).get(server.url(GetParam().target)), CurlError);
    // 10 s leaves room over the 1–2 s limits the cases set, while each case's 60 s value keeps
    // that other limit from ending the request first.
    EXPECT_LT(timer.elapsed(), 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SlowServerTest,
    ::testing::Values(SlowServerCase{"SilentForTheIdleTime", "/silent", {.idleSeconds = 1}},
                      // One byte a second keeps a connection from ever being idle.
                      SlowServerCase{"TricklingPastTheDeadline",
                                     "/trickle",
                                     {.idleSeconds = 60, .slowestBytesPerSecond = 1, .deadlineSeconds = 2}},
                      SlowServerCase{
                          "TricklingBelowTheSlowestSpeed", "/trickle", {.idleSeconds = 2, .deadlineSeconds = 60}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpClientTest, StopsReadingAReplyPastItsLimit)
{
    HttpProbeServer server;
    // The cap is 1 MiB, 1,048,576 bytes; the first reply is read in full at over 900 KiB (921,600
    // bytes), and the second, far larger, throws.
    const HttpLimits limits{.maxReplyBytes = 1024 * 1024};
    EXPECT_GT(HttpClient(limits).get(server.url("/huge/8000")).size(), 900 * 1024) << "just under the limit";
    EXPECT_THROW(HttpClient(limits).get(server.url("/huge/100000")), CurlError);
}

// Requests of a window's client run off its thread and report back on it.
class HttpTransferTest : public ::testing::Test {
protected:
    // Runs the event loop until `done` has been called; its error text.
    QString waitFor(bool &done, const QString &error)
    {
        QElapsedTimer timer;
        timer.start();
        // The loop waits at most 100 ms at a time, so the 15 s cap is checked often; the callback
        // runs on this thread, so only processEvents lets it set `done`.
        while (!done && timer.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        EXPECT_TRUE(done);
        // `error` refers to the caller's variable, so the text returned is the one the callback
        // wrote while the loop ran.
        return error;
    }

    // Each test gets its own probe server and a temporary directory that is removed with the
    // fixture.
    HttpProbeServer server;
    QTemporaryDir dir;
};

TEST_F(HttpTransferTest, WritesTheReplyFileAndReportsOnTheAskingThread)
{
    HttpTransfer transfer;
    const QString file = dir.filePath("1.xml");
    bool done = false;
    // The text "not called" tells a callback that never ran apart from one that reported success
    // with an empty error.
    QString error = "not called";
    QThread *reportedOn = nullptr;
    ASSERT_TRUE(transfer.get(server.address(), "/TT/Chat/getMessage.php?login=abc_1", file, [&](const QString &e) {
        done = true;
        error = e;
        reportedOn = QThread::currentThread();
    }));
    // get has already returned, yet the request is still under way in the background.
    EXPECT_TRUE(transfer.busy());
    EXPECT_EQ(waitFor(done, error), "");
    EXPECT_EQ(reportedOn, QThread::currentThread());
    EXPECT_FALSE(transfer.busy());
    // The reply file holds the probe server's echo, so its first line is the request as sent.
    EXPECT_EQ(requestLine(readFile(file)), "GET /TT/Chat/getMessage.php?login=abc_1 HTTP/1.1");
}

TEST_F(HttpTransferTest, RefusesASecondRequestWhileOneIsUnderWay)
{
    // With a 1 s idle limit the silent server fails the first request quickly, which keeps the
    // test short.
    HttpTransfer transfer({.idleSeconds = 1});
    bool done = false;
    QString error;
    ASSERT_TRUE(transfer.get(server.address(), "/silent", QString(), [&](const QString &e) {
        done = true;
        error = e;
    }));
    bool secondCalled = false;
    EXPECT_FALSE(transfer.post(server.address(), "/echo", [&](const QString &) { secondCalled = true; }));
    EXPECT_NE(waitFor(done, error), "");
    EXPECT_FALSE(secondCalled);
    // Once the first has reported, the client takes the next, chained from the report too.
    bool chained = false;
    done = false;
    ASSERT_TRUE(transfer.post(server.address(), "/echo", [&](const QString &e) {
        error = e;
        // The next request starts from inside the first one's callback and is accepted, so the
        // client has stopped being busy before it reports.
        chained = transfer.get(server.address(), "/echo", QString(), [&](const QString &) { done = true; });
    }));
    waitFor(done, error);
    EXPECT_TRUE(chained);
}

TEST_F(HttpTransferTest, ReadsTheReplyOffTheAskingThread)
{
    HttpTransfer transfer;
    bool done = false;
    QString error = "not called";
    // readOn starts at this thread, so a reader that never ran also fails the EXPECT_NE below.
    QThread *readOn = QThread::currentThread();
    qsizetype read = 0;
    // This overload hands the raw reply to a reader callback before the completion callback
    // reports.
    ASSERT_TRUE(transfer.get(
        server.address(), "/huge/1000", QString(),
        [&](const QByteArray &reply) {
            readOn = QThread::currentThread();
            read = reply.size();
        },
        [&](const QString &e) {
            done = true;
            error = e;
        }));
    EXPECT_EQ(waitFor(done, error), "");
    EXPECT_NE(readOn, QThread::currentThread()) << "the user-interface thread stays free";
    EXPECT_GT(read, 100 * 1024);

    // A reply that cannot be read fails the request.
    done = false;
    ASSERT_TRUE(transfer.get(
        server.address(), "/echo", QString(), [](const QByteArray &) { throw ReplyError("not a reply"); },
        [&](const QString &e) {
            done = true;
            error = e;
        }));
    EXPECT_EQ(waitFor(done, error), "not a reply");
}

TEST_F(HttpTransferTest, AFailedRequestWritesNoReplyFile)
{
    HttpTransfer transfer;
    const QString file = dir.filePath("mail.xml");
    bool done = false;
    QString error;
    ASSERT_TRUE(transfer.get(server.address(), "/status/500", file, [&](const QString &e) {
        done = true;
        error = e;
    }));
    EXPECT_NE(waitFor(done, error), "");
    // A 500 reply leaves no file at all, not even an empty one.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(HttpTransferTest, ClosingDuringARequestCancelsItAtOnce)
{
    QElapsedTimer timer;
    bool called = false;
    {
        HttpTransfer transfer;
        ASSERT_TRUE(transfer.get(server.address(), "/silent", QString(), [&](const QString &) { called = true; }));
        ASSERT_TRUE(server.process.waitForReadyRead(5000)); // the request has reached the server
        // The timer starts just before the closing brace, so it measures only the destruction of
        // the transfer.
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 5000); // far below the idle time of 15 s
    // Any report already queued would be delivered here; `called` staying false shows that a
    // cancelled request reports nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before any test creates Qt objects or pumps events.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags from argv.
    return RUN_ALL_TESTS();
}
