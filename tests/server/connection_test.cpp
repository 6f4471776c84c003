// The server's connections under clients that misbehave: slow, idle or too
// many. Every connection goes to the server on loopback, and every wait is bounded.
#include "online/CurlError.h"
#include "online/HttpClient.h"

#include "RawConnection.h"
#include "TesmiServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <vector>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

const QByteArray kPing = "GET /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
const QByteArray kPingReply = "<ok/>\n";

std::vector<RawConnection> connectMany(int port, int count)
{
    std::vector<RawConnection> connections;
    connections.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        connections.emplace_back(port);
        EXPECT_TRUE(connections.back().connected()) << "connection " << i;
    }
    return connections;
}

// A normal program's request, with a silence bound short enough that a
// starved server fails the test quickly.
bool normalClientAnswered(const TesmiServer &server)
{
    HttpClient client({.idleSeconds = 5});
    try {
        return client.get(server.url("/TT/ping")) == kPingReply;
    } catch (const CurlError &error) {
        ADD_FAILURE() << error.what();
        return false;
    }
}

class ConnectionTest : public ::testing::Test {
protected:
    // The crowds below need more descriptors than a shell's usual 1024.
    static void SetUpTestSuite()
    {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
};

// Far more connections than a server with a thread for each could serve at once.
constexpr int kCrowd = 1000;

TEST_F(ConnectionTest, SlowAndIdleCrowdsDoNotStarveANormalClient)
{
    const QByteArray head = "GET /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    for (const bool trickling : {false, true}) {
        SCOPED_TRACE(trickling ? "connections trickling a head" : "idle connections");
        // The crowd stands for many clients, so no per-address limit here.
        TesmiServer server({}, {}, {"--max-connections-per-address", "100000"});
        std::vector<RawConnection> crowd = connectMany(server.port, kCrowd);
        for (int round = 0; round < 3; ++round) {
            if (trickling) {
                for (RawConnection &connection : crowd)
                    EXPECT_TRUE(connection.send(head.mid(round, 1)));
            }
            EXPECT_TRUE(normalClientAnswered(server)) << "round " << round;
        }
        EXPECT_FALSE(crowd.front().read(0).closed) << "the crowd is still within its deadline";
    }
}

TEST_F(ConnectionTest, DeadlinesCloseConnectionsThatDoNotFinishARequest)
{
    TesmiServer server({}, {}, {"--head-timeout", "1", "--body-timeout", "1"});
    struct Case {
        const char *what;
        QByteArray sent;
        QByteArray answer;
    } cases[] = {
        {"nothing sent", "", ""},
        {"half a head", "GET /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n", ""},
        {"half a body", "POST /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n0123456789", ""},
        {"kept alive after an answer", kPing, kPingReply},
    };
    std::vector<RawConnection> connections = connectMany(server.port, std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        connections[i].send(cases[i].sent);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RawConnection::Received received = connections[i].read(10000);
        EXPECT_TRUE(received.closed) << cases[i].what;
        EXPECT_TRUE(received.bytes.endsWith(cases[i].answer)) << cases[i].what;
    }

    // The head's deadline runs from its first byte, however steadily the rest trickles in.
    RawConnection trickling(server.port);
    QElapsedTimer clock;
    clock.start();
    bool closed = false;
    for (int i = 0; !closed && !clock.hasExpired(10000); ++i)
        closed = !trickling.send("X") || trickling.read(200).closed;
    EXPECT_TRUE(closed);
    EXPECT_TRUE(normalClientAnswered(server));
}

TEST_F(ConnectionTest, ConnectionsPastTheLimitsAreRefusedAtOnce)
{
    struct Case {
        const char *what;
        QStringList options;
    } cases[] = {
        {"per address", {"--max-connections-per-address", "20"}},
        {"overall", {"--max-connections", "20", "--max-connections-per-address", "1000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TesmiServer server({}, {}, c.options);
        std::vector<RawConnection> admitted = connectMany(server.port, 20);
        for (RawConnection &connection : admitted) {
            ASSERT_TRUE(connection.send(kPing));
            ASSERT_TRUE(connection.read(5000, kPingReply).bytes.endsWith(kPingReply));
        }

        RawConnection excess(server.port);
        const RawConnection::Received refusal = excess.read(5000);
        EXPECT_TRUE(refusal.closed);
        EXPECT_TRUE(refusal.bytes.startsWith("HTTP/1.1 503 ")) << refusal.bytes.constData();

        // Once one of the twenty has closed, a normal client is served again.
        ASSERT_TRUE(admitted.back().send("GET /TT/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
        ASSERT_TRUE(admitted.back().read(5000).closed);
        EXPECT_TRUE(normalClientAnswered(server));
    }
}

TEST_F(ConnectionTest, MalformedRequestsAreRefusedAndLogged)
{
    TesmiServer server;
    const QByteArray host = " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char *what;
        QByteArray sent;
        QByteArray status;
        QByteArray logged; // the end of its access log line
    } cases[] = {
        {"a raw space in the target", "POST /TT/NEW/result/top/write.php?login=with space" + host + "\r\n", "400",
         " POST /TT/NEW/result/top/write.php?login=with space 400"},
        {"no request line", "HELLO\r\n\r\n", "400", " HELLO  400"},
        {"a target over 8 KB", "GET /TT/ping?" + QByteArray(9000, 'x') + host + "\r\n", "414", "x 414"},
        {"a header over 8 KB", "GET /TT/ping" + host + "X-Long: " + QByteArray(9000, 'x') + "\r\n\r\n", "431",
         " GET /TT/ping 431"},
        {"a body over 8 KB", "POST /TT/ping" + host + "Content-Length: 9000\r\n\r\n" + QByteArray(9000, 'x'), "413",
         " POST /TT/ping 413"},
    };
    for (const Case &c : cases) {
        RawConnection connection(server.port);
        ASSERT_TRUE(connection.send(c.sent)) << c.what;
        const RawConnection::Received reply = connection.read(5000);
        EXPECT_TRUE(reply.closed) << c.what;
        EXPECT_TRUE(reply.bytes.startsWith("HTTP/1.1 " + c.status + " ")) << c.what << ": " << reply.bytes.constData();
        const QList<QByteArray> log = server.accessLog();
        EXPECT_TRUE(!log.isEmpty() && log.last().endsWith(c.logged))
            << c.what << ": " << log.value(log.size() - 1).constData();
    }
}

TEST_F(ConnectionTest, AClientClosingItsConnectionIsNoRefusal)
{
    // One connection at a time: the next is let in only once the server has
    // finished with the last, logging included.
    TesmiServer server({}, {}, {"--max-connections-per-address", "1"});
    // Pings on a new connection (again while the server still holds the last
    // one) and sends `more` before closing it; false when not let in within 10 s.
    const auto ping = [&server](const QByteArray &more) {
        QElapsedTimer clock;
        clock.start();
        while (!clock.hasExpired(10000)) {
            RawConnection connection(server.port);
            if (connection.send(kPing + more) && connection.read(1000, kPingReply).bytes.endsWith(kPingReply))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(ping(QByteArray()));                       // closed between requests
    EXPECT_TRUE(ping("GET /TT/ping HTTP/1.1\r\nHost: 1")); // closed within the next
    EXPECT_TRUE(ping(QByteArray()));                       // let in once the last is done with
    for (const QByteArray &line : server.accessLog())
        EXPECT_TRUE(line.endsWith(" GET /TT/ping 200")) << line.constData();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
