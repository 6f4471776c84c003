#pragma once

#include "online/ServiceAccess.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tesmi::fakes {

// A real HTTP server (Python's http.server) on a free loopback port that
// answers with the request as it received it, sets cookies, redirects, fails
// and stays silent on request (see http_probe_server.py); it ends with the
// object.
class HttpProbeServer {
public:
    HttpProbeServer()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TESMI_PYTHON), {QStringLiteral(TESMI_HTTP_PROBE_SCRIPT)});
        if (process.waitForReadyRead(15000))
            port = process.readLine().trimmed().toInt();
        EXPECT_GT(port, 0) << "the HTTP probe server did not start";
    }
    ~HttpProbeServer()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QByteArray url(const QByteArray &target) const { return address().url(target); }
    ServerAddress address() const { return {QStringLiteral("http"), QStringLiteral("127.0.0.1"), port}; }

    QProcess process;
    int port = 0;
};

} // namespace tesmi::fakes
