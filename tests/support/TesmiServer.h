#pragma once

#include "app/AppPaths.h"
#include "online/ServiceAccess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tesmi::fakes {

// The project's own server (tesmi-server) on a free loopback port, keeping its
// data in a temporary folder, or in the PostgreSQL database at `database` when
// one is given. `settings` becomes its server.ini; without one the server
// writes its defaults. `options` are added to its command line (with
// --tls-cert it speaks HTTPS). It is killed with SIGKILL with the object.
//
// Link the test with ${TESMI_SERVER_DEFINITIONS} and make it depend on
// tesmi-server (see tests/CMakeLists.txt).
class TesmiServer {
public:
    explicit TesmiServer(const QByteArray &settings = QByteArray(), const QString &database = QString(),
                         const QStringList &options = {})
        : database(database), options_(options)
    {
        if (!settings.isEmpty()) {
            QFile ini(data.filePath(QStringLiteral("server.ini")));
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(settings);
        }
        start(0);
    }
    ~TesmiServer() { kill(); }

    // Kills the server at once, as a crash would.
    void kill()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }
    // Starts it again on the same port with the same data.
    void restart()
    {
        kill();
        start(port);
    }

    QByteArray url(const QByteArray &target) const { return address().url(target); }
    ServerAddress address() const { return {scheme(), QStringLiteral("127.0.0.1"), port}; }
    QString scheme() const
    {
        return options_.contains(QStringLiteral("--tls-cert")) ? QStringLiteral("https") : QStringLiteral("http");
    }

    // Points the program of these paths at this server: its servers.ini names
    // the server as both the service and the chat server, with the authority
    // file `caFile` where one is given.
    void configure(const AppPaths &paths, const QString &caFile = QString()) const
    {
        QFile ini(paths.serversIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Append));
        QByteArray server = "host=127.0.0.1\nport=" + QByteArray::number(port) + "\nscheme=" + scheme().toUtf8() + "\n";
        if (!caFile.isEmpty())
            server += "cafile=" + caFile.toUtf8() + "\n";
        ini.write("\n[service]\n" + server + "[chat]\n" + server);
    }

    // Runs the server's command line on the same data (mail, inbox, chat say|ban|unban);
    // its exit code. What it printed is in `output`.
    int command(QStringList arguments)
    {
        QProcess run;
        arguments << storeArguments();
        run.start(QStringLiteral(TESMI_SERVER_BINARY), arguments);
        EXPECT_TRUE(run.waitForFinished(15000));
        output = run.readAllStandardOutput() + run.readAllStandardError();
        return run.exitCode();
    }

    // The requests the server has answered, one "TIME METHOD TARGET STATUS" line each.
    QList<QByteArray> accessLog() const
    {
        QFile log(data.filePath(QStringLiteral("access.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = log.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    QTemporaryDir data;
    const QString database;
    QProcess process;
    int port = 0;
    QByteArray output;

private:
    QStringList storeArguments() const
    {
        QStringList arguments{QStringLiteral("--data"), data.path()};
        if (!database.isEmpty())
            arguments << QStringLiteral("--database") << database;
        return arguments;
    }

    const QStringList options_;

    void start(int onPort)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TESMI_SERVER_BINARY),
                      storeArguments() << QStringLiteral("--port") << QString::number(onPort)
                                       << QStringLiteral("--access-log") << data.filePath(QStringLiteral("access.log"))
                                       << options_);
        // "tesmi-server listening on 127.0.0.1:PORT, data in …"
        const QByteArray line = process.waitForReadyRead(15000) ? process.readLine() : QByteArray();
        const qsizetype colon = line.indexOf(':');
        port = colon < 0 ? 0 : line.mid(colon + 1).split(',').value(0).toInt();
        ASSERT_GT(port, 0) << "tesmi-server did not start: " << line.constData();
    }
};

} // namespace tesmi::fakes
