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
// The reasons a server gives, as one line of plain text, for refusing a
// request; the program tells its user what each means in words of their own.
namespace refusal {
inline constexpr char kControlCharacters[] = "the text holds control characters";
inline constexpr char kLoginForm[] = "a login is 3 to 19 Latin letters, digits or \"_\"";
inline constexpr char kAccessMismatch[] = "the access value does not match the login";
inline constexpr char kProtectedLogin[] = "this login acts only from the server's command line";
inline constexpr char kLoginKeyForm[] = "a login key is 32 to 128 lower-case hexadecimal digits";
inline constexpr char kBanned[] = "this login may not write to the chat";
inline constexpr char kChatLineLength[] = "a chat line is 1 to 300 characters";
inline constexpr char kChatTooFast[] = "one chat line at a time, please";
inline constexpr char kUnknownGameType[] = "unknown game type";
inline constexpr char kInhumanSpeed[] = "no person types 1200 characters a minute or more";
inline constexpr char kMistakeRate[] = "\"avg_errors\" is a percentage from 0 to 100, such as 1,25";
inline constexpr char kOthersUserbar[] = "a login uploads only its own userbar, LOGIN.png";
inline constexpr char kUserbarPicture[] = "a userbar is a whole PNG of at most 256 KB and 1024 x 256 pixels";
inline constexpr char kMalformedOrTooLarge[] = "the request is malformed or too large";
inline constexpr char kTargetTooLong[] = "the request is over 8 KB";
} // namespace refusal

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
// Windows-1251 bytes, Cyrillic letters included; only the characters that
// would break the request ("&" and those EncodeQueryText escapes for that
// reason) go out as percent escapes.
QByteArray RawQueryValue(const QString &value);

// Server times (seconds since 1970-01-01 00:00 UTC) that the program shows:
// from 1970 to the end of 9999. Any other is as unreadable as a word.
bool IsShownServerTime(qint64 seconds);

// A server time as the program shows it, in the computer's own time zone:
// "dd.MM.yyyy H:mm:ss", or only the date at midnight; empty for a time that
// is not shown.
QString ServerTimeText(qint64 seconds);

} // namespace tesmi
