#pragma once

#include <QByteArray>

#include <string>

namespace tesmi::server {

// One request as the server answers it.
struct HttpRequest {
    std::string method;
    std::string target;   // path and raw query, exactly as sent
    std::string loginKey; // the login key header's value, empty when none was sent
    QByteArray body;
};

struct HttpReply {
    int status = 200;
    QByteArray body;
    std::string contentType = "text/xml; charset=utf-8";
};

// A refusal's one-line reason, as plain text.
inline HttpReply PlainReply(int status, const std::string &text)
{
    return {status, QByteArray::fromStdString(text + '\n'), "text/plain; charset=utf-8"};
}

} // namespace tesmi::server
