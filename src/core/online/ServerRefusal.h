#pragma once

#include <QByteArray>
#include <QString>

namespace tesmi {

// What the user is told when a server refuses a request (a status of 400,
// 401, 403, 413, 414, 429 or 431) for the reason it gives in its reply's body:
// the meaning in the user's words, never the server's own English. A reason
// this program does not know is told by its status. Empty for any other
// status: the request failed rather than being refused.
QString RefusalMessage(int status, const QByteArray &reason);

// Whether a request's error (see HttpTransfer) is a server's refusal, told as
// RefusalMessage tells it.
bool IsServerRefusal(const QString &error);

} // namespace tesmi
