#include "ServerConfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace tesmi::server {

namespace {

const char kDefaultConfig[] = R"(; tesmi-server settings. Lists are separated by commas; put an address
; that holds a ";" in double quotes.

[people]
; Moderators are marked in the chat's list of people. Like the administrator
; Kwentorbal they act only through this machine's command line
; (tesmi-server chat say --as LOGIN ...), never over HTTP.
moderators=
; Logins that may read the chat but not write to it (tesmi-server chat ban adds more).
banned=

[update]
; The newest version of the program and where to download it; the chat tells
; older programs about it. Leave empty to announce nothing.
version=
url=

[donation]
; The page that the donation page links to. Empty: donations are not taken here.
url=

[limits]
; One chat line, and one letter, per login per interval (milliseconds).
chat_interval_ms=1000
mail_interval_ms=5000
; The chat lists the logins that read or wrote it within this many seconds.
presence_seconds=30
)";

QStringList loginList(const QSettings &ini, const QString &key)
{
    QStringList logins;
    for (const QString &login : ini.value(key).toStringList())
        if (!login.trimmed().isEmpty())
            logins << login.trimmed();
    return logins;
}

// A value that is one text, commas and all (the file's format reads an
// unquoted comma as a list).
QString textValue(const QSettings &ini, const QString &key)
{
    return ini.value(key).toStringList().join(u',').trimmed();
}

} // namespace

bool ServerConfig::isModerator(const QString &login) const
{
    return moderators.contains(login, Qt::CaseInsensitive);
}

QString ConfigPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("server.ini"));
}

ServerConfig LoadConfig(const QString &dataDir)
{
    const QString path = ConfigPath(dataDir);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kDefaultConfig);
    }
    const QSettings ini(path, QSettings::IniFormat);
    ServerConfig config;
    config.moderators = loginList(ini, QStringLiteral("people/moderators"));
    config.banned = loginList(ini, QStringLiteral("people/banned"));
    config.newestVersion = textValue(ini, QStringLiteral("update/version"));
    config.downloadUrl = textValue(ini, QStringLiteral("update/url"));
    config.donationUrl = textValue(ini, QStringLiteral("donation/url"));
    config.chatIntervalMs = ini.value(QStringLiteral("limits/chat_interval_ms"), config.chatIntervalMs).toInt();
    config.mailIntervalMs = ini.value(QStringLiteral("limits/mail_interval_ms"), config.mailIntervalMs).toInt();
    config.presenceSeconds = ini.value(QStringLiteral("limits/presence_seconds"), config.presenceSeconds).toInt();
    return config;
}

} // namespace tesmi::server
