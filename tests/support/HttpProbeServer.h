#pragma once

#include "online/ServiceAccess.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tesmi::fakes {

// A real HTTP server (Python's http.server) on a free loopback port that
// answers with the request as it received it, sets cookies, redirects, fails
// and stays silent on request (see http_probe_server.py); it ends with the
// object. Given a certificate and its key, it speaks HTTPS.
class HttpProbeServer {
public:
    explicit HttpProbeServer(const QString &certificate = QString(), const QString &key = QString())
        : scheme_(certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral(TESMI_HTTP_PROBE_SCRIPT)};
        if (!certificate.isEmpty())
            arguments << certificate << key;
        process.start(QStringLiteral(TESMI_PYTHON), arguments);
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
    ServerAddress address() const { return {scheme_, QStringLiteral("127.0.0.1"), port}; }

    QProcess process;
    int port = 0;

private:
    QString scheme_;
};

} // namespace tesmi::fakes
