#include "online/HttpTransfer.h"

#include "online/ReplyReader.h"

#include <QSaveFile>

namespace tesmi {

namespace {

void writeReplyFile(const QString &path, const QByteArray &reply)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply) != reply.size() || !file.commit())
        throw CurlError("cannot write " + path.toStdString());
}

} // namespace

HttpTransfer::HttpTransfer(const HttpLimits &limits, QObject *parent) : QObject(parent), client_(limits) {}

HttpTransfer::~HttpTransfer()
{
    client_.cancel();
}

bool HttpTransfer::get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Done done)
{
    return start(server, target, false, replyFile, {}, std::move(done));
}

bool HttpTransfer::get(const ServerAddress &server, const QByteArray &target, const QString &replyFile, Read read,
                       Done done)
{
    return start(server, target, false, replyFile, std::move(read), std::move(done));
}

bool HttpTransfer::post(const ServerAddress &server, const QByteArray &target, Done done)
{
    return start(server, target, true, QString(), {}, std::move(done));
}

bool HttpTransfer::start(const ServerAddress &server, const QByteArray &target, bool post, const QString &replyFile,
                         Read read, Done done)
{
    const QByteArray url = server.url(target);
    return job_.start(
        [this, url, caFile = server.caFile, post, replyFile, read = std::move(read), done = std::move(done)] {
            QString error;
            bool untrusted = false;
            try {
                const QByteArray reply = post ? client_.post(url, caFile) : client_.get(url, caFile);
                if (!replyFile.isEmpty())
                    writeReplyFile(replyFile, reply);
                if (read)
                    read(reply);
            } catch (const UntrustedServerError &failure) {
                error = QString::fromUtf8(failure.what());
                untrusted = true;
            } catch (const CurlError &failure) {
                error = QString::fromUtf8(failure.what());
            } catch (const ReplyError &failure) {
                error = QString::fromUtf8(failure.what());
            }
            job_.finish([this, done, error, untrusted] {
                if (untrusted)
                    emit this->untrusted(error);
                done(error);
            });
        });
}

} // namespace tesmi
