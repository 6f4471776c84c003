#pragma once

#include "online/CurlError.h"

#include <QByteArray>

#include <atomic>

typedef void CURL;

namespace tesmi {

// What a request may cost before it is abandoned as a failed one.
struct HttpLimits {
    // Silence, or a trickle slower than `slowestBytesPerSecond`, for this long.
    int idleSeconds = 15;
    long slowestBytesPerSecond = 256;
    // The whole request, however its bytes arrive.
    int deadlineSeconds = 30;
    // The reply's size: the reading stops there.
    qsizetype maxReplyBytes = 16 * 1024 * 1024;
};

// Blocking HTTP requests of one client (each window that goes online has its
// own). Redirects are followed; cookies that servers set are kept in memory for
// the client's life and sent back, never saved. Works on whatever thread calls
// it, one request at a time; touches neither windows nor the database. libcurl
// is loaded with the first request.
class HttpClient {
public:
    explicit HttpClient(const HttpLimits &limits = {}) : limits_(limits) {}
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The reply's body. The URL goes out byte for byte as built. Throws
    // CurlError when no connection is made, the server answers with an error
    // status, a limit is passed, or the request is cancelled.
    QByteArray get(const QByteArray &url);
    // The same with an empty form body.
    QByteArray post(const QByteArray &url);

    // Makes a running request fail soon, and every later one; callable from any thread.
    void cancel() { cancelled_ = true; }

private:
    QByteArray request(QByteArray url, bool post);
    long performOnce(const QByteArray &url, bool post, QByteArray &body);

    HttpLimits limits_;
    CURL *curl_ = nullptr;
    char errorText_[256] = {};
    std::atomic<bool> cancelled_{false};
};

} // namespace tesmi
