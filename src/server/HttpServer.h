#pragma once

#include "HttpReply.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tesmi::server {

// What one client may hold of the server, so that slow, idle or many
// connections cannot starve the others.
struct ConnectionLimits {
    // From the moment the server waits for a request (on a new connection or a
    // kept-alive one) until its whole head has arrived, however it trickles in.
    std::chrono::seconds headTimeout{10};
    // For the body once the head is in, and again for the reply to leave.
    std::chrono::seconds bodyTimeout{10};
    // Past these a new connection is refused at once (503) rather than queued.
    std::size_t maxConnections = 16384;
    std::size_t maxConnectionsPerAddress = 256;
    // A request's body, and a PUT's (an upload's), which may be larger.
    std::size_t maxBodyBytes = 8192;
    std::size_t maxUploadBytes = 8192;
};

// Answers one request. Called on any of the server's threads at once; while it
// waits for the disk, only the connections of its thread wait with it.
using RequestHandler = std::function<HttpReply(const HttpRequest &request)>;
// Told of every reply just before it goes out, refusals of malformed requests
// too: their method and target as far as the request line can be read.
using ReplyObserver = std::function<void(const std::string &method, const std::string &target, int status)>;

// HTTP/1.1 with keep-alive, plain or over TLS, event-driven: a connection
// costs a socket and a little memory while it waits, never a thread.
class HttpServer {
public:
    HttpServer(ConnectionLimits limits, RequestHandler handler, ReplyObserver observer);
    ~HttpServer();

    // Serves HTTPS with this certificate (PEM, the server's first, then any
    // intermediate ones) and its private key (PEM, unencrypted) instead of
    // plain HTTP. Before listening; why the files cannot be used, or nothing.
    std::string serveTls(const std::string &certificateFile, const std::string &keyFile);
    // Listens on a numeric IPv4 or IPv6 address; the bound port (0 picks a free
    // one), or 0 when it cannot listen there.
    int listen(const std::string &address, int port);
    // Serves until SIGINT or SIGTERM; requests being answered are finished first.
    void run();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tesmi::server
