#pragma once

#include <QByteArray>
#include <QString>

// What every exchange with the service and chat servers has in common: the
// login's form, the access token and the query encoding. Shared by the program
// and tesmi-server, so it depends on Qt Core alone.
namespace tesmi {

// The administrator's login: it unlocks the moderator's functions, sends the
// letters that credit a donation and receives the donation notices.
inline const QString kModeratorLogin = QStringLiteral("Kwentorbal");

// The two other logins the program shows in a way of their own: the helper's
// nick is underlined like the administrator's, the room's announcements are grey.
inline const QString kHelperLogin = QStringLiteral("Palvo");
inline const QString kSystemAuthor = QStringLiteral("SYSTEM");

// What a login looks like on the screen: two logins with the same key can be
// told apart only by letter case, by "I", "l" and "1" standing for one
// another, by "O" and "0", or by underscores.
QString LoginLookalikeKey(const QString &login);

// Latin letters, digits and "_", 3 to 19 characters.
bool IsValidLogin(const QString &login);

// The header that carries the login's secret key beside the request's "access"
// value: whoever first sends a key with a login owns the login on that server.
inline constexpr char kLoginKeyHeader[] = "X-Tesmi-Key";
// What a server answers a request whose login belongs to another key.
inline constexpr int kLoginRefusedStatus = 401;
// A key as it is sent and kept: 32 to 128 lower-case hexadecimal digits.
bool IsValidLoginKey(const QByteArray &key);

// The MD5 digest of the text's Windows-1251 bytes as 32 upper-case hexadecimal
// digits, in digest byte order.
QString Md5Hex(const QString &text);

// The "access" value of a request: derived from the login alone, so it names the
// user but proves nothing.
QString AccessToken(const QString &login);

// Free text for a query value. "%", space, "+" and the Cyrillic letters go out
// as percent escapes (the letters as UTF-8), "&" as "|amp;|"; the other
// Windows-1251 characters stay as they are, non-ASCII ones as their raw single
// byte. "#", "?", "|" and the control characters are escaped too: a raw "#"
// starts the address's fragment, which servers drop, a second "?" makes some
// servers refuse the request, a raw "|" could make "|amp;|" of the text itself,
// and a control character could end the request line. Characters that
// Windows-1251 lacks go out as escaped UTF-8 rather than being lost.
QByteArray EncodeQueryText(const QString &text);

// A value inserted into a query as it is (logins, numbers, ids): its
// Windows-1251 bytes.
QByteArray RawQueryValue(const QString &value);

// Server times (seconds since 1970-01-01 00:00 UTC) that the program shows:
// from 1970 to the end of 9999. Any other is as unreadable as a word.
bool IsShownServerTime(qint64 seconds);

// A server time as the program shows it, in the computer's own time zone:
// "dd.MM.yyyy H:mm:ss", or only the date at midnight; empty for a time that
// is not shown.
QString ServerTimeText(qint64 seconds);

} // namespace tesmi
