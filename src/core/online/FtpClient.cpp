/*
 * Runs blocking FTP operations through one libcurl handle that every call reuses. Each operation
 * calls prepare, which resets the handle and sets the address, login, silence limits and the
 * cancellation check, then adds its own options and calls perform, which turns a curl failure into
 * a CurlError. The cancelled_ flag reaches curl through the progress callbacks, so a cancel from
 * another thread ends the transfer. download asks the size first, so progress has a total even
 * when the transfer announces none.
 */
#include "online/FtpClient.h"

#include "online/Libcurl.h"

#include <QFile>
#include <QUrl>

namespace tesmi {

namespace {

size_t appendToBuffer(char *data, size_t size, size_t count, void *buffer)
{
    // Returning fewer bytes than curl handed over would make curl fail the transfer; here all of
    // them are taken.
    static_cast<QByteArray *>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// curl hands a body-less request's header lines to the write function.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

size_t readFromFile(char *data, size_t size, size_t count, void *file)
{
    const qint64 read = static_cast<QFile *>(file)->read(data, qint64(size * count));
    // On a read error the upload aborts with a failure instead of sending a short file; 0 at the
    // end of the file ends the upload.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    // A short write, or -1 converted to size_t, differs from size * count, and curl then aborts
    // the download with a write error.
    return size_t(static_cast<QFile *>(file)->write(data, qint64(size * count)));
}

struct DownloadState {
    const FtpClient::Progress *progress;
    qint64 fallbackTotal;
    // Starts at -1 so that the first callback is reported even with 0 bytes received.
    qint64 reported = -1;
    const std::atomic<bool> *cancelled;
};

int reportProgress(void *state, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto *download = static_cast<DownloadState *>(state);
    // A nonzero return aborts the transfer, and perform then throws.
    if (*download->cancelled)
        return 1;
    // curl calls this often with unchanged counts; only a change is passed on. For example, calls
    // with 0, 0, 512, 512 report 0 and 512.
    if (received != download->reported) {
        download->reported = received;
        (*download->progress)(received, total > 0 ? total : download->fallbackTotal);
    }
    return 0;
}

// "type=file;size=1234;modify=20240101120000; name" (RFC 3659).
bool parseListingLine(const QByteArray &line, RemoteFileInfo &file)
{
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return false;
    bool isFile = false;
    // Facts are compared in lower case, but the size digits come from the original fact.
    // "type=file;size=1234" gives a file of 1234 bytes; a "type=dir" line is rejected.
    for (const QByteArray &fact : line.left(space).split(';')) {
        const QByteArray lower = fact.toLower();
        if (lower == "type=file")
            isFile = true;
        else if (lower.startsWith("size="))
            file.size = fact.mid(5).toLongLong();
    }
    // Everything after the first space, so a name may hold spaces.
    file.name = QString::fromUtf8(line.mid(space + 1));
    return isFile && !file.name.isEmpty();
}

} // namespace

FtpClient::FtpClient(FtpAccount account, int idleSeconds) : account_(std::move(account)), idleSeconds_(idleSeconds)
{
    curl_ = libcurl().easy_init();
    if (!curl_)
        throw CurlError("cannot start an FTP session");
}

FtpClient::~FtpClient()
{
    libcurl().easy_cleanup(curl_);
}

void FtpClient::prepare(const QString &name)
{
    const Libcurl &curl = libcurl();
    // Clears the options the previous operation set, such as NOBODY or UPLOAD, so that each
    // operation starts from curl's defaults.
    curl.easy_reset(curl_);
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(account_.host);
    url.setPort(account_.port);
    // The name as it is: a "%" in it is a character of the name, not an escape.
    url.setPath(u'/' + name, QUrl::DecodedMode);
    // curl copies string options, so the temporary encoded strings may end here.
    curl.easy_setopt(curl_, CURLOPT_URL, url.toEncoded().constData());
    curl.easy_setopt(curl_, CURLOPT_USERNAME, account_.user.toUtf8().constData());
    curl.easy_setopt(curl_, CURLOPT_PASSWORD, account_.password.toUtf8().constData());
    curl.easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
    curl.easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // Passive mode (curl's default; no PORT address is ever given) and a limit
    // on silence: a connection, a reply or a transfer that stalls is abandoned.
    curl.easy_setopt(curl_, CURLOPT_FTPPORT, nullptr);
    curl.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(idleSeconds_));
    curl.easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(idleSeconds_));
    // Less than one byte a second for idleSeconds_ seconds aborts the operation.
    curl.easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(idleSeconds_));
    curl.easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    curl.easy_setopt(curl_, CURLOPT_XFERINFODATA, &cancelled_);
}

void FtpClient::perform()
{
    // Cleared so that an earlier failure's message is never reported for this one.
    errorText_[0] = '\0';
    const CURLcode code = libcurl().easy_perform(curl_);
    if (code != CURLE_OK)
        throw CurlError(errorText_[0] ? errorText_ : libcurl().easy_strerror(code));
}

QList<RemoteFileInfo> FtpClient::listFiles()
{
    prepare(QString());
    QByteArray listing;
    libcurl().easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "MLSD");
    libcurl().easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &appendToBuffer);
    libcurl().easy_setopt(curl_, CURLOPT_WRITEDATA, &listing);
    perform();
    QList<RemoteFileInfo> files;
    for (QByteArray line : listing.split('\n')) {
        RemoteFileInfo file;
        // Lines end in CRLF; splitting on '\n' leaves the '\r'.
        if (parseListingLine(line.endsWith('\r') ? line.chopped(1) : line, file))
            files << file;
    }
    return files;
}

qint64 FtpClient::fileSize(const QString &name)
{
    prepare(name);
    // Only the size is asked for; no data is transferred.
    libcurl().easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    libcurl().easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &discard);
    perform();
    curl_off_t size = -1;
    libcurl().easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    // -1 when the server gave no size.
    return qint64(size);
}

void FtpClient::download(const QString &name, const QString &target, const Progress &progress)
{
    // Asked before the target is opened, so a failed size query leaves an existing target
    // untouched.
    const qint64 size = fileSize(name);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CurlError(("cannot write " + target).toStdString());
    // Lives on this frame for the whole of perform, which is the only time curl uses it.
    DownloadState state{&progress, size, -1, &cancelled_};
    prepare(name);
    libcurl().easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &writeToFile);
    libcurl().easy_setopt(curl_, CURLOPT_WRITEDATA, &file);
    libcurl().easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &reportProgress);
    libcurl().easy_setopt(curl_, CURLOPT_XFERINFODATA, &state);
    try {
        perform();
    } catch (const CurlError &) {
        file.remove();
        throw;
    }
}

void FtpClient::upload(const QString &source, const QString &name)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw CurlError(("cannot read " + source).toStdString());
    prepare(name);
    libcurl().easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    libcurl().easy_setopt(curl_, CURLOPT_READFUNCTION, &readFromFile);
    libcurl().easy_setopt(curl_, CURLOPT_READDATA, &file);
    libcurl().easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    perform();
}

} // namespace tesmi
