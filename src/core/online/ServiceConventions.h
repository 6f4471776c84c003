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

// Latin letters, digits and "_", 3 to 19 characters.
bool IsValidLogin(const QString &login);

// The MD5 digest of the text's Windows-1251 bytes as 32 upper-case hexadecimal
// digits, in digest byte order.
QString Md5Hex(const QString &text);

// The "access" value of a request: derived from the login alone, so it names the
// user but proves nothing.
QString AccessToken(const QString &login);

// Free text for a query value. "%", space, "+" and the Cyrillic letters go out
// as percent escapes (the letters as UTF-8), "&" as "|amp;|"; the other
// Windows-1251 characters stay as they are, non-ASCII ones as their raw single
// byte. "#", "?" and the control characters are escaped too: a raw "#" starts
// the address's fragment, which servers drop, a second "?" makes some servers
// refuse the request, and a control character could end the request line. Characters that Windows-1251 lacks go out as
// escaped UTF-8 rather than being lost.
QByteArray EncodeQueryText(const QString &text);

// A value inserted into a query as it is (logins, numbers, ids): its
// Windows-1251 bytes.
QByteArray RawQueryValue(const QString &value);

// A server time (seconds since 1970-01-01 00:00 UTC) as the program shows it:
// four hours later, "dd.MM.yyyy H:mm:ss", or only the date at midnight.
QString ServerTimeText(qint64 seconds);

} // namespace tesmi
