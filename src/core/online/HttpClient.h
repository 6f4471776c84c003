#pragma once

#include "online/CurlError.h"

#include <QByteArray>

#include <atomic>

typedef void CURL;

namespace tesmi {

// Silence after which a request is abandoned as a failed one.
inline constexpr int kHttpIdleSeconds = 15;

// Blocking HTTP requests of one client (each window that goes online has its
// own). Redirects are followed; cookies that servers set are kept in memory for
// the client's life and sent back, never saved. Works on whatever thread calls
// it, one request at a time; touches neither windows nor the database. libcurl
// is loaded with the first request.
class HttpClient {
public:
    explicit HttpClient(int idleSeconds = kHttpIdleSeconds) : idleSeconds_(idleSeconds) {}
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The reply's body. The URL goes out byte for byte as built. Throws
    // CurlError when no connection is made, the server answers with an error
    // status, nothing arrives for the idle time, or the request is cancelled.
    QByteArray get(const QByteArray &url);
    // The same with an empty form body.
    QByteArray post(const QByteArray &url);

    // Makes a running request fail soon, and every later one; callable from any thread.
    void cancel() { cancelled_ = true; }

private:
    QByteArray request(QByteArray url, bool post);
    long performOnce(const QByteArray &url, bool post, QByteArray &body);

    int idleSeconds_;
    CURL *curl_ = nullptr;
    char errorText_[256] = {};
    std::atomic<bool> cancelled_{false};
};

} // namespace tesmi
