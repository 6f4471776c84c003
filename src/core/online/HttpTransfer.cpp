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

bool HttpTransfer::get(const QByteArray &url, const QString &replyFile, Done done)
{
    return start(url, false, replyFile, {}, std::move(done));
}

bool HttpTransfer::get(const QByteArray &url, const QString &replyFile, Read read, Done done)
{
    return start(url, false, replyFile, std::move(read), std::move(done));
}

bool HttpTransfer::post(const QByteArray &url, Done done)
{
    return start(url, true, QString(), {}, std::move(done));
}

bool HttpTransfer::start(const QByteArray &url, bool post, const QString &replyFile, Read read, Done done)
{
    return job_.start([this, url, post, replyFile, read = std::move(read), done = std::move(done)] {
        QString error;
        try {
            const QByteArray reply = post ? client_.post(url) : client_.get(url);
            if (!replyFile.isEmpty())
                writeReplyFile(replyFile, reply);
            if (read)
                read(reply);
        } catch (const CurlError &failure) {
            error = QString::fromUtf8(failure.what());
        } catch (const ReplyError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        job_.finish([done, error] { done(error); });
    });
}

} // namespace tesmi
