#pragma once

#include <QString>
#include <QStringList>

namespace tesmi::server {

// The server's settings, from server.ini in its data folder or the file that
// --config names (written with commented defaults on the first start).
struct ServerConfig {
    QStringList moderators;
    QStringList banned;
    // The newest program version and where to get it; the chat announces it
    // when a version is set.
    QString newestVersion;
    QString downloadUrl;
    // Where the donation page sends its visitors; none means donations are not
    // taken on this server.
    QString donationUrl;
    // One chat line, and one letter, per login per interval.
    int chatIntervalMs = 1000;
    int mailIntervalMs = 5000;
    // People present in the chat: the logins that read it (or wrote to it)
    // within this time.
    int presenceSeconds = 30;
    // Refuse requests that carry no login key, even for logins no key has taken.
    bool requireKey = false;

    bool isModerator(const QString &login) const;
};

// server.ini in the data folder.
QString ConfigPath(const QString &dataDir);
// Reads the file, writing the commented defaults first when there is none.
ServerConfig LoadConfig(const QString &path);

} // namespace tesmi::server
