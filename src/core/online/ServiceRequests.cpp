/*
 * Builds the path-and-query targets of the chat, top, mail and userbar requests, and the name of a
 * top's reply file. Requests that name their user start from identified(), which puts the login
 * and its access token first. Mail requests then add their action. Free text such as chat lines,
 * letters and recipients goes through EncodeQueryText, and logins and ids go through
 * RawQueryValue.
 */
#include "online/ServiceRequests.h"

#include "online/ServiceConventions.h"

namespace tesmi {

namespace {

// "?login=…&access=…", the start of every request that names its user.
QByteArray identified(const QByteArray &path, const QString &login)
{
    // The token is MD5 hex digits, so toLatin1 loses nothing. The access value always follows the
    // login here, before any keys the caller appends.
    return path + "?login=" + RawQueryValue(login) + "&access=" + AccessToken(login).toLatin1();
}

QByteArray mailAction(const QString &login, const char *action)
{
    return identified(kMailPath, login) + "&action=" + action;
}

} // namespace

QString TopReplyFile(const QString &gameType)
{
    return gameType + QStringLiteral(".xml");
}

QByteArray ChatReadTarget(const QString &login)
{
    return identified(kChatReadPath, login);
}

QByteArray ChatPostTarget(const QString &login, const QString &text)
{
    return identified(kChatPostPath, login) + "&text=" + EncodeQueryText(text);
}

QByteArray TopWriteTarget(const QString &gameType, const QString &login, const TopEntry &entry)
{
    // Unlike identified(), this request places access last, after the summary values; the server
    // reads the keys in this fixed order.
    return QByteArray(kTopWritePath) + "?gametype=" + RawQueryValue(gameType) + "&login=" + RawQueryValue(login)
           + "&speed=" + RawQueryValue(entry.speed) + "&avg_speed=" + RawQueryValue(entry.averageSpeed)
           + "&avg_errors=" + RawQueryValue(entry.averageMistakes) + "&count=" + RawQueryValue(entry.count)
           + "&access=" + AccessToken(login).toLatin1();
}

QByteArray TopReadTarget(const QString &gameType)
{
    return QByteArray(kTopReadPath) + "?gametype=" + RawQueryValue(gameType);
}

QByteArray MailListTarget(const QString &login, MailFolder folder)
{
    // Every folder other than Inbox asks for "out".
    return mailAction(login, "getListMsg") + (folder == MailFolder::Inbox ? "&folder=in" : "&folder=out");
}

QByteArray MailSendTarget(const QString &login, const QString &recipient, const QString &text, const QString &subject)
{
    // The recipient is typed, not chosen: "&" or "=" in it must not start a value of its own.
    return mailAction(login, "writeMsg") + "&to=" + EncodeQueryText(recipient) + "&text=" + EncodeQueryText(text)
           + "&theme=" + EncodeQueryText(subject);
}

QByteArray MailReadTarget(const QString &login, const QString &letterId)
{
    return mailAction(login, "readMsg") + "&msg_id=" + RawQueryValue(letterId);
}

QByteArray MailDeleteTarget(const QString &login, const QString &letterId)
{
    return mailAction(login, "removeMsg") + "&msg_id=" + RawQueryValue(letterId);
}

QByteArray UserbarTarget(const QString &login)
{
    // The login goes through EncodeQueryText, so a "#", "?" or "%" in it becomes an escape instead
    // of ending the path: "ab_c" gives "/TT/userbars/ab_c.png".
    return QByteArray(kUserbarFolderPath) + EncodeQueryText(login) + ".png";
}

QByteArray UserbarUploadTarget(const QString &login)
{
    // The login and access query go after the picture's own path, giving
    // "/TT/userbars/LOGIN.png?login=…&access=…".
    return identified(UserbarTarget(login), login);
}

} // namespace tesmi
