#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The requests the program sends (path and query, keys in their fixed order)
// and the files their replies are kept in. The server answers the same paths.
namespace tesmi {

inline constexpr char kChatReadPath[] = "/TT/Chat/getMessage.php";
inline constexpr char kChatPostPath[] = "/TT/Chat/postMessage.php";
inline constexpr char kTopWritePath[] = "/TT/NEW/result/top/write.php";
inline constexpr char kTopReadPath[] = "/TT/NEW/result/top/read.php";
inline constexpr char kMailPath[] = "/TT/NEW/mail/index.php";
inline constexpr char kUserbarFolderPath[] = "/TT/userbars/";
inline constexpr char kDonationPagePath[] = "/TT/donate/";

inline const QString kChatReplyFile = QStringLiteral("1.xml");
inline const QString kMailListReplyFile = QStringLiteral("mail.xml");
inline const QString kMailSendReplyFile = QStringLiteral("send.xml");
inline const QString kMailReadReplyFile = QStringLiteral("read.xml");
inline const QString kMailDeleteReplyFile = QStringLiteral("del.xml");
QString TopReplyFile(const QString &gameType);

// The server's names of the modes that have a top.
inline const QStringList kTopGameTypes{
    QStringLiteral("Letters"),
    QStringLiteral("Bezoshibochnyi"),
    QStringLiteral("Bukvy"),
    QStringLiteral("Korotkie_teksty"),
    QStringLiteral("Mini_marafon"),
    QStringLiteral("Obychnyi"),
    QStringLiteral("Obychnyi_in_English"),
    QStringLiteral("HRUSTyashki"),
    QStringLiteral("Tsifry"),
    QStringLiteral("Chastotnyi_slovar_"),
};

// One's own summary of a mode as the top receives it, each value in its shown
// form ("1,25" for the mistakes).
struct TopEntry {
    QString speed;
    QString averageSpeed;
    QString averageMistakes;
    QString count;
};

enum class MailFolder { Inbox, Sent };

QByteArray ChatReadTarget(const QString &login);
QByteArray ChatPostTarget(const QString &login, const QString &text);
QByteArray TopWriteTarget(const QString &gameType, const QString &login, const TopEntry &entry);
QByteArray TopReadTarget(const QString &gameType);
QByteArray MailListTarget(const QString &login, MailFolder folder);
QByteArray MailSendTarget(const QString &login, const QString &recipient, const QString &text, const QString &subject);
QByteArray MailReadTarget(const QString &login, const QString &letterId);
QByteArray MailDeleteTarget(const QString &login, const QString &letterId);
// Where the chat server's web site serves a login's userbar picture.
QByteArray UserbarTarget(const QString &login);
// Where tesmi-server takes that picture (a PUT with the login's key).
QByteArray UserbarUploadTarget(const QString &login);

} // namespace tesmi
