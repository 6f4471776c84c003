#include "app/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tesmi {

namespace {

// Permission bits do not tell (root passes every access check), so try it.
bool canCreateFilesIn(const QString &dir)
{
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("write-probe-XXXXXX")));
    return probe.open();
}

// An installed copy's folder belongs to the system: even where the user may
// write there (root may write anywhere), data written there would outlive the
// package's removal. The install step marks the folder with this file.
bool isInstalledCopy(const QString &programDir)
{
    return QFileInfo::exists(QDir(programDir).filePath(AppPaths::kInstalledMarker));
}

QString chooseDataDir(const QString &programDir)
{
    if (!isInstalledCopy(programDir) && canCreateFilesIn(programDir))
        return programDir;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(perUser);
    return perUser;
}

} // namespace

AppPaths::AppPaths(const QString &programDir)
    : programDir_(QDir::cleanPath(programDir)), dataDir_(chooseDataDir(programDir_))
{
}

QString AppPaths::carsPack() const
{
    return QDir(programDir_).filePath(QStringLiteral("cars.dll"));
}

QString AppPaths::serversIni() const
{
    return QDir(programDir_).filePath(QStringLiteral("servers.ini"));
}

QString AppPaths::bundledDictionaries() const
{
    return QDir(programDir_).filePath(QStringLiteral("dictionaries"));
}

QStringList AppPaths::keptResultsFolders() const
{
    QStringList folders{dataDir_, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), QDir::tempPath()};
    for (QString &folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    return folders;
}

QString AppPaths::dataFile(const QString &name) const
{
    return QDir(dataDir_).filePath(name);
}

} // namespace tesmi
