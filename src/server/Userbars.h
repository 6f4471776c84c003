#pragma once

#include "HttpReply.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace tesmi::server {

// Whether a request's target asks for a userbar picture (under /TT/userbars/).
bool IsUserbarTarget(const std::string &target);

// The picture a userbar target names in the userbars folder.
HttpReply ServeUserbar(const QString &folder, const std::string &method, const std::string &target);

// The largest picture taken, in bytes and pixels: a userbar is a small strip.
inline constexpr qsizetype kMaxUserbarBytes = 256 * 1024;
inline constexpr quint32 kMaxUserbarWidth = 1024;
inline constexpr quint32 kMaxUserbarHeight = 256;

// A whole PNG file within the limits: its signature, a valid IHDR chunk first,
// every chunk complete with its checksum, image data, and IEND last.
bool IsUserbarPicture(const QByteArray &data);

// The picture's name in the folder for a userbar target ("/TT/userbars/L.png?…"),
// empty when the target names none.
QString UserbarName(const std::string &target);

// Replaces the picture of that name at once: a reader sees the old or the new
// one whole. False when it could not be written.
bool StoreUserbar(const QString &folder, const QString &name, const QByteArray &picture);

} // namespace tesmi::server
