#include "HttpServer.h"

#include "online/ServiceConventions.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace tesmi::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

constexpr std::size_t kMaxHeadBytes = 8192;
// Connections are read, answered and written on this many threads.
constexpr std::size_t kThreads = 8;
// Descriptors kept for the database, the log and the userbars beside the connections.
constexpr rlim_t kSpareDescriptors = 64;

// Open connections, overall and per client address. Taken on accepting,
// given back as a connection closes, from whichever thread that happens on.
class ConnectionCounter {
public:
    explicit ConnectionCounter(const ConnectionLimits &limits) : limits_(limits) {}

    bool admit(const asio::ip::address &address)
    {
        const std::lock_guard lock(mutex_);
        const auto found = perAddress_.find(address);
        const std::size_t fromAddress = found == perAddress_.end() ? 0 : found->second;
        if (total_ >= limits_.maxConnections || fromAddress >= limits_.maxConnectionsPerAddress)
            return false;
        ++total_;
        ++perAddress_[address];
        return true;
    }

    void release(const asio::ip::address &address)
    {
        const std::lock_guard lock(mutex_);
        --total_;
        if (--perAddress_[address] == 0)
            perAddress_.erase(address);
    }

private:
    const ConnectionLimits &limits_;
    std::mutex mutex_;
    std::size_t total_ = 0;
    std::map<asio::ip::address, std::size_t> perAddress_;
};

// An IPv4 client reaching a dual-stack socket counts as its IPv4 address.
asio::ip::address clientAddress(const tcp::endpoint &endpoint)
{
    const asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address;
}

// As many descriptors as the system allows this process: each connection is one.
rlim_t raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

// A request the client sent wrong, as opposed to a connection that closed or
// timed out (Beast counts a close between or within requests as its own error).
bool isParseError(const beast::error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_target).category()
           && error != http::error::end_of_stream && error != http::error::partial_message;
}

// What every connection uses of the server.
struct Shared {
    Shared(ConnectionLimits limits, RequestHandler handler, ReplyObserver observer)
        : limits(limits), handler(std::move(handler)), observer(std::move(observer)), counter(this->limits)
    {
    }

    const ConnectionLimits limits;
    const RequestHandler handler;
    const ReplyObserver observer;
    ConnectionCounter counter;
    // Set before serving when the server speaks HTTPS.
    std::optional<ssl::context> tls;
};

// One client connection: reads a request's head within the head deadline and
// its body within the body deadline, answers it, writes the reply and waits
// for the next request while the client keeps the connection alive. Over TLS
// the handshake comes first and counts against the first head's deadline, so
// a silent or trickling client is closed as soon as over plain HTTP.
template <typename Stream> class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    // `tls` is the server's TLS context for a TlsStream, nothing for a PlainStream.
    template <typename... Tls>
    Connection(tcp::socket socket, asio::ip::address address, Shared &server, Tls &...tls)
        : stream_(std::move(socket), tls...), address_(address), server_(server)
    {
    }

    // Gives the connection back before the socket closes, so that a client
    // that has seen it closed may connect again at once.
    ~Connection()
    {
        server_.counter.release(address_);
        beast::error_code ignored;
        transport().socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    void start()
    {
        transport().expires_after(server_.limits.headTimeout);
        if constexpr (std::is_same_v<Stream, TlsStream>)
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code error) {
                                        if (!error)
                                            self->readHead();
                                    });
        else
            readHead();
    }

private:
    beast::tcp_stream &transport() { return beast::get_lowest_layer(stream_); }

    void readHead()
    {
        parser_.emplace();
        parser_->header_limit(kMaxHeadBytes);
        // The parser checks a declared length against this as the head arrives;
        // which limit holds is known only once the method is in.
        parser_->body_limit(std::max(server_.limits.maxBodyBytes, server_.limits.maxUploadBytes));
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onHead(error); });
    }

    void onHead(const beast::error_code &error)
    {
        if (error == http::error::header_limit)
            return refuse(parser_->get().target().empty() ? 414 : 431); // no request line yet: it is the long part
        if (error)
            return onBody(error); // a declared body over the limit shows with the head
        const std::size_t bodyLimit =
            parser_->get().method() == http::verb::put ? server_.limits.maxUploadBytes : server_.limits.maxBodyBytes;
        if (parser_->content_length().value_or(0) > bodyLimit)
            return refuse(413);
        parser_->body_limit(bodyLimit); // for a chunked body
        if (parser_->is_done())
            return handle();
        transport().expires_after(server_.limits.bodyTimeout);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
    }

    void onBody(const beast::error_code &error)
    {
        if (error == http::error::body_limit)
            return refuse(413);
        if (error)
            return isParseError(error) ? refuse(400) : void();
        handle();
    }

    // The request line as received when the parser could not take it, "METHOD
    // TARGET HTTP/1.1": the target runs to the last " HTTP/", as a login with a
    // space sends it raw. The parser reads the line first and keeps what it read.
    std::pair<std::string, std::string> requestLine() const
    {
        std::string_view line(static_cast<const char *>(buffer_.data().data()), buffer_.size());
        line = line.substr(0, line.find("\r\n"));
        const std::size_t methodEnd = line.find(' ');
        if (methodEnd == std::string_view::npos)
            return {std::string(line), std::string()};
        const std::string_view target = line.substr(methodEnd + 1);
        return {std::string(line.substr(0, methodEnd)), std::string(target.substr(0, target.rfind(" HTTP/")))};
    }

    void handle()
    {
        auto &request = parser_->get();
        HttpRequest answered{std::string(request.method_string()), std::string(request.target()),
                             std::string(request[kLoginKeyHeader]), QByteArray::fromStdString(request.body())};
        request.body().clear();
        const HttpReply reply = server_.handler(answered);
        server_.observer(answered.method, answered.target, reply.status);
        write(reply, request.keep_alive(), request.version());
    }

    void refuse(int status)
    {
        const auto &request = parser_->get();
        const auto [method, target] = request.target().empty() ? requestLine()
                                                               : std::make_pair(std::string(request.method_string()),
                                                                                std::string(request.target()));
        server_.observer(method, target, status);
        write(PlainReply(status, refusal::kMalformedOrTooLarge), false, 11);
    }

    void write(const HttpReply &reply, bool keepAlive, unsigned version)
    {
        auto response = std::make_shared<http::response<http::string_body>>(http::status(reply.status), version);
        response->set(http::field::content_type, reply.contentType);
        response->body().assign(reply.body.constData(), std::size_t(reply.body.size()));
        response->keep_alive(keepAlive);
        response->prepare_payload();
        transport().expires_after(server_.limits.bodyTimeout);
        http::async_write(stream_, *response,
                          [self = this->shared_from_this(), response](beast::error_code error, std::size_t) {
                              if (error || !response->keep_alive())
                                  return;
                              self->transport().expires_after(self->server_.limits.headTimeout);
                              self->readHead();
                          });
    }

    Stream stream_;
    const asio::ip::address address_;
    Shared &server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

// Answers a connection past the limits with 503 and closes it, without
// waiting for anything from the client. A TLS client would take the plain
// answer for a broken handshake, so it only sees the connection closed.
void refuseConnection(tcp::socket &socket, bool tls)
{
    static constexpr std::string_view kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    beast::error_code ignored;
    socket.non_blocking(true, ignored);
    if (!tls)
        socket.send(asio::buffer(kBusy), 0, ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

} // namespace

// Each thread runs a loop of its own and the connections are dealt out among
// them: a request is read, answered and written on one thread, with no hand-over.
// A request waiting for the disk holds up only the connections of its loop.
class HttpServer::Impl {
public:
    Impl(ConnectionLimits limits, RequestHandler handler, ReplyObserver observer)
        : shared(limits, std::move(handler), std::move(observer))
    {
    }

    void accept();
    void stop();

    Shared shared;
    std::array<std::unique_ptr<asio::io_context>, kThreads> loops = makeLoops();
    tcp::acceptor acceptor{*loops[0]};
    asio::steady_timer acceptRetry{*loops[0]};

private:
    static std::array<std::unique_ptr<asio::io_context>, kThreads> makeLoops()
    {
        std::array<std::unique_ptr<asio::io_context>, kThreads> loops;
        for (auto &loop : loops)
            loop = std::make_unique<asio::io_context>(1);
        return loops;
    }
    void admit(tcp::socket socket);

    std::size_t nextLoop_ = 0;
};

void HttpServer::Impl::accept()
{
    asio::io_context &loop = *loops[nextLoop_++ % loops.size()];
    acceptor.async_accept(loop, [this](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted)
            return;
        if (!error)
            return admit(std::move(socket)), accept();
        // Out of descriptors, most likely: try again in a moment rather than spin.
        acceptRetry.expires_after(std::chrono::milliseconds(50));
        acceptRetry.async_wait([this](beast::error_code) { accept(); });
    });
}

void HttpServer::Impl::stop()
{
    for (auto &loop : loops)
        loop->stop();
}

void HttpServer::Impl::admit(tcp::socket socket)
{
    beast::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
        return;
    const asio::ip::address address = clientAddress(peer);
    if (!shared.counter.admit(address))
        return refuseConnection(socket, shared.tls.has_value());
    // The reply's head and body go out in one write, but a kept-alive client's
    // next request must not wait for a delayed acknowledgement.
    socket.set_option(tcp::no_delay(true), error);
    // The connection lives on its own loop's thread from its first read on.
    const auto loop = socket.get_executor();
    if (shared.tls)
        asio::post(loop, [connection = std::make_shared<Connection<TlsStream>>(std::move(socket), address, shared,
                                                                               *shared.tls)] { connection->start(); });
    else
        asio::post(loop, [connection = std::make_shared<Connection<PlainStream>>(std::move(socket), address, shared)] {
            connection->start();
        });
}

HttpServer::HttpServer(ConnectionLimits limits, RequestHandler handler, ReplyObserver observer)
{
    const rlim_t descriptors = raiseDescriptorLimit();
    limits.maxConnections = std::min<std::size_t>(
        limits.maxConnections, descriptors > kSpareDescriptors ? descriptors - kSpareDescriptors : 1);
    impl_ = std::make_unique<Impl>(limits, std::move(handler), std::move(observer));
}

HttpServer::~HttpServer() = default;

std::string HttpServer::serveTls(const std::string &certificateFile, const std::string &keyFile)
{
    ssl::context context(ssl::context::tls_server);
    // TLS 1.2 and later only: every current client speaks them.
    context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3
                        | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    beast::error_code error;
    context.use_certificate_chain_file(certificateFile, error);
    if (error)
        return "cannot read the certificate " + certificateFile + ": " + error.message();
    // OpenSSL checks here too that the key belongs to the certificate.
    context.use_private_key_file(keyFile, ssl::context::pem, error);
    if (error)
        return "cannot use the key " + keyFile + ": " + error.message();
    impl_->shared.tls.emplace(std::move(context));
    return {};
}

int HttpServer::listen(const std::string &address, int port)
{
    beast::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), static_cast<unsigned short>(port));
    if (error)
        return 0;
    tcp::acceptor &acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    // A long queue: a class starting the program at once connects at once.
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    return error ? 0 : acceptor.local_endpoint().port();
}

void HttpServer::run()
{
    asio::signal_set stopSignals(*impl_->loops[0], SIGINT, SIGTERM);
    stopSignals.async_wait([this](beast::error_code, int) { impl_->stop(); });
    impl_->accept();
    std::vector<std::thread> threads;
    for (auto &loop : impl_->loops)
        threads.emplace_back([&loop] {
            // Runs while waiting for its first connection, too.
            const auto keepRunning = asio::make_work_guard(*loop);
            loop->run();
        });
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace tesmi::server
