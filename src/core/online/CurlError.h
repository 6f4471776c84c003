#pragma once

#include <stdexcept>

namespace tesmi {

// A failed FTP or HTTP operation; the text says why (mostly libcurl's words).
class CurlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tesmi
