/*
 * Runs a Python FTP script as a child process that serves `root` with a fixed user and password,
 * an optional rate limit and, on request, write access. The script's first line of output is taken
 * as its port, which account() hands to the code under test. Tests bypass FTP for setup and
 * checks: put() and stored() work directly on the served folder. stop(), also called by the
 * destructor, kills the process; pause() and resume() freeze and thaw it with signals.
 */
#pragma once

#include "online/ServiceAccess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace tesmi::fakes {

// A real FTP server (pyftpdlib) on a free loopback port, serving a temporary
// folder (or a given one); it ends with the object.
class FtpServer {
public:
    enum class Access { ReadOnly, Writable };

    // `bytesPerSecond` 0 serves at full speed.
    explicit FtpServer(int bytesPerSecond = 0, Access access = Access::ReadOnly, const QString &served = QString())
        : root(served.isEmpty() ? folder.path() : served)
    {
        QStringList arguments{QStringLiteral(TESMI_FTP_SERVER_SCRIPT), root.path(), user(), password(),
                              QString::number(bytesPerSecond)};
        if (access == Access::Writable)
            arguments << QStringLiteral("writable");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TESMI_PYTHON), arguments);
        // Waits up to 15 s for that first line; if none comes, port stays 0.
        if (process.waitForReadyRead(15000))
            port = process.readLine().trimmed().toInt();
        // Non-fatal: the test goes on with port 0, so account() then names port 0.
        EXPECT_GT(port, 0) << "the FTP server did not start";
    }
    ~FtpServer() { stop(); }

    static QString user() { return QStringLiteral("reader"); }
    static QString password() { return QStringLiteral("secret-of-24-characters!"); }

    FtpAccount account() const { return {QStringLiteral("127.0.0.1"), port, user(), password()}; }

    void put(const QString &name, const QByteArray &bytes) const
    {
        // Writes straight into the served folder, not through FTP; a failed open returns from
        // put() and fails the test.
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray stored(const QString &name) const
    {
        QFile file(root.filePath(name));
        // Returns an empty array both for a missing file and for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void stop()
    {
        // Makes stop() harmless to repeat, so a test may stop early and the destructor calls it
        // again.
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }
    // Freezes the server without closing its connections.
    void pause() { ::kill(pid_t(process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(process.processId()), SIGCONT); }

    // Declared before root so it already exists when the constructor initializes root from its
    // path.
    QTemporaryDir folder;
    QDir root;
    QProcess process;
    int port = 0;
};

} // namespace tesmi::fakes
