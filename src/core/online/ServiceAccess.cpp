/*
 * Reads the service, chat and FTP servers' settings from the servers ini file, builds URLs from
 * them, and keeps the internet access switch in the database settings. Each read opens the ini
 * file afresh, so an edit to the file takes effect at the next call. A ticked switch turns network
 * use off.
 */
#include "online/ServiceAccess.h"

#include "app/AppPaths.h"
#include "platform/Desktop.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace tesmi {

namespace {
const QString kAccessSwitchSetting = QStringLiteral("inet");
} // namespace

FtpAccount ReadFtpAccount(const AppPaths &paths, int number)
{
    QSettings ini(paths.serversIni(), QSettings::IniFormat);
    // Account number 2 is read from the group "ftp2". The port is 21 when the key is missing.
    ini.beginGroup(QStringLiteral("ftp%1").arg(number));
    FtpAccount account;
    account.host = ini.value(QStringLiteral("host")).toString().trimmed();
    account.port = ini.value(QStringLiteral("port"), 21).toInt();
    account.user = ini.value(QStringLiteral("user")).toString();
    account.password = ini.value(QStringLiteral("password")).toString();
    return account;
}

QByteArray ServerAddress::url(const QByteArray &target) const
{
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(host);
    origin.setPort(port);
    // The target is appended as given, after the encoded scheme, host and port.
    return origin.toEncoded() + target;
}

ServerAddress ReadServerAddress(const AppPaths &paths, ServerKind kind)
{
    QSettings ini(paths.serversIni(), QSettings::IniFormat);
    ini.beginGroup(kind == ServerKind::Service ? QStringLiteral("service") : QStringLiteral("chat"));
    ServerAddress server;
    // Missing keys keep ServerAddress's own defaults. The scheme is trimmed and lowercased, so
    // "HTTPS" reads as "https".
    server.scheme = ini.value(QStringLiteral("scheme"), server.scheme).toString().trimmed().toLower();
    server.host = ini.value(QStringLiteral("host")).toString().trimmed();
    server.port = ini.value(QStringLiteral("port"), server.port).toInt();
    const QString caFile = ini.value(QStringLiteral("cafile")).toString().trimmed();
    if (!caFile.isEmpty())
        server.caFile = QFileInfo(paths.serversIni()).dir().absoluteFilePath(caFile);
    return server;
}

void AccessSwitch::load(Database &db)
{
    // Any stored value other than "0" counts as ticked.
    ticked_ = GetSetting(db, kAccessSwitchSetting) != QStringLiteral("0");
}

void AccessSwitch::save(Database &db) const
{
    SetSetting(db, kAccessSwitchSetting, ticked_ ? QStringLiteral("1") : QStringLiteral("0"));
}

bool InternetAllowed(bool accessSwitchTicked, const Desktop &desktop)
{
    // Ticked means the user turned network use off, so the internet is allowed only when the
    // switch is unticked and the desktop reports a connection.
    return !accessSwitchTicked && desktop.connectionAvailable();
}

QString ReplyFilePath(const AppPaths &paths, const QString &name)
{
    return paths.dataFile(name);
}

} // namespace tesmi
