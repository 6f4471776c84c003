#include "online/HttpClient.h"

#include "online/Libcurl.h"
#include "online/ServiceConventions.h"

#include <QUrl>

#include <openssl/x509_vfy.h>

#include <cstring>
#include <memory>

namespace tesmi {

namespace {

constexpr int kMaxRedirects = 10;
// A refusal's reason is one short line; more is not read as one.
constexpr qsizetype kMaxReasonBytes = 512;

const char kAcceptHeader[] = "Accept: text/html, */*";
const char kUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

struct ReplyBuffer {
    QByteArray &body;
    qsizetype limit;
};

size_t appendReply(char *data, size_t size, size_t count, void *buffer)
{
    auto *reply = static_cast<ReplyBuffer *>(buffer);
    if (reply->body.size() + qsizetype(size * count) > reply->limit)
        return 0; // fails the transfer: no honest reply is that large
    reply->body.append(data, qsizetype(size * count));
    return size * count;
}

// The request line carries the target exactly as built, whatever bytes it holds
// (curl would drop a "#" and what follows and tidy up the path); the address
// curl is given names only the server and the path, which its cookie matching
// needs.
struct SplitUrl {
    QByteArray address;
    QByteArray target;
};

// "scheme://host:port" of a URL: the key goes to no other server than the one asked.
QByteArray origin(const QByteArray &url)
{
    const qsizetype scheme = url.indexOf("://");
    const qsizetype slash = url.indexOf('/', scheme < 0 ? 0 : scheme + 3);
    return slash < 0 ? url : url.left(slash);
}

SplitUrl splitUrl(const QByteArray &url)
{
    const QByteArray server = origin(url);
    if (server.size() == url.size())
        return {url + '/', "/"};
    const QByteArray target = url.mid(server.size());
    const qsizetype query = target.indexOf('?');
    return {server + (query < 0 ? target : target.left(query)), target};
}

// The user's words for a certificate that did not verify, from OpenSSL's
// verdict and curl's text: curl checks the host name itself once OpenSSL has
// found the chain good, and says so only in words ("… subject name …").
QString untrustedReason(long verdict, const char *curlText)
{
    if (std::strstr(curlText, "subject name"))
        return kWrongHostReason;
    switch (verdict) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return kWrongHostReason;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return kUnknownAuthorityReason;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return kExpiredReason;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return kNotYetValidReason;
    default:
        return kUnverifiedReason;
    }
}

bool isHttps(const QByteArray &url)
{
    return url.toLower().startsWith("https:");
}

struct HeaderList {
    curl_slist *list = nullptr;
    ~HeaderList()
    {
        if (list)
            libcurl().slist_free_all(list);
    }
};

} // namespace

HttpClient::~HttpClient()
{
    if (curl_)
        libcurl().easy_cleanup(curl_);
}

QByteArray HttpClient::get(const QByteArray &url, const QString &caFile)
{
    return request(url, std::nullopt, caFile);
}

QByteArray HttpClient::post(const QByteArray &url, const QString &caFile)
{
    return request(url, Upload{}, caFile);
}

QByteArray HttpClient::put(const QByteArray &url, const QByteArray &data, const QByteArray &contentType,
                           const QString &caFile)
{
    return request(url, Upload{true, data, contentType}, caFile);
}

QByteArray HttpClient::request(QByteArray url, std::optional<Upload> upload, const QString &caFile)
{
    const Libcurl &curl = libcurl();
    const QByteArray authority = caFile.toLocal8Bit();
    if (!curl_ || authority != sessionCaFile_)
        startSession(authority);
    const bool secure = isHttps(url);
    const QByteArray asked = origin(url);
    for (int redirects = 0;; ++redirects) {
        QByteArray body;
        const long status = performOnce(url, {upload, origin(url) == asked}, body);
        char *location = nullptr;
        curl.easy_getinfo(curl_, CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status < 400 && location) {
            if (redirects == kMaxRedirects)
                throw CurlError("too many redirects");
            // Once on HTTPS, a redirect cannot lead back to plain HTTP.
            if (secure && !isHttps(location))
                throw CurlError("a redirect from HTTPS to plain HTTP refused");
            url = location;
            // As browsers do, a POST or PUT answered with 301, 302 or 303 goes on as a GET.
            if (status != 307 && status != 308)
                upload.reset();
            continue;
        }
        if (status >= 400)
            throw CurlError("the server answered with status " + std::to_string(status), int(status),
                            body.left(kMaxReasonBytes).toStdString());
        return body;
    }
}

// What stays the same for every request of the client is set once: the handle
// is never reset, because a reset drops the cookie engine and leaks the name it
// was turned on with. Another authority's file starts a session of its own, as
// the default authorities cannot be put back on a handle.
void HttpClient::startSession(const QByteArray &caFile)
{
    const Libcurl &curl = libcurl();
    if (curl_)
        curl.easy_cleanup(curl_);
    curl_ = curl.easy_init();
    if (!curl_)
        throw CurlError("cannot start an HTTP session");
    sessionCaFile_ = caFile;
    if (!caFile.isEmpty())
        curl.easy_setopt(curl_, CURLOPT_CAINFO, caFile.constData());
    // An empty name turns the cookie engine on without reading any file; the
    // cookies stay with the handle until it is cleaned up.
    curl.easy_setopt(curl_, CURLOPT_COOKIEFILE, "");
    curl.easy_setopt(curl_, CURLOPT_USERAGENT, kUserAgent);
    curl.easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &appendReply);
    curl.easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
    curl.easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(limits_.idleSeconds));
    curl.easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, limits_.slowestBytesPerSecond);
    curl.easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(limits_.idleSeconds));
    curl.easy_setopt(curl_, CURLOPT_TIMEOUT, long(limits_.deadlineSeconds));
    curl.easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    curl.easy_setopt(curl_, CURLOPT_XFERINFODATA, &cancelled_);
}

// Everything a request may change is set for every request, as the handle
// keeps what the one before set.
long HttpClient::performOnce(const QByteArray &url, const Sending &sending, QByteArray &body)
{
    const Libcurl &curl = libcurl();
    const SplitUrl split = splitUrl(url);
    const std::optional<Upload> &upload = sending.upload;
    HeaderList headers;
    headers.list = curl.slist_append(nullptr, kAcceptHeader);
    const QByteArray keyHeader = QByteArray(kLoginKeyHeader) + ": " + loginKey_;
    if (sending.withKey && !loginKey_.isEmpty())
        headers.list = curl.slist_append(headers.list, keyHeader.constData());
    const QByteArray contentType = "Content-Type: " + (upload ? upload->contentType : QByteArray());
    const bool put = upload && upload->put;
    if (put)
        headers.list = curl.slist_append(headers.list, contentType.constData());
    curl.easy_setopt(curl_, CURLOPT_URL, split.address.constData());
    curl.easy_setopt(curl_, CURLOPT_REQUEST_TARGET, split.target.constData());
    curl.easy_setopt(curl_, CURLOPT_HTTPHEADER, headers.list);
    if (upload) {
        curl.easy_setopt(curl_, CURLOPT_POSTFIELDS, upload->data.constData());
        curl.easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, long(upload->data.size()));
    } else {
        curl.easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    }
    curl.easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, put ? "PUT" : nullptr);
    ReplyBuffer reply{body, limits_.maxReplyBytes};
    curl.easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
    errorText_[0] = '\0';
    const CURLcode code = curl.easy_perform(curl_);
    if (code != CURLE_OK)
        fail(code, url, sessionCaFile_);
    long status = 0;
    curl.easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void HttpClient::fail(int code, const QByteArray &url, const QByteArray &caFile)
{
    const Libcurl &curl = libcurl();
    if (code == CURLE_SSL_CACERT_BADFILE)
        throw UntrustedServerError(kUnreadableAuthorityMessage.arg(QString::fromLocal8Bit(caFile)).toStdString());
    if (code == CURLE_PEER_FAILED_VERIFICATION) {
        long verdict = X509_V_OK;
        curl.easy_getinfo(curl_, CURLINFO_SSL_VERIFYRESULT, &verdict);
        const QString host = QUrl::fromEncoded(url).host();
        throw UntrustedServerError(
            kUntrustedServerMessage.arg(host, untrustedReason(verdict, errorText_)).toStdString());
    }
    throw CurlError(errorText_[0] ? errorText_ : curl.easy_strerror(CURLcode(code)));
}

} // namespace tesmi
