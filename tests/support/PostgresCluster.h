#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace tesmi::fakes {

// A private PostgreSQL cluster of Debian's postgresql package in a temporary
// folder, listening on a Unix socket there and nowhere else; stopped and
// removed with the object. PostgreSQL refuses to run as root, so when the
// tests do, the cluster runs as `nobody`.
//
// Link the test with ${TESMI_POSTGRES_DEFINITIONS} (see tests/CMakeLists.txt).
class PostgresCluster {
public:
    PostgresCluster()
    {
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            EXPECT_TRUE(nobody && chown(qPrintable(folder_.path()), nobody->pw_uid, nobody->pw_gid) == 0);
        }
        // Without fsync: the tests kill server processes, never the database.
        started_ =
            run("initdb", {"-D", dataPath(), "-A", "trust", "-U", "tesmi", "-E", "UTF8", "--locale=C", "-N"})
            && run("pg_ctl", {"-D", dataPath(), "-w", "-s", "-l", folder_.filePath("log"), "-o",
                              "-F -k " + folder_.path() + " -c listen_addresses= -c max_connections=60", "start"});
        EXPECT_TRUE(started_) << "the PostgreSQL cluster did not start";
    }
    ~PostgresCluster()
    {
        if (started_)
            run("pg_ctl", {"-D", dataPath(), "-s", "-m", "immediate", "stop"});
    }
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // One cluster for the test process, started when first asked for.
    static PostgresCluster &shared()
    {
        static PostgresCluster cluster;
        return cluster;
    }

    // A new empty database; its address for tesmi-server --database.
    QString createDatabase()
    {
        const QString name = QStringLiteral("tesmi_%1").arg(++databases_);
        EXPECT_TRUE(run("createdb", {"-h", folder_.path(), "-U", "tesmi", name}));
        return address(name);
    }

    QString address(const QString &database) const
    {
        return QStringLiteral("postgresql:///%1?host=%2&user=tesmi").arg(database, folder_.path());
    }

    // Runs SQL on the database at `address`; what it printed, one row a line,
    // columns apart by "|".
    QByteArray sql(const QString &address, const QString &statements)
    {
        QByteArray output;
        EXPECT_TRUE(
            run("psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", address, "-c", statements}, &output))
            << output.constData();
        return output;
    }

private:
    QString dataPath() const { return folder_.filePath("data"); }

    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        const QString binary = QDir(QStringLiteral(TESMI_POSTGRES_BIN)).filePath(program);
        if (geteuid() == 0)
            process.start(QStringLiteral("runuser"), QStringList{"-u", "nobody", "--", binary} + arguments);
        else
            process.start(binary, arguments);
        const bool finished = process.waitForFinished(60000);
        const QByteArray printed = process.readAllStandardOutput() + process.readAllStandardError();
        if (output)
            *output = printed;
        const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ok && !output)
            ADD_FAILURE() << program.toStdString() << " failed: " << printed.constData();
        return ok;
    }

    QTemporaryDir folder_;
    bool started_ = false;
    int databases_ = 0;
};

} // namespace tesmi::fakes
