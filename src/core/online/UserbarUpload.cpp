/*
 * Sends a userbar picture by HTTP PUT to the chat server, falling back to the FTP account
 * kUserbarFtpAccount when no chat server is configured or the PUT suggests the server has no
 * upload path. start() stores the file and the name, and startFtp reuses them later. Both ways
 * report through the one uploaded signal.
 */
#include "online/UserbarUpload.h"

#include "online/FtpTransfer.h"
#include "online/LoginKey.h"
#include "online/Profile.h"
#include "online/ServiceAccess.h"
#include "online/ServiceRequests.h"

#include <QFile>

namespace tesmi {

UserbarUpload::UserbarUpload(const AppPaths &paths, QObject *parent) : QObject(parent), paths_(paths), http_({}, this)
{
}

bool UserbarUpload::configured() const
{
    return ReadServerAddress(paths_, ServerKind::Chat).configured()
           || ReadFtpAccount(paths_, kUserbarFtpAccount).configured();
}

bool UserbarUpload::busy() const
{
    // ftp_ stays null until the first upload that goes by FTP.
    return http_.busy() || (ftp_ && ftp_->busy());
}

bool UserbarUpload::start(const QString &login, const QString &file)
{
    if (busy())
        return false;
    file_ = file;
    name_ = UserbarFileName(login);
    const ServerAddress chat = ReadServerAddress(paths_, ServerKind::Chat);
    if (!chat.configured())
        return startFtp();
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly))
        return false;
    http_.setLoginKey(LoginKeyStore(paths_).readOrMake());
    // The whole file is read into memory, and the login's key rides along through setLoginKey.
    return http_.put(chat, UserbarUploadTarget(login), picture.readAll(), "image/png",
                     [this](const QString &error) { putDone(error); });
}

void UserbarUpload::putDone(const QString &error)
{
    const int status = http_.failedStatus();
    // Status 0 stands for a server that could not be reached, and 404, 405 and 501 for one without
    // the PUT path. Any other failure, a refusal included, is reported as it is.
    const bool noUploadPath = !error.isEmpty() && (status == 0 || status == 404 || status == 405 || status == 501);
    // When FTP is not configured either, the HTTP error is the one emitted.
    if (noUploadPath && startFtp())
        return;
    emit uploaded(error);
}

bool UserbarUpload::startFtp()
{
    const FtpAccount account = ReadFtpAccount(paths_, kUserbarFtpAccount);
    if (!account.configured())
        return false;
    if (!ftp_) {
        // Made with the account read on first use and kept for later uploads; its uploaded signal
        // is forwarded as this object's own.
        ftp_ = new FtpTransfer(account, 30, this);
        connect(ftp_, &FtpTransfer::uploaded, this, &UserbarUpload::uploaded);
    }
    ftp_->startUpload(file_, name_);
    return true;
}

} // namespace tesmi
