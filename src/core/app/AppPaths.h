#pragma once

#include <QString>
#include <QStringList>

namespace tesmi {

// Where the program's files are. The program's directory holds the executable and
// cars.dll; data.db and the service reply files live beside them when that
// directory is writable (a build tree, a portable copy) and is not an installed
// copy's, else in the per-user data directory. Nothing else builds paths.
class AppPaths {
public:
    // Put beside the executable by the install step.
    static inline const QString kInstalledMarker = QStringLiteral("per-user-data");

    explicit AppPaths(const QString &programDir);

    QString programDir() const { return programDir_; }
    QString dataDir() const { return dataDir_; }
    QString databaseFile() const { return dataFile(QStringLiteral("data.db")); }
    // Held by the running copy that uses data.db.
    QString databaseLockFile() const { return dataFile(QStringLiteral("data.db.lock")); }
    QString carsPack() const;
    // Deployment settings (server hosts, FTP accounts), beside the executable.
    QString serversIni() const;
    // The dictionary files that ship with the program.
    QString bundledDictionaries() const;
    QString dataFile(const QString &name) const;
    // Where results that data.db could not take wait for the next start, the
    // first that takes them: beside data.db, else the per-user data folder,
    // else the temporary folder (on another disk, where data.db's is full).
    QStringList keptResultsFolders() const;

private:
    QString programDir_;
    QString dataDir_;
};

} // namespace tesmi
