#pragma once

#include <stdexcept>

namespace tesmi {

// A failed FTP or HTTP operation; the text says why (mostly libcurl's words).
class CurlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An HTTPS server whose certificate did not verify, or whose authority could
// not be read: nothing was sent to it. The text says why, in the user's words.
class UntrustedServerError : public CurlError {
public:
    using CurlError::CurlError;
};

} // namespace tesmi
