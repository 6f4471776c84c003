#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace tesmi::fakes {

// A connection to the server on loopback that sends and reads raw bytes.
class RawConnection {
public:
    // If socket() fails, socket_ is -1, connect fails and connected_ stays false.
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawConnection()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    // The moved-from object gets -1 so its destructor skips close().
    RawConnection(RawConnection &&other) noexcept
        : socket_(std::exchange(other.socket_, -1)), connected_(other.connected_)
    {
    }

    bool connected() const { return connected_; }
    bool send(const QByteArray &bytes)
    {
        // True only when one call sent every byte; an error (-1) or a partial write gives false.
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        return ::send(socket_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // Reads until the server closes the connection or `ending` has arrived,
    // for at most `bound` milliseconds; what arrived, and whether it closed.
    struct Received {
        QByteArray bytes;
        bool closed = false;
    };
    Received read(int bound, const QByteArray &ending = QByteArray())
    {
        Received received;
        QElapsedTimer clock;
        clock.start();
        // With `ending` empty, reading goes on until the peer closes or the time runs out.
        while (!clock.hasExpired(bound) && (ending.isEmpty() || !received.bytes.endsWith(ending))) {
            pollfd ready{socket_, POLLIN, 0};
            // Waits only for the time left, e.g. 1000 ms bound with 300 ms spent waits 700 ms. A
            // timeout or a poll error leaves closed false.
            if (::poll(&ready, 1, int(bound - clock.elapsed())) <= 0)
                break;
            char chunk[4096];
            const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
            // recv returning 0 means the peer closed; an error is reported as closed too.
            if (count <= 0) {
                received.closed = true;
                break;
            }
            received.bytes.append(chunk, count);
        }
        return received;
    }

private:
    int socket_;
    bool connected_ = false;
};

} // namespace tesmi::fakes
