#pragma once

#include "online/HttpTransfer.h"

#include <QObject>
#include <QString>

namespace tesmi {

class AppPaths;
class FtpTransfer;

// The userbar picture's way to the chat server's web site: a PUT with the
// login's key where the chat server takes one (tesmi-server does), else the
// FTP account 2 of servers.ini, for servers that have no such path: one that
// answers the PUT with 404, 405 or 501, or cannot be reached.
class UserbarUpload : public QObject {
    Q_OBJECT
public:
    explicit UserbarUpload(const AppPaths &paths, QObject *parent = nullptr);

    // A chat server or the FTP account is configured.
    bool configured() const;
    bool busy() const;
    // Sends the picture file as the login's userbar; false, and nothing sent,
    // while busy or when the file cannot be read.
    bool start(const QString &login, const QString &file);

signals:
    // `error` is empty on success; the RefusalMessage when the server refused the upload.
    void uploaded(const QString &error);

private:
    void putDone(const QString &error);
    bool startFtp();

    const AppPaths &paths_;
    HttpTransfer http_;
    FtpTransfer *ftp_ = nullptr; // made for the first upload that needs it
    QString file_;
    QString name_;
};

} // namespace tesmi
