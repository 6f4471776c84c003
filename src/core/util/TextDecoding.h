#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tesmi {

// The text of a file as people keep them: a byte-order mark names the encoding
// (UTF-8, UTF-16, UTF-32); without one, bytes that are valid UTF-8 are read as
// UTF-8 and anything else as Windows-1251. Every line break (CR LF, LF, a lone
// CR) comes back as LF.
// Nothing when the bytes break the encoding their mark names (a UTF-16 file
// with an unpaired surrogate): such a file is not text.
std::optional<QString> DecodeText(const QByteArray &bytes);
// The text with every CR LF and lone CR made an LF.
QString WithLineFeeds(QString text);

} // namespace tesmi
