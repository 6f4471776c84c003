#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace tesmi {

// A failed FTP or HTTP operation; the text says why (mostly libcurl's words).
class CurlError : public std::runtime_error {
public:
    // `status`: the HTTP status a server refused the request with, if any;
    // `reason`: the reply's body that came with it.
    explicit CurlError(const std::string &what, int status = 0, std::string reason = {})
        : std::runtime_error(what), status(status), reason(std::move(reason))
    {
    }
    int status;
    std::string reason;
};

// An HTTPS server whose certificate did not verify, or whose authority could
// not be read: nothing was sent to it. The text says why, in the user's words.
class UntrustedServerError : public CurlError {
public:
    using CurlError::CurlError;
};

} // namespace tesmi
