// The key statistics: storing one race's keystrokes, the size of the key file
// after a thousand races, and the keyboard window opened on a year of days.
#include "race/KeyRecorder.h"
#include "stats/KeyStatistics.h"
#include "stats/KeyboardWindow.h"

#include "FakePlatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

const QString kRussian = QStringLiteral(
    "Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус? Да, но фальшивый "
    "экземпляр! Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства. ");
const QString kEnglish = QStringLiteral(
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs! How vexingly quick "
    "daft zebras jump; sphinx of black quartz, judge my vow. ");

// The keystrokes of a race of `length` characters typed on `day`: about 170 ms
// a key, one mistake in 25 keys, erased.
RaceKeys raceOn(const QDate &day, const QString &source, int length, int seed)
{
    KeyRecorder recorder;
    ClockStamp at{8 * 3600 * 1000, day};
    for (int i = 0; i < length; ++i) {
        const QChar expected = source[(i + seed * 37) % source.size()];
        at.ms += 120 + (i * 7 + seed) % 100;
        if ((i + seed) % 25 == 0) {
            recorder.wrong(expected, source[(i + seed + 3) % source.size()], at);
            at.ms += 150;
            recorder.other(at);
            at.ms += 150;
        }
        recorder.right(expected, at);
    }
    return recorder.take();
}

void StoreRaceKeys(benchmark::State &state)
{
    QTemporaryDir dir;
    fakes::FakePrompts prompts;
    KeyStatistics keys(dir.filePath(kKeysFileName), prompts);
    const RaceKeys race = raceOn(QDate(2026, 12, 11), kRussian, int(state.range(0)), 1);
    for (auto _ : state)
        keys.StoreRaceKeys(QStringLiteral("Обычный"), race);
}

// A file of `races` races of 500 characters, three a day, Russian and English in turn.
void fillKeyFile(KeyStatistics &keys, int races)
{
    const QDate first(2025, 12, 12);
    for (int race = 0; race < races; ++race)
        keys.StoreRaceKeys(race % 5 == 0 ? QStringLiteral("Обычный_in_English") : QStringLiteral("Обычный"),
                           raceOn(first.addDays(race / 3), race % 5 == 0 ? kEnglish : kRussian, 500, race));
}

void KeyFileAfterRaces(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        {
            fakes::FakePrompts prompts;
            KeyStatistics keys(dir.filePath(kKeysFileName), prompts);
            fillKeyFile(keys, int(state.range(0)));
        } // closed: the write-ahead log is folded into the file
        state.counters["file bytes"] = double(QFileInfo(dir.filePath(kKeysFileName)).size());
    }
}

void OpenKeyboardWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    fakes::FakePrompts prompts;
    KeyStatistics keys(dir.filePath(kKeysFileName), prompts);
    fillKeyFile(keys, 365 * 3); // three races a day for a year
    for (auto _ : state) {
        KeyboardWindow window(nullptr);
        window.setModes(keys.KeyModes());
        window.showFigures(keys.LoadKeyFigures(window.period(QDate(2026, 12, 12))));
        window.show();
        QApplication::processEvents();
    }
}

BENCHMARK(StoreRaceKeys)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFileAfterRaces)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenKeyboardWindow)->Unit(benchmark::kMillisecond);

} // namespace
