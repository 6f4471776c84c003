// The sqlite3 shell is the yardstick of the storing benchmarks: it runs a script
// of the same statements on a fresh copy of the same database.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

namespace tesmi::bench {

// A text as an SQL string literal for the shell's script.
inline QString SqlText(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Every iteration stores into the same starting file.
inline void CopyFreshDatabase(const QString &base, const QString &database)
{
    QFile::remove(database);
    QFile::copy(base, database);
}

// Times the shell running script on a fresh copy of base, placed at database.
inline void TimeSqliteShell(benchmark::State &state, const QString &script, const QString &base,
                            const QString &database)
{
    for (auto _ : state) {
        state.PauseTiming();
        CopyFreshDatabase(base, database);
        state.ResumeTiming();
        QProcess shell;
        shell.setStandardInputFile(script);
        shell.start(QStringLiteral(TESMI_SQLITE_SHELL), {database});
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            state.SkipWithError("the sqlite3 shell failed");
    }
}

} // namespace tesmi::bench
