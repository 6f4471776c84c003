// The texts dictionary editor on 10 000 texts of about 300 characters: opening
// it, until shown and painted (budget: 300 ms), and saving it back unchanged
// (budget: 2 × the sqlite3 shell rewriting the same rows in one transaction).
#include "modes/DictionaryEditing.h"
#include "modes/DictionaryWindow.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "SqliteShell.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

// Both benchmarks open or save a texts dictionary of this many rows.
constexpr int kTexts = 10000;
const QString kMode = QStringLiteral("Тексты");

// Built once: a base database holding the texts mode filled with these texts, and a shell script
// that rewrites the same rows. Each benchmark works on a copy of the base, never on the base
// itself.
struct Fixture {
    QTemporaryDir dir;
    QString baseDatabase = dir.filePath("base.db");
    QString database = dir.filePath("data.db");
    QString script = dir.filePath("rewrite.sql");
    // Kept so that a save can be checked against them: the stored texts must equal this list, in
    // this order.
    QStringList texts;

    Fixture()
    {
        // Each text differs only by its number, so every text is about 300 characters and none
        // repeats another.
        for (int i = 0; i < kTexts; ++i) {
            texts << QStringLiteral("Текст номер %1: съешь же ещё этих мягких французских булок, да выпей чаю. "
                                    "Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
                                    "хозяйства. В чащах юга жил бы цитрус? Да, но фальшивый экземпляр! Эх, жирафы "
                                    "честно в цель шагают, да щук объять за память ёлкой. Любя, съешь щипцы.")
                         .arg(i);
        }
        auto db = Database::OpenDatabase(baseDatabase);
        EnsureSchema(*db);
        fakes::addMode(*db, {kMode, "text", "text", texts});

        // The script keeps row 1 and gives it the first text, then deletes every other row and
        // inserts the rest in order. That is the same end state as saving the editor unchanged.
        const QString table = EncodeModeName(kMode);
        QStringList sql{"BEGIN TRANSACTION;", "DELETE FROM " + table + " WHERE id <> 1;",
                        "UPDATE " + table + " SET text = " + bench::SqlText(texts.first()) + " WHERE id = 1;"};
        for (const QString &text : texts.mid(1))
            sql << "INSERT INTO " + table + " (text) VALUES (" + bench::SqlText(text) + ");";
        sql << "COMMIT;";
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the script");
        // The script ends with a newline after COMMIT, so the shell reads the final statement as a
        // whole line.
        file.write((sql.join('\n') + '\n').toUtf8());
    }

    void freshDatabase() const { bench::CopyFreshDatabase(baseDatabase, database); }
};

Fixture &fixture()
{
    // A function-local static, so the fixture is built on the first call and then shared by every
    // benchmark in this file.
    static Fixture instance;
    return instance;
}

// What F5 does for a texts dictionary, up to the window painted on the screen.
std::unique_ptr<DictionaryWindow> openEditor(Database &db, fakes::FakePrompts &prompts)
{
    // The texts are read through the editor and then shown in a window of the texts kind.
    const auto texts = DictionaryEditor(db, prompts, kMode).textsToEdit();
    auto window = std::make_unique<DictionaryWindow>(db, prompts, kMode, DictionaryWindow::Kind::Texts);
    window->showTexts(*texts);
    window->show();
    // repaint() paints at once rather than scheduling the paint, so the timed part includes
    // painting the window.
    window->repaint();
    return window;
}

void BM_OpenTextsEditor(benchmark::State &state)
{
    const Fixture &f = fixture();
    // The copy is made once, outside the timed loop, and every opening reads that one copy.
    f.freshDatabase();
    auto db = Database::OpenDatabase(f.database);
    fakes::FakePrompts prompts;
    for (auto _ : state) {
        auto window = openEditor(*db, prompts);
        // Destroying the window and handling the events this leaves behind are kept out of the
        // measured time.
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTextsEditor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveTextsEditorUnchanged(benchmark::State &state)
{
    const Fixture &f = fixture();
    fakes::FakePrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from a fresh copy, so each save writes the same rows onto the
        // same starting file.
        f.freshDatabase();
        auto db = Database::OpenDatabase(f.database);
        auto window = openEditor(*db, prompts);
        state.ResumeTiming();
        // Only the click on the window's BitBtn1 button is timed.
        window->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        state.PauseTiming();
        // The check is untimed. If the stored texts differ from the fixture's, the run is marked
        // as failed.
        if (ReadModeTexts(*db, kMode) != f.texts)
            state.SkipWithError("the texts did not come back unchanged");
        window.reset();
        // The window is released before the database it was built on.
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveTextsEditorUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SqliteShell(benchmark::State &state)
{
    const Fixture &f = fixture();
    // The shell runs the rewrite script, as the yardstick for the unchanged save.
    bench::TimeSqliteShell(state, f.script, f.baseDatabase, f.database);
}
BENCHMARK(BM_SqliteShell)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
