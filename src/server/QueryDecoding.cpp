/*
 * Splits a request target into its path and a map of query keys to values. DecodeTarget cuts the
 * query at "&" and "=" and hands each piece to decodedValue, which works in two passes. valueBytes
 * first turns "|amp;|" and percent escapes into raw bytes. The byte loop then takes ASCII as it
 * is, each well-formed UTF-8 sequence as one character, and any other byte through the
 * Windows-1251 table. Failures surface only as BadRequest.
 */
#include "QueryDecoding.h"

#include <QStringDecoder>

#include <array>

namespace tesmi::server {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value's bytes: "|amp;|" stands for "&", "%" and two hexadecimal digits
// for one byte.
std::string valueBytes(const std::string &text)
{
    static const std::string ampersand = "|amp;|";
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // This is checked before the percent test, so one value can mix both forms. compare stops
        // at the end of the text, so a shorter tail never matches.
        if (text.compare(i, ampersand.size(), ampersand) == 0) {
            bytes += '&';
            i += ampersand.size() - 1;
            continue;
        }
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Two hexadecimal digits must follow the "%": "%4" at the end or "%4G" throws, while "%41"
        // gives the single byte 0x41.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            throw BadRequest("malformed percent escape");
        bytes += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return bytes;
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
int utf8SequenceLength(const std::string &bytes, size_t at)
{
    // A byte past the end reads as 0, which fails every continuation check, so a truncated
    // sequence gives 0.
    const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned lead = byte(at);
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF start no sequence, so decodedValue reads such bytes
    // through the Windows-1251 table.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

QChar windows1251(unsigned char byte)
{
    // The table is built once, on first use, from Qt's decoder; a byte it decodes to nothing
    // becomes the replacement character. Only bytes of 0x80 and above reach here, so the index
    // stays within 0 to 127.
    static const std::array<QChar, 128> upperHalf = [] {
        std::array<QChar, 128> table;
        QStringDecoder decoder("windows-1251");
        for (int i = 0; i < 128; ++i) {
            const char single = char(0x80 + i);
            const QString decoded = decoder.decode(QByteArrayView(&single, 1));
            table[i] = decoded.isEmpty() ? QChar::ReplacementCharacter : decoded.front();
        }
        return table;
    }();
    return upperHalf[byte - 0x80];
}

QString decodedValue(const std::string &text)
{
    const std::string bytes = valueBytes(text);
    QString value;
    value.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            value += QLatin1Char(char(byte));
            ++i;
        } else if (const int length = utf8SequenceLength(bytes, i)) {
            value += QString::fromUtf8(bytes.data() + i, length);
            i += size_t(length);
        } else {
            value += windows1251(byte);
            ++i;
        }
    }
    return value;
}

} // namespace

DecodedTarget DecodeTarget(const std::string &target)
{
    DecodedTarget decoded;
    const size_t question = target.find('?');
    decoded.path = target.substr(0, question);
    if (question == std::string::npos)
        return decoded;
    const std::string query = target.substr(question + 1);
    // The "<=" lets the piece after the last "&" be read. Empty pieces, from "&&", a leading or
    // trailing "&", or a bare "?", are skipped.
    for (size_t start = 0; start <= query.size();) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        const size_t equals = pair.find('=');
        // Splitting comes before decoding, so an "&" written as "%26" or "|amp;|" stays inside its
        // value. A key without "=" maps to a null QString, which value() cannot tell apart from an
        // absent key.
        const QString key = decodedValue(pair.substr(0, equals));
        // Keys are compared after decoding, so "a" and "%61" count as the same key and throw.
        if (decoded.values.contains(key))
            throw BadRequest("the key \"" + key.toStdString() + "\" appears twice");
        decoded.values.insert(key, equals == std::string::npos ? QString() : decodedValue(pair.substr(equals + 1)));
    }
    return decoded;
}

} // namespace tesmi::server
