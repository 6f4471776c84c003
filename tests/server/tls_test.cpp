// HTTPS between the program's client and the real server on loopback, with
// certificates from a throw-away authority the tests make.
#include "online/CurlError.h"
#include "online/HttpClient.h"

#include "RawConnection.h"
#include "TesmiServer.h"
#include "TestAuthority.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Each successful request must return exactly this body, trailing newline included.
const QByteArray kPingReply = "<ok/>\n";
// Covers both ways the tests reach the server, so a certificate issued with these names passes the
// host check by name or by address.
const QString kLoopbackNames = QStringLiteral("DNS:localhost,IP:127.0.0.1");

QByteArray pingUrl(const QString &host, int port)
{
    return "https://" + host.toUtf8() + ':' + QByteArray::number(port) + "/TT/ping";
}

// Three requests through one client must all be answered, and with one connection allowed per
// address, the later ones only succeed if the client reuses its first connection.
TEST(TlsTest, AServerOfTheGroupsAuthorityIsTrustedAndItsConnectionKeptAlive)
{
    TestAuthority authority;
    authority.issue(QStringLiteral("server"), kLoopbackNames);
    // One connection per address: a request on a new connection would find
    // it refused while the first is still open.
    TesmiServer server(
        {}, {}, authority.serverOptions(QStringLiteral("server")) + QStringList{"--max-connections-per-address", "1"});
    HttpClient client({.idleSeconds = 5});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client.get(pingUrl("127.0.0.1", server.port), authority.certificate()), kPingReply) << i;
    // The access log holds one entry per request, so three shows each request was served.
    EXPECT_EQ(server.accessLog().size(), 3);

    // A second server without the connection limit checks that the name localhost also validates.
    TesmiServer byName({}, {}, authority.serverOptions(QStringLiteral("server")));
    EXPECT_EQ(HttpClient({.idleSeconds = 5}).get(pingUrl("localhost", byName.port), authority.certificate()),
              kPingReply);
}

// Every case must end in UntrustedServerError with the exact message; an answer or any other
// CurlError fails the case.
TEST(TlsTest, AnUntrustedServerIsToldWhyAndGetsNoRequest)
{
    TestAuthority authority;
    TestAuthority stranger;
    using Validity = TestAuthority::Validity;
    struct Case {
        const char *what;
        QString names;
        Validity validity;
        QString caFile; // "ours" stands for the authority that signed the server's certificate
        QString host;   // connected to
        // The exact text expected from the error's what().
        QString told;
    } cases[] = {
        {"the system's authorities only", kLoopbackNames, Validity::Current, "", "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kUnknownAuthorityReason)},
        {"another group's authority", kLoopbackNames, Validity::Current, stranger.certificate(), "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kUnknownAuthorityReason)},
        {"a certificate for another name, by address", "DNS:elsewhere.example", Validity::Current, "ours", "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kWrongHostReason)},
        {"a certificate for another name, by name", "DNS:elsewhere.example", Validity::Current, "ours", "localhost",
         kUntrustedServerMessage.arg("localhost", kWrongHostReason)},
        {"a certificate for the name only, by address", "DNS:localhost", Validity::Current, "ours", "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kWrongHostReason)},
        {"an expired certificate", kLoopbackNames, Validity::Expired, "ours", "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kExpiredReason)},
        {"a certificate from the future", kLoopbackNames, Validity::NotYetValid, "ours", "127.0.0.1",
         kUntrustedServerMessage.arg("127.0.0.1", kNotYetValidReason)},
        {"an authority file that is not there", kLoopbackNames, Validity::Current, "/nonexistent/ca.pem", "127.0.0.1",
         kUnreadableAuthorityMessage.arg("/nonexistent/ca.pem")},
    };
    // Each case gets its own certificate name (server0, server1, ...) and its own server, so names
    // and validity from one case never reach the next.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("server%1").arg(i);
        authority.issue(name, c.names, c.validity);
        TesmiServer server({}, {}, authority.serverOptions(name));
        // Only the marker "ours" is replaced by the signing authority's certificate file; any
        // other value is passed on as it stands.
        const QString caFile = c.caFile == "ours" ? authority.certificate() : c.caFile;
        try {
            HttpClient({.idleSeconds = 5}).get(pingUrl(c.host, server.port), caFile);
            ADD_FAILURE() << "answered";
        } catch (const UntrustedServerError &error) {
            EXPECT_EQ(error.what(), c.told.toStdString());
        } catch (const CurlError &error) {
            ADD_FAILURE() << "failed otherwise: " << error.what();
        }
        // An empty log shows the rejected connection never delivered a request.
        EXPECT_TRUE(server.accessLog().isEmpty()) << "no request reached the server";
    }
}

// With a head timeout of 1, connections that never finish a handshake must be closed, while a
// proper client is still served afterwards.
TEST(TlsTest, TheHandshakeDeadlineClosesSilentAndTricklingClients)
{
    TestAuthority authority;
    authority.issue(QStringLiteral("server"), kLoopbackNames);
    TesmiServer server({}, {}, authority.serverOptions(QStringLiteral("server")) + QStringList{"--head-timeout", "1"});
    // The start of a TLS ClientHello that promises far more than it sends.
    const QByteArray halfHello = QByteArray::fromHex("160301020001");
    struct Case {
        const char *what;
        QByteArray sent;
    } cases[] = {
        {"nothing sent", ""},
        {"half a handshake", halfHello},
        {"plain HTTP", "GET /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
    };
    // All three connections are opened and fed before any is read, so their deadlines run side by
    // side rather than one after another.
    std::vector<RawConnection> connections;
    for (const Case &c : cases) {
        connections.emplace_back(server.port);
        EXPECT_TRUE(connections.back().connected() && connections.back().send(c.sent)) << c.what;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RawConnection::Received received = connections[i].read(10000);
        EXPECT_TRUE(received.closed) << cases[i].what;
        // The plain HTTP request must get no ping body back, even though it names the ping path.
        EXPECT_FALSE(received.bytes.contains("<ok/>")) << cases[i].what;
    }

    // The deadline runs from the connection on, however steadily the handshake trickles in.
    RawConnection trickling(server.port);
    QElapsedTimer clock;
    clock.start();
    bool closed = false;
    // Sends halfHello one byte per round, wrapping around: i = 0..5 sends bytes 0..5, and i = 6
    // sends byte 0 again. Between bytes it reads briefly, and it stops when a send fails, a read
    // sees the close, or 10000 ms pass.
    for (qsizetype i = 0; !closed && !clock.hasExpired(10000); ++i)
        closed = !trickling.send(halfHello.mid(i % halfHello.size(), 1)) || trickling.read(200).closed;
    EXPECT_TRUE(closed);
    // Closing well before the loop's 10000 ms cap shows that the bytes kept arriving did not
    // restart the deadline.
    EXPECT_LT(clock.elapsed(), 5000);

    // After all the dropped connections, the server must still serve a trusting client.
    EXPECT_EQ(HttpClient({.idleSeconds = 5}).get(server.url("/TT/ping"), authority.certificate()), kPingReply);
    // Exactly one entry shows that none of the raw connections produced a logged request.
    EXPECT_EQ(server.accessLog().size(), 1) << "only the trusting client's request";
}

// Runs the server binary directly with faulty TLS options; each run must exit with code 1 and give
// its reason on standard error.
TEST(TlsTest, TheServerRefusesToStartWithoutAUsableCertificateAndKey)
{
    TestAuthority authority;
    // The certificate "other" is issued only so that its key can be paired with server's
    // certificate.
    const QString certificate = authority.issue(QStringLiteral("server"), kLoopbackNames);
    authority.issue(QStringLiteral("other"), kLoopbackNames);
    QTemporaryDir data;
    struct Case {
        const char *what;
        QStringList options;
        QByteArray told;
    } cases[] = {
        {"a certificate without its key", {"--tls-cert", certificate}, "--tls-cert and --tls-key go together"},
        {"no certificate file",
         {"--tls-cert", "/nonexistent.pem", "--tls-key", authority.key("server")},
         "cannot read the certificate /nonexistent.pem"},
        {"another certificate's key",
         {"--tls-cert", certificate, "--tls-key", authority.key("other")},
         "cannot use the key " + authority.key("other").toUtf8()},
    };
    for (const Case &c : cases) {
        QProcess run;
        run.start(QStringLiteral(TESMI_SERVER_BINARY), QStringList{"--data", data.path(), "--port", "0"} + c.options);
        // A server that keeps running instead of refusing fails here, and the remaining cases are
        // skipped.
        ASSERT_TRUE(run.waitForFinished(15000)) << c.what;
        EXPECT_EQ(run.exitCode(), 1) << c.what;
        // Matches a part of the output, so other text on standard error does not matter.
        EXPECT_TRUE(run.readAllStandardError().contains(c.told)) << c.what;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The application object exists before any test runs and lives until all have finished.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
