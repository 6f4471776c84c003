/*
 * Runs each blocking FtpClient call as a BackgroundJob task so the asking thread is not held up.
 * Each task turns a thrown CurlError into its message text and passes a lambda to job_.finish that
 * emits the matching result signal. Download progress is reposted from the worker to this object's
 * thread as queued calls. The destructor cancels the client before the members are destroyed.
 */
#include "online/FtpTransfer.h"

namespace tesmi {

FtpTransfer::FtpTransfer(FtpAccount account, int idleSeconds, QObject *parent)
    : QObject(parent), client_(std::make_unique<FtpClient>(std::move(account), idleSeconds))
{
}

FtpTransfer::~FtpTransfer()
{
    // Cancel first so a blocked transfer ends; job_, declared after client_, is destroyed first
    // and waits for its thread while the client still exists.
    client_->cancel();
}

void FtpTransfer::startListing()
{
    job_.start([this] {
        QList<RemoteFileInfo> files;
        QString error;
        try {
            files = client_->listFiles();
        } catch (const CurlError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        // files and error are copied into the lambda, so the emit does not refer to this task's
        // locals.
        job_.finish([this, files, error] { emit listed(files, error); });
    });
}

void FtpTransfer::startDownload(const QString &name, const QString &target)
{
    job_.start([this, name, target] {
        QString error;
        try {
            client_->download(name, target, [this](qint64 received, qint64 total) {
                // The callback runs on the worker thread; the queued invocation makes progress be
                // emitted on this object's thread.
                QMetaObject::invokeMethod(
                    this, [this, received, total] { emit progress(received, total); }, Qt::QueuedConnection);
            });
        } catch (const CurlError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        job_.finish([this, error] { emit downloaded(error); });
    });
}

void FtpTransfer::startUpload(const QString &source, const QString &name)
{
    job_.start([this, source, name] {
        QString error;
        try {
            client_->upload(source, name);
        } catch (const CurlError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        job_.finish([this, error] { emit uploaded(error); });
    });
}

} // namespace tesmi
