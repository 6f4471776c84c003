#pragma once

#include "online/BackgroundJob.h"
#include "online/HttpClient.h"
#include "online/ServiceAccess.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tesmi {

// One window's HTTP client for the user-interface thread: each request runs on
// a worker thread and its outcome comes back on the thread that asked, so no
// request freezes a window. One request at a time: a request made while another
// is under way is refused.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    explicit HttpTransfer(const HttpLimits &limits = {}, QObject *parent = nullptr);
    // Cancels a running request and waits for its thread; its outcome is dropped.
    ~HttpTransfer() override;

    // From a request until its outcome has been handed over.
    bool busy() const { return job_.busy(); }

    // Sent with the requests from the next one on (see HttpClient); only
    // while not busy.
    void setLoginKey(const QByteArray &key) { client_.setLoginKey(key); }

    // `error` is empty on success; the RefusalMessage when the server refused
    // the request (kLoginTakenMessage for the login's key).
    using Done = std::function<void(const QString &error)>;
    // GET the target (path and query) from the server. With a reply file (a full path, see ReplyFilePath) the reply
    // is written there, as received, before `done` runs (the services'
    // FetchToFile); a failed request writes nothing. False, and nothing is
    // sent, while busy.
    bool get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Done done);
    // Reads the reply on the request's own thread, after its file is written,
    // so that no window waits while a large one is parsed; a ReplyError thrown
    // there fails the request.
    using Read = std::function<void(const QByteArray &reply)>;
    bool get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Read read, Done done);
    // POST with an empty form body; the reply is not kept.
    bool post(const ServerAddress &server, const QByteArray &target, Done done);
    // PUT the file; the reply is not kept.
    bool put(const ServerAddress &server, const QByteArray &target, const QByteArray &data,
             const QByteArray &contentType, Done done);

    // The HTTP status the last failed request was refused with; 0 when it got none.
    int failedStatus() const { return failedStatus_; }

signals:
    // A request was not sent because its HTTPS server is not trusted: why, in
    // the user's words. Comes just before the request's `done`.
    void untrusted(const QString &why);

private:
    using Send = std::function<QByteArray(HttpClient &client, const QByteArray &url, const QString &caFile)>;
    bool start(const ServerAddress &server, const QByteArray &target, Send send, const QString &replyFile, Read read,
               Done done);

    HttpClient client_;
    int failedStatus_ = 0;    // written by the request's thread before its outcome is handed over
    BackgroundJob job_{this}; // after the client: its thread ends before the client goes
};

} // namespace tesmi
