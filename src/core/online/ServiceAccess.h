#pragma once

#include <QByteArray>
#include <QString>

namespace tesmi {

class AppPaths;
class Database;
class Desktop;

inline const QString kInternetRestrictedMessage =
    QStringLiteral("Доступ программы в Интернет ограничен в настройках профиля!");

// An FTP account of the deployment, read from servers.ini:
//   [ftp1]
//   host=…  port=21  user=…  password=…
// No host means no server is configured (the default).
struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;

    bool configured() const { return !host.isEmpty(); }
};

FtpAccount ReadFtpAccount(const AppPaths &paths, int number);

// An HTTP server of the deployment, read from servers.ini:
//   [service]  the top and the mail
//   [chat]     the chat, the userbar pictures and the donation page
// each with host=…, port=… (the scheme's own when absent), scheme=http or
// https (http when absent) and, for HTTPS, cafile=… : the authority (PEM) that
// vouches for the server's certificate instead of the system's trusted ones, a
// path relative to servers.ini's folder or absolute. No host means no server
// is configured (the default).
struct ServerAddress {
    QString scheme = QStringLiteral("http");
    QString host;
    int port = -1;
    QString caFile{}; // absolute; empty: the system's authorities

    bool configured() const { return !host.isEmpty(); }
    // The address of a path and query on this server: "http://host:port/TT/…".
    QByteArray url(const QByteArray &target) const;
};

enum class ServerKind { Service, Chat };

ServerAddress ReadServerAddress(const AppPaths &paths, ServerKind kind);

// The profile's switch that keeps the program offline (the setting `inet`). It is
// read once at start-up; the profile's check box changes it at the click, saved
// or not, and every online feature reads it at its own click.
class AccessSwitch {
public:
    // Ticked unless the stored value is exactly "0": a missing or empty value
    // keeps the program offline.
    void load(Database &db);
    void save(Database &db) const;
    bool ticked() const { return ticked_; }
    void setTicked(bool ticked) { ticked_ = ticked; }

private:
    bool ticked_ = false;
};

// The online features may go out: the switch is not ticked and the machine has
// a connection.
bool InternetAllowed(bool accessSwitchTicked, const Desktop &desktop);

// Where a service's reply (or a downloaded file) of this name is written.
QString ReplyFilePath(const AppPaths &paths, const QString &name);

} // namespace tesmi
