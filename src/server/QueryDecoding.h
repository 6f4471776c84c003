#pragma once

#include <QMap>
#include <QString>

#include <stdexcept>
#include <string>

namespace tesmi::server {

// A request target that cannot be read; the text says why, for the client.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DecodedTarget {
    std::string path;
    QMap<QString, QString> values;

    // The value of a key; empty when the key is absent.
    QString value(const QString &key) const { return values.value(key); }
};

// Reads a request target as the program builds it: keys and values split at
// "&" and "=", "|amp;|" standing for "&", percent escapes (UTF-8 when they form
// it, as the Cyrillic letters do), and other non-ASCII bytes as single
// Windows-1251 characters, all of it possibly in one value. Throws BadRequest
// for a malformed escape or a repeated key.
DecodedTarget DecodeTarget(const std::string &target);

} // namespace tesmi::server
