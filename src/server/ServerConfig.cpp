/*
 * Reads server.ini into a ServerConfig, first writing the built-in default text when the file does
 * not exist. List keys are trimmed and cleared of blank entries. Free-text keys are joined again
 * where the INI format split them at commas.
 */
#include "ServerConfig.h"

#include "DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace tesmi::server {

namespace {

QStringList loginList(const QSettings &ini, const QString &key)
{
    QStringList logins;
    // A single name reads as a one-element list and an absent key as an empty one.
    for (const QString &login : ini.value(key).toStringList())
        if (!login.trimmed().isEmpty())
            logins << login.trimmed();
    return logins;
}

// A value that is one text, commas and all (the file's format reads an
// unquoted comma as a list).
QString textValue(const QSettings &ini, const QString &key)
{
    // A URL "a,b" read as the list ("a", "b") comes back as "a,b" here.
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

ServerConfig LoadConfig(const QString &path)
{
    if (!QFile::exists(path)) {
        QFile file(path);
        // If the default file cannot be written, the settings are still read, and every key then
        // takes its default.
        if (file.open(QIODevice::WriteOnly))
            file.write(kDefaultSettings);
    }
    const QSettings ini(path, QSettings::IniFormat);
    ServerConfig config;
    config.moderators = loginList(ini, QStringLiteral("people/moderators"));
    config.banned = loginList(ini, QStringLiteral("people/banned"));
    config.newestVersion = textValue(ini, QStringLiteral("update/version"));
    config.downloadUrl = textValue(ini, QStringLiteral("update/url"));
    config.donationUrl = textValue(ini, QStringLiteral("donation/url"));
    // Each limit falls back to the struct's own initial value when the key is absent.
    config.chatIntervalMs = ini.value(QStringLiteral("limits/chat_interval_ms"), config.chatIntervalMs).toInt();
    config.mailIntervalMs = ini.value(QStringLiteral("limits/mail_interval_ms"), config.mailIntervalMs).toInt();
    config.presenceSeconds = ini.value(QStringLiteral("limits/presence_seconds"), config.presenceSeconds).toInt();
    config.requireKey = ini.value(QStringLiteral("accounts/require_key"), false).toBool();
    return config;
}

} // namespace tesmi::server
