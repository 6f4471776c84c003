/*
 * Turns the bytes of a file into text with LF line breaks. A byte-order mark picks the decoder,
 * and any decoding error or lone surrogate then rejects the file. Without a mark, strict UTF-8 is
 * tried first and Windows-1251 last, with no further check.
 */
#include "util/TextDecoding.h"

#include <QStringDecoder>

namespace tesmi {

namespace {

// Qt's UTF-16 decoder lets a lone half of a surrogate pair through.
bool hasUnpairedSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

std::optional<QString> decoded(const QByteArray &bytes)
{
    // Once a mark is found, the other encodings are never tried. A marked file that fails to
    // decode is not text at all.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        QString text = decoder.decode(bytes);
        if (decoder.hasError() || hasUnpairedSurrogate(text))
            return std::nullopt;
        return text;
    }
    // A Stateless decoder treats the whole array as one input, so hasError covers a sequence cut
    // off at the end.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("windows-1251").decode(bytes);
}

} // namespace

std::optional<QString> DecodeText(const QByteArray &bytes)
{
    std::optional<QString> text = decoded(bytes);
    // Only a text that decoded is normalised; nullopt passes through.
    if (text)
        *text = WithLineFeeds(*text);
    return text;
}

QString WithLineFeeds(QString text)
{
    // The CR LF pairs go first. Otherwise each pair would become two LFs, an empty line after
    // every line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace tesmi
