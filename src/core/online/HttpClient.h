#pragma once

#include "online/CurlError.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

typedef void CURL;

namespace tesmi {

// Why an HTTPS server is not trusted, as the user is told: the first takes the
// server's host and one of the reasons.
inline const QString kUntrustedServerMessage =
    QStringLiteral("Защищенное соединение с сервером %1 не установлено, и запрос не отправлен: %2");
inline const QString kUnknownAuthorityReason =
    QStringLiteral("его сертификат выдан неизвестным центром сертификации. Если у вашей группы свой центр, укажите "
                   "его файл в servers.ini (cafile=).");
inline const QString kWrongHostReason = QStringLiteral("его сертификат выдан для сервера с другим именем.");
inline const QString kExpiredReason = QStringLiteral("срок действия его сертификата истек.");
inline const QString kNotYetValidReason =
    QStringLiteral("срок действия его сертификата еще не начался. Проверьте часы компьютера.");
inline const QString kUnverifiedReason = QStringLiteral("его сертификат не прошел проверку.");
inline const QString kUnreadableAuthorityMessage =
    QStringLiteral("Не удалось прочитать файл центра сертификации %1 (cafile= в servers.ini), и запрос не отправлен.");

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

// Blocking HTTP and HTTPS requests of one client (each window that goes online
// has its own). Redirects are followed, from HTTPS only to HTTPS; cookies that
// servers set are kept in memory for the client's life and sent back, never
// saved. The connection is kept alive between requests. Works on whatever
// thread calls it, one request at a time; touches neither windows nor the
// database. libcurl is loaded with the first request.
//
// An HTTPS server's certificate must verify against the system's trusted
// authorities, or against those of `caFile` (PEM) where one is given, and
// name the server's host; otherwise the request is not sent and
// UntrustedServerError says why.
class HttpClient {
public:
    explicit HttpClient(const HttpLimits &limits = {}) : limits_(limits) {}
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The reply's body. The URL goes out byte for byte as built. Throws
    // CurlError when no connection is made, the server answers with an error
    // status, a limit is passed, or the request is cancelled.
    QByteArray get(const QByteArray &url, const QString &caFile = QString());
    // The same with an empty form body.
    QByteArray post(const QByteArray &url, const QString &caFile = QString());
    // The same with a file as a PUT's body.
    QByteArray put(const QByteArray &url, const QByteArray &data, const QByteArray &contentType,
                   const QString &caFile = QString());

    // Sends the login key in its header with every later request, to the
    // request's own server only (not to where it redirects elsewhere); an
    // empty key sends none. Set between requests, never during one.
    void setLoginKey(const QByteArray &key) { loginKey_ = key; }

    // Makes a running request fail soon, and every later one; callable from any thread.
    void cancel() { cancelled_ = true; }

private:
    // What a POST or a PUT sends.
    struct Upload {
        bool put = false;
        QByteArray data;
        QByteArray contentType;
    };
    // One request's way: its body and whether it carries the key.
    struct Sending {
        std::optional<Upload> upload;
        bool withKey = true;
    };

    QByteArray request(QByteArray url, std::optional<Upload> upload, const QString &caFile);
    void startSession(const QByteArray &caFile);
    long performOnce(const QByteArray &url, const Sending &sending, QByteArray &body);
    [[noreturn]] void fail(int code, const QByteArray &url, const QByteArray &caFile);

    HttpLimits limits_;
    QByteArray loginKey_;
    CURL *curl_ = nullptr;
    QByteArray sessionCaFile_; // the authorities' file the handle was started with
    char errorText_[256] = {};
    std::atomic<bool> cancelled_{false};
};

} // namespace tesmi
