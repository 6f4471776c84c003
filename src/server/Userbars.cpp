#include "Userbars.h"

#include "online/ServiceRequests.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace tesmi::server {

namespace {

// One name in the folder: letters, digits, "_", "-" and ".", not hidden, no path.
bool isPictureName(std::string_view name)
{
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == '.';
    });
}

std::string contentType(std::string_view name)
{
    return name.ends_with(".png") ? "image/png" : "application/octet-stream";
}

} // namespace

bool IsUserbarTarget(const std::string &target)
{
    return target.starts_with(kUserbarFolderPath);
}

// Pictures arrive by FTP, where whoever has the shared account may put
// anything in the folder: only a regular file is served, never a link (to
// /etc/passwd, say), a folder or a pipe, which could block a reader forever.
HttpReply ServeUserbar(const QString &folder, const std::string &method, const std::string &target)
{
    if (method != "GET")
        return PlainReply(405, "use GET");
    const HttpReply notFound = PlainReply(404, "no such picture");
    std::string_view name = std::string_view(target).substr(std::string_view(kUserbarFolderPath).size());
    name = name.substr(0, name.find('?'));
    if (!isPictureName(name))
        return notFound;
    const QByteArray file = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(name)));
    const int descriptor = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return notFound;
    struct stat status {};
    QFile picture;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !picture.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return notFound;
    }
    return {200, picture.readAll(), contentType(name)};
}

} // namespace tesmi::server
