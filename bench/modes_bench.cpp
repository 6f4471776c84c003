// The next text of a large texts or phrases mode, and the mode list over many modes.
#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "util/Guard.h"

#include <QTemporaryDir>

#include "FakePlatform.h"

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

// Lengths run from 150 to 599 characters in steps of 37 modulo 450; for example, i = 1 gives 187.
// The ten repeats of the sentence cap the longest texts.
QString sampleText(int i)
{
    const QString sentence = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ");
    return sentence.repeated(10).left(150 + (i * 37) % 450);
}

// Creates a mode table and its results table, all in one transaction. Row 1 carries the type, the
// subtype 'text' and the dlina '300'; the other rows - 1 rows hold only text.
void makeMode(Database &db, const QString &mode, const QString &type, int rows)
{
    Transaction transaction(db);
    const QString table = QuoteIdentifier(EncodeModeName(mode));
    db.Execute(
        QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT, dlina TEXT)")
            .arg(table));
    db.Execute(CreateResultsTableSql(mode));
    db.Execute(QStringLiteral("INSERT INTO %1 (text, type, subtype, dlina) VALUES (?, ?, 'text', '300')").arg(table),
               {sampleText(0), type});
    // A single prepared insert is reused for every remaining row.
    Statement insert(db, QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(table));
    for (int i = 1; i < rows; ++i)
        insert.run({sampleText(i)});
    transaction.commit();
}

void makeTextsMode(Database &db, const QString &mode, int rows)
{
    makeMode(db, mode, QStringLiteral("text"), rows);
}

void nextTextOfLargeMode(benchmark::State &state, const QString &type)
{
    QTemporaryDir dir;
    auto db = Database::OpenDatabase(dir.filePath("data.db"));
    EnsureSchema(*db);
    // The mode gets state.range(0) rows, which is 100 000 for both benchmarks.
    makeMode(*db, "Большой", type, int(state.range(0)));
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    RaceTextGenerator generator(*db, fake.random, guard);
    // The mode's kind is loaded once, outside the loop, so each iteration times only making the
    // next text.
    const ModeKind kind = LoadModeKind(*db, "Большой");
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.MakeRaceText("Большой", kind, 5, "1"));
}

void BM_NextTextOfLargeMode(benchmark::State &state)
{
    nextTextOfLargeMode(state, QStringLiteral("text"));
}

void BM_NextTextOfLargePhrasesMode(benchmark::State &state)
{
    // The same table, but with row 1 carrying the type slova.
    nextTextOfLargeMode(state, QStringLiteral("slova"));
}

void BM_FillModeList(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = Database::OpenDatabase(dir.filePath("data.db"));
    EnsureSchema(*db);
    const int modes = 100;
    // For example, 200 000 results across 100 modes gives 2 000 results per mode.
    const int resultsPerMode = int(state.range(0)) / modes;
    for (int m = 0; m < modes; ++m) {
        const QString mode = QStringLiteral("Режим %1").arg(m);
        // Each mode has just one text; its results table is what makes it large.
        makeTextsMode(*db, mode, 1);
        Transaction transaction(*db);
        Statement insert(*db, QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                                  .arg(QuoteIdentifier(ResultsTableName(mode))));
        for (int r = 0; r < resultsPerMode; ++r)
            insert.run({"60", "300", "1,000", "09.12.2010 9:05:03", "2"});
        transaction.commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FillModeList(*db));
}

BENCHMARK(BM_NextTextOfLargeMode)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextTextOfLargePhrasesMode)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillModeList)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
