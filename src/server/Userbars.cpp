/*
 * Serves userbar pictures from a folder and checks and stores uploaded ones. For a GET, the
 * target's name is cut from the folder prefix and its query, limited to one plain file name, and
 * opened without following links; only a regular file is read out. For an upload, IsUserbarPicture
 * walks the PNG chunk by chunk, checking every length and checksum, the header's values and the
 * order of the first and last chunks. StoreUserbar then replaces the file in one step. The
 * functions share no state.
 */
#include "Userbars.h"

#include "online/ServiceRequests.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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
    // A leading dot is refused, so "." and ".." never pass. No "/" is allowed, so a name can never
    // reach outside the folder.
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == '.';
    });
}

std::string contentType(std::string_view name)
{
    // Only names ending in ".png" are served as an image; any other name passing isPictureName
    // goes out as plain bytes.
    return name.ends_with(".png") ? "image/png" : "application/octet-stream";
}

// Expects a target that starts with kUserbarFolderPath, as IsUserbarTarget checks. For example,
// "/TT/userbars/L.png?x=1" gives "L.png"; a target without "?" keeps the whole rest.
std::string_view pictureName(const std::string &target)
{
    std::string_view name = std::string_view(target).substr(std::string_view(kUserbarFolderPath).size());
    return name.substr(0, name.find('?'));
}

// Reads four bytes from `at`, most significant first; the caller must have checked that four bytes
// are there. For example, bytes 00 00 01 00 give 256.
quint32 bigEndian(const QByteArray &data, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint32(quint8(data[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The checksum PNG chunks carry, computed one bit at a time. `0u - (crc & 1u)` is all ones when
// the low bit is set and zero otherwise, so the constant is xored in only after a 1 bit is shifted
// out.
quint32 crc32(const char *data, qsizetype size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Width and height within the limits, and a bit depth that the colour type allows.
bool isSaneHeader(const QByteArray &header)
{
    // `header` is the IHDR content: width, height, bit depth, colour type, then compression,
    // filter and interlace bytes. Compression and filter must be 0, interlace 0 or 1. For example,
    // colour type 2 with depth 4 is refused.
    const quint32 width = bigEndian(header, 0);
    const quint32 height = bigEndian(header, 4);
    const int depth = quint8(header[8]);
    const int colour = quint8(header[9]);
    const bool depthFits = colour == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                           : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                         : (colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16);
    return width >= 1 && width <= kMaxUserbarWidth && height >= 1 && height <= kMaxUserbarHeight && depthFits
           && header[10] == 0 && header[11] == 0 && quint8(header[12]) <= 1;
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
    // PUT requests never arrive here, as main routes them to the service; every other method but
    // GET gets 405.
    if (method != "GET")
        return PlainReply(405, "use GET");
    const HttpReply notFound = PlainReply(404, "no such picture");
    const std::string_view name = pictureName(target);
    if (!isPictureName(name))
        return notFound;
    const QByteArray file = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(name)));
    // O_NOFOLLOW makes the open fail when the name is a symbolic link. O_NONBLOCK keeps the open
    // of a pipe from waiting for a writer. Checking the opened descriptor with fstat judges the
    // very file opened, not a name that could change in between.
    const int descriptor = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return notFound;
    struct stat status {};
    QFile picture;
    // Once QFile has taken the descriptor it closes it itself; before that, a failed check closes
    // it here.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !picture.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return notFound;
    }
    return {200, picture.readAll(), contentType(name)};
}

bool IsUserbarPicture(const QByteArray &data)
{
    static const QByteArray signature("\x89PNG\r\n\x1A\n", 8);
    if (data.size() > kMaxUserbarBytes || !data.startsWith(signature))
        return false;
    bool imageData = false;
    // Each chunk is a 4-byte length, a 4-byte type, the content and a 4-byte checksum: 12 bytes
    // plus its length. The loop stops once fewer than 12 bytes remain.
    for (qsizetype at = signature.size(); at + 12 <= data.size();) {
        const quint32 length = bigEndian(data, at);
        // Compared against what remains after the 12 framing bytes, so a huge length cannot wrap
        // the offsets. For example, with 100 bytes and `at` = 8, the length may be at most 80.
        if (length > quint32(data.size() - at - 12))
            return false;
        const QByteArray type = data.mid(at + 4, 4);
        const QByteArray content = data.mid(at + 8, length);
        // The checksum covers the type and the content and is stored right after the content.
        if (crc32(data.constData() + at + 4, 4 + length) != bigEndian(data, at + 8 + length))
            return false;
        const bool first = at == signature.size();
        // IHDR must be the first chunk and only the first, with exactly 13 bytes of content.
        if (first != (type == "IHDR") || (first && (length != 13 || !isSaneHeader(content))))
            return false;
        imageData = imageData || type == "IDAT";
        at += 12 + length;
        // IEND must end the data exactly: trailing bytes, or no IDAT before it, refuse the
        // picture. Data that ends without IEND falls out of the loop and is refused too.
        if (type == "IEND")
            return imageData && at == data.size();
    }
    return false;
}

QString UserbarName(const std::string &target)
{
    const std::string_view name = pictureName(target);
    // The same name rules as for serving, so an upload cannot name a file the GET path would
    // refuse.
    return isPictureName(name) ? QString::fromLatin1(name) : QString();
}

bool StoreUserbar(const QString &folder, const QString &name, const QByteArray &picture)
{
    // QSaveFile writes beside the target and renames only on commit(). On a failed or short write
    // commit() is not reached, and the partial file is dropped while the old picture stays.
    QSaveFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size() && file.commit();
}

} // namespace tesmi::server
