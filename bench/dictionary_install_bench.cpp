// Installing a dictionary of 100 000 texts, against the sqlite3 shell running
// the same statements in one transaction. Budget: at most 2 × the shell.
#include "online/Repository.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include "SqliteShell.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

constexpr int kTexts = 100000;
// The table's name is also the base name of the dictionary file that gets installed.
const QString kTable = QStringLiteral("AAAAaaab");

struct Fixture {
    QTemporaryDir dir;
    QString baseDatabase = dir.filePath("base.db");
    // The dictionary file is written next to the databases, under the table's name with the .ttb
    // suffix.
    QString dictionary = dir.filePath(kTable + ".ttb");
    QString script = dir.filePath("install.sql");
    QString database = dir.filePath("data.db");

    Fixture()
    {
        EnsureSchema(*Database::OpenDatabase(baseDatabase));
        // These three statements drop any old table, create it, and insert row 1 with only its
        // type and subtype. The dictionary file and the shell script both use them.
        const QStringList statements{"DROP TABLE IF EXISTS " + kTable,
                                     "CREATE TABLE " + kTable
                                         + " (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)",
                                     "INSERT INTO " + kTable + " (type, subtype) VALUES ('text', 'text')"};
        QStringList texts;
        for (int i = 0; i < kTexts; ++i)
            texts << QStringLiteral("Текст номер %1: съешь же ещё этих мягких французских булок, да выпей чаю. "
                                    "Широкая электрификация южных губерний даст мощный толчок подъёму.")
                         .arg(i);
        // Layout of the dictionary file: two empty lines, then the three statements, then one text
        // per line. Every line, the last included, ends in CRLF.
        write(dictionary, (QStringList{"", ""} + statements + texts).join("\r\n") + "\r\n");

        QStringList sql{"BEGIN TRANSACTION;"};
        for (const QString &statement : statements)
            sql << statement + ';';
        // Row 1 receives the first text and every other text becomes a new row. The texts sit
        // between plain quotes, which works because none of them holds an apostrophe.
        sql << "UPDATE " + kTable + " SET text = '" + texts.first() + "' WHERE id = 1;";
        for (const QString &text : texts.mid(1))
            sql << "INSERT INTO " + kTable + " (text) VALUES ('" + text + "');";
        sql << "COMMIT;";
        write(script, sql.join('\n') + '\n');
    }

    static void write(const QString &path, const QString &content)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + path.toStdString());
        // Both files are written as UTF-8.
        file.write(content.toUtf8());
    }

    void freshDatabase() const { bench::CopyFreshDatabase(baseDatabase, database); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_InstallDictionary(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.freshDatabase();
        state.ResumeTiming();
        auto db = Database::OpenDatabase(f.database);
        // The install is given the file's path and its file name. Opening the database is part of
        // the timed work.
        InstallDictionary(*db, f.dictionary, kTable + ".ttb");
    }
}
BENCHMARK(BM_InstallDictionary)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SqliteShell(benchmark::State &state)
{
    const Fixture &f = fixture();
    // The yardstick: the shell running the same statements on a fresh copy.
    bench::TimeSqliteShell(state, f.script, f.baseDatabase, f.database);
}
BENCHMARK(BM_SqliteShell)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Supplies main() for the benchmark runner.
BENCHMARK_MAIN();
