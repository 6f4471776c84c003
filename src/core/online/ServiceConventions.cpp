#include "online/ServiceConventions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>

namespace tesmi {

namespace {

constexpr int kTokenRounds = 5;
constexpr qint64 kLastShownServerTime = 253402300799; // 9999-12-31 23:59:59 UTC

QByteArray toWindows1251(const QString &text)
{
    // Logins and digests are ASCII, which the code page leaves as it is; an
    // encoder costs a converter lookup, six of them per access value.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

bool isCyrillicLetter(char32_t c)
{
    return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё';
}

// Characters that would end the request line, cut the address short or be
// read as something else than themselves if they went out raw.
bool breaksQuery(char32_t c)
{
    return c == U'%' || c == U' ' || c == U'+' || c == U'#' || c == U'?' || c == U'|' || c < 0x20 || c == 0x7F;
}

void appendEscaped(QByteArray &out, const QByteArray &bytes)
{
    for (const char byte : bytes) {
        out += '%';
        out += QByteArray(1, byte).toHex().toUpper();
    }
}

} // namespace

QString LoginLookalikeKey(const QString &login)
{
    QString key;
    for (const QChar c : login.toLower()) {
        if (c == u'_')
            continue;
        key += c == u'i' || c == u'1' ? QChar(u'l') : c == u'0' ? QChar(u'o') : c;
    }
    return key;
}

bool IsValidLogin(const QString &login)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]{3,19}")));
    return pattern.match(login).hasMatch();
}

bool IsValidLoginKey(const QByteArray &key)
{
    return key.size() >= 32 && key.size() <= 128 && std::all_of(key.cbegin(), key.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

QString Md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(toWindows1251(text), QCryptographicHash::Md5).toHex().toUpper());
}

QString AccessToken(const QString &login)
{
    QString digest = login;
    for (int round = 0; round < kTokenRounds; ++round)
        digest = Md5Hex(digest);
    std::reverse(digest.begin(), digest.end());
    return Md5Hex(digest);
}

QByteArray EncodeQueryText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (c == U'&') {
            out += "|amp;|";
        } else if (breaksQuery(c) || isCyrillicLetter(c)) {
            appendEscaped(out, character.toUtf8());
        } else if (c < 0x80) {
            out += char(c);
        } else {
            QStringEncoder encoder("windows-1251");
            const QByteArray single = encoder.encode(character);
            if (encoder.hasError())
                appendEscaped(out, character.toUtf8());
            else
                out += single;
        }
    }
    return out;
}

QByteArray RawQueryValue(const QString &value)
{
    const QByteArray bytes = toWindows1251(value);
    // A login from an older file may hold a space or an "&": escaped, the
    // server reads the value whole and can say what is wrong with it, rather
    // than failing to read the request at all.
    QByteArray out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto c = char32_t(static_cast<unsigned char>(byte));
        if (breaksQuery(c) || c == U'&')
            appendEscaped(out, QByteArray(1, byte));
        else
            out += byte;
    }
    return out;
}

bool IsShownServerTime(qint64 seconds)
{
    return seconds >= 0 && seconds <= kLastShownServerTime;
}

QString ServerTimeText(qint64 seconds)
{
    if (!IsShownServerTime(seconds))
        return QString();
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    if (shown.time() == QTime(0, 0))
        return shown.toString(QStringLiteral("dd.MM.yyyy"));
    return shown.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
}

} // namespace tesmi
