// Adding a dictionary of one's own. Storing a book of 5 MB (about 2.5 million
// characters in fragments of at least 400) and 100 000 phrases, each beside the
// sqlite3 shell inserting the same rows in one transaction (budget: 2 × the
// shell); the book's file loaded into the window's text box, until painted
// (budget: 1 s); and a book marathon made of that book: its next window, and the
// first text of a race, from the start, the middle and the end of the book
// (budget: 20 ms, flat in the book's length).
#include "modes/BookText.h"
#include "modes/DictionaryCreation.h"
#include "modes/DictionaryTextBox.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Guard.h"
#include "util/TextDecoding.h"

#include "FakePlatform.h"
#include "SqliteShell.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

constexpr int kBookBytes = 5 * 1024 * 1024;
constexpr int kFragment = 400;
constexpr int kPhrases = 100000;
const QString kBookMode = QStringLiteral("Моя книга");
const QString kPhrasesMode = QStringLiteral("Мои фразы");
const QString kMarathonMode = QStringLiteral("Мой книгомарафон");

// Sentences of varied length in paragraphs, the way a book's text file reads.
QString makeBook()
{
    const QStringList sentences{
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю."),
        QStringLiteral("Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства!"),
        QStringLiteral("В чащах юга жил бы цитрус?"),
        QStringLiteral("Да, но фальшивый экземпляр; эх, жирафы честно в цель шагают, да щук объять за память ёлкой."),
    };
    QString book;
    for (int i = 0; book.size() * 2 < kBookBytes; ++i) {
        book += sentences.at(i % sentences.size());
        book += i % 7 == 6 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return book;
}

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(content);
}

// What the shell runs for a dictionary of these texts: the tables, row 1 and
// every other text, in one transaction.
QByteArray shellScript(const QString &mode, const QStringList &texts)
{
    const QString table = QuoteIdentifier(EncodeModeName(mode));
    QStringList declared;
    for (const QString &column : DictionaryLayoutColumns())
        declared << column
                        + (column == QStringLiteral("id") ? QStringLiteral(" INTEGER PRIMARY KEY")
                                                          : QStringLiteral(" TEXT"));
    QStringList sql{QStringLiteral("BEGIN TRANSACTION;"), CreateResultsTableSql(mode) + u';',
                    QStringLiteral("CREATE TABLE %1 (%2);").arg(table, declared.join(QStringLiteral(", ")))};
    for (const QString &text : texts)
        sql << QStringLiteral("INSERT INTO %1 (text) VALUES (%2);").arg(table, bench::SqlText(text));
    sql << QStringLiteral("UPDATE %1 SET book_len = (SELECT count(*) FROM %1) WHERE id = 1;").arg(table);
    sql << QStringLiteral("COMMIT;");
    return sql.join(u'\n').toUtf8() + '\n';
}

struct Fixture {
    QTemporaryDir dir;
    QString baseDatabase = dir.filePath("base.db");
    QString database = dir.filePath("data.db");
    QString bookFile = dir.filePath("book.txt");
    QString bookScript = dir.filePath("book.sql");
    QString phrasesScript = dir.filePath("phrases.sql");
    QString book = makeBook();
    QString phrases;

    Fixture()
    {
        EnsureSchema(*Database::OpenDatabase(baseDatabase));
        write(bookFile, book.toUtf8());
        write(bookScript, shellScript(kBookMode, CutBookFragments(PrepareBookText(book), kFragment)));
        QStringList lines;
        for (int i = 0; i < kPhrases; ++i)
            lines << QStringLiteral("фраза номер %1 для тренировки").arg(i);
        phrases = lines.join(u'\n');
        write(phrasesScript, shellScript(kPhrasesMode, SplitPhrases(phrases, true)));
    }

    void freshDatabase() const { bench::CopyFreshDatabase(baseDatabase, database); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void store(benchmark::State &state, DictionaryType type, const QString &name, const QString &text, int number)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.freshDatabase();
        state.ResumeTiming();
        auto db = Database::OpenDatabase(f.database);
        CreateDictionary(*db, {name, type, number, 5, text, 0});
    }
}

void BM_StoreBook(benchmark::State &state)
{
    store(state, DictionaryType::Book, kBookMode, fixture().book, kFragment);
}
BENCHMARK(BM_StoreBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShellBook(benchmark::State &state)
{
    bench::TimeSqliteShell(state, fixture().bookScript, fixture().baseDatabase, fixture().database);
}
BENCHMARK(BM_ShellBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StorePhrases(benchmark::State &state)
{
    store(state, DictionaryType::Phrases, kPhrasesMode, fixture().phrases, 300);
}
BENCHMARK(BM_StorePhrases)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShellPhrases(benchmark::State &state)
{
    bench::TimeSqliteShell(state, fixture().phrasesScript, fixture().baseDatabase, fixture().database);
}
BENCHMARK(BM_ShellPhrases)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file read and decoded, then put into the shown box piece by piece, as
// "Загрузить из файла" does.
void BM_LoadBookIntoBox(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        DictionaryTextBox box;
        box.resize(600, 400);
        box.show();
        QFile file(f.bookFile);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the book");
        box.setText(DecodeText(file.readAll()).value_or(QString()));
        box.repaint();
        benchmark::DoNotOptimize(box.editor()->document());
    }
}
BENCHMARK(BM_LoadBookIntoBox)->Unit(benchmark::kMillisecond)->Iterations(3);

// A book marathon of the whole book, its place `percent` of the way in.
struct Marathon {
    QTemporaryDir dir;
    std::unique_ptr<Database> db = Database::OpenDatabase(dir.filePath("data.db"));

    explicit Marathon(int percent)
    {
        EnsureSchema(*db);
        CreateDictionary(*db, {kMarathonMode, DictionaryType::BookMarathon, 0, 5, fixture().book, 0});
        const qint64 length =
            NormaliseStoredText(GetModeSetting(*db, kMarathonMode, QStringLiteral("text")), true).size();
        SetModeSettings(*db, kMarathonMode, {{QStringLiteral("book_poz"), QString::number(length * percent / 100)}});
    }
};

void BM_BookMarathonNextWindow(benchmark::State &state)
{
    const Marathon marathon(int(state.range(0)));
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    RaceTextGenerator generator(*marathon.db, fake.random, guard);
    // A race from the start holds the whole book; one from a later place, 24 100 characters of it.
    const UnshownText text =
        generator.MakeRaceText(kMarathonMode, LoadModeKind(*marathon.db, kMarathonMode), 5, "1").MarathonRest;
    for (auto _ : state) {
        UnshownText rest = text;
        benchmark::DoNotOptimize(CutMarathonWindow(rest));
    }
}
BENCHMARK(BM_BookMarathonNextWindow)->Arg(0)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

void BM_BookMarathonFirstText(benchmark::State &state)
{
    const Marathon marathon(int(state.range(0)));
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    RaceTextGenerator generator(*marathon.db, fake.random, guard);
    const ModeKind kind = LoadModeKind(*marathon.db, kMarathonMode);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.MakeRaceText(kMarathonMode, kind, 5, "1"));
}
BENCHMARK(BM_BookMarathonFirstText)->Arg(0)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace
