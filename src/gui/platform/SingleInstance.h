#pragma once

#include <QString>

namespace tesmi {

// One running copy per lock file: an exclusive lock on the file. The system
// drops the lock when the process ends, however it ends, and taking it writes
// nothing to disk. One lock lives in the user's runtime folder (one copy per
// user), one beside data.db (one copy per database, whoever runs it).
class SingleInstance {
public:
    explicit SingleInstance(QString lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // The lock file of `name` in the user's runtime folder.
    static QString userLockFile(const QString &name);

    // False when another copy holds the lock. A lock file that cannot be made
    // at all does not keep the program from running.
    bool acquire();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace tesmi
