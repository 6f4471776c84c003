/*
 * Hands requests from the UI thread to the blocking HttpClient. The public get, post and put
 * differ only in a Send lambda that picks the client call; start builds the URL and runs that
 * lambda as a BackgroundJob task. On the worker thread the reply may be written to a file and then
 * passed to Read. Failures become message text, and an untrusted server also raises the untrusted
 * signal just before done. failedStatus_ is reset and set by the task.
 */
#include "online/HttpTransfer.h"

#include "online/ReplyReader.h"
#include "online/ServerRefusal.h"

#include <QSaveFile>

namespace tesmi {

namespace {

void writeReplyFile(const QString &path, const QByteArray &reply)
{
    // QSaveFile replaces the target only on commit, so a short or failed write leaves any earlier
    // file untouched.
    QSaveFile file(path);
    // Thrown as a CurlError so start reports it like any failed request.
    if (!file.open(QIODevice::WriteOnly) || file.write(reply) != reply.size() || !file.commit())
        throw CurlError("cannot write " + path.toStdString());
}

} // namespace

HttpTransfer::HttpTransfer(const HttpLimits &limits, QObject *parent) : QObject(parent), client_(limits) {}

HttpTransfer::~HttpTransfer()
{
    // Lets a running request end so job_, destroyed before client_, can finish waiting for its
    // thread.
    client_.cancel();
}

bool HttpTransfer::get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Done done)
{
    // An empty Read: the reply is only written, never parsed.
    return get(server, target, replyFile, {}, std::move(done));
}

bool HttpTransfer::get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Read read,
                       Done done)
{
    const auto send = [](HttpClient &client, const QByteArray &url, const QString &caFile) {
        return client.get(url, caFile);
    };
    return start(server, target, send, replyFile, std::move(read), std::move(done));
}

bool HttpTransfer::post(const ServerAddress &server, const QByteArray &target, Done done)
{
    const auto send = [](HttpClient &client, const QByteArray &url, const QString &caFile) {
        return client.post(url, caFile);
    };
    return start(server, target, send, QString(), {}, std::move(done));
}

bool HttpTransfer::put(const ServerAddress &server, const QByteArray &target, const QByteArray &data,
                       const QByteArray &contentType, Done done)
{
    // data and contentType are copied in because the lambda runs later on the worker thread.
    const auto send = [data, contentType](HttpClient &client, const QByteArray &url, const QString &caFile) {
        return client.put(url, data, contentType, caFile);
    };
    return start(server, target, send, QString(), {}, std::move(done));
}

bool HttpTransfer::start(const ServerAddress &server, const QByteArray &target, Send send, const QString &replyFile,
                         Read read, Done done)
{
    const QByteArray url = server.url(target);
    return job_.start([this, url, caFile = server.caFile, send = std::move(send), replyFile, read = std::move(read),
                       done = std::move(done)] {
        QString error;
        bool untrusted = false;
        // Cleared on every request so a success leaves failedStatus() at 0.
        failedStatus_ = 0;
        try {
            const QByteArray reply = send(client_, url, caFile);
            if (!replyFile.isEmpty())
                writeReplyFile(replyFile, reply);
            if (read)
                read(reply);
        } catch (const UntrustedServerError &failure) {
            error = QString::fromUtf8(failure.what());
            // Flags the error for the untrusted signal; its message already is the user's text.
            untrusted = true;
        } catch (const CurlError &failure) {
            failedStatus_ = failure.status;
            // RefusalMessage turns the status and reason into the user's text, or gives nothing;
            // then curl's text stays, e.g. "the server answered with status 404".
            error = RefusalMessage(failure.status, QByteArray::fromStdString(failure.reason));
            if (error.isEmpty())
                error = QString::fromUtf8(failure.what());
        } catch (const ReplyError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        job_.finish([this, done, error, untrusted] {
            // this-> names the signal, since the captured bool of the same name hides it.
            if (untrusted)
                emit this->untrusted(error);
            done(error);
        });
    });
}

} // namespace tesmi
