#pragma once

#include "HttpReply.h"

#include <QString>

#include <string>

namespace tesmi::server {

// Whether a request's target asks for a userbar picture (under /TT/userbars/).
bool IsUserbarTarget(const std::string &target);

// The picture a userbar target names in the userbars folder.
HttpReply ServeUserbar(const QString &folder, const std::string &method, const std::string &target);

} // namespace tesmi::server
