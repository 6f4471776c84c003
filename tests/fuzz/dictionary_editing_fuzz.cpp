// What a user does to dictionaries, as a sequence of steps on a database holding
// one dictionary of every kind: races that move books on and their
// cancelling, "Правка текста", every editor, new dictionaries and deleting.
// After every step each mode still has its settings row and its results table
// (and no results table is left without its mode), a book's `book_len` is no
// larger than its rows and its `book_poz` not negative, a memorisation set has
// a next text, a book marathon's position lies within the book, and the mode
// the user is in deals a race text without ending the program.
#include "FuzzSupport.h"

#include "modes/DictionaryCreation.h"
#include "modes/DictionaryEditing.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "platform/Termination.h"
#include "race/RaceResults.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

using namespace tesmi;

namespace {

// Says which promise broke, so that a finding explains itself.
[[noreturn]] void broken(const char *promise)
{
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

const QString kPhrases = QStringLiteral("Фразы");
const QString kTexts = QStringLiteral("Тексты");
const QString kBook = QStringLiteral("Книга");
const QString kMemorisation = QStringLiteral("Стихи");
const QString kBookMarathon = QStringLiteral("Книгомарафон");

// The modes a step picks from: the seeded ones, names only creation gives
// (one differing from another in letter case alone), and built-in ones.
const QStringList kModes{kPhrases,    kTexts,        kBook,       kMemorisation, kBookMarathon,
                         "Новый",     "НОВЫЙ",       " Ещё один", kRegularMode,  kMarathonMode,
                         kCrunchMode, kLearningMode, kDigitsMode, kSprintMode};

// What texts are made of: letters of both alphabets, every kind of blank and
// line break, quotes, and runs long enough for a marathon's minimum and for the
// bound of one race.
const QStringList kPieces{"а",
                          "Ж",
                          "ё",
                          "x",
                          "Q",
                          "7",
                          " ",
                          " ",
                          "\n",
                          "\n\n",
                          "\r\n",
                          ".",
                          ", ",
                          "\"",
                          "|",
                          "\t",
                          QString(QChar(0xA0)),
                          "—",
                          "слово ",
                          "Ещё одна фраза.\n",
                          QString(997, u'ж'),
                          QString(25013, u'к')};

// The input read step by step; past its end every read gives zero.
class Steps {
public:
    Steps(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ >= size_; }
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    int below(int n) { return byte() % n; }
    int number() { return byte() << 8 | byte(); }
    QString text()
    {
        QString text;
        for (int pieces = byte(); pieces > 0; --pieces)
            text += kPieces.at(below(int(kPieces.size())));
        return text;
    }
    QString mode() { return kModes.at(below(int(kModes.size()))); }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The database every input starts from, made once.
std::unique_ptr<Database> seededDatabase()
{
    auto db = fuzz::freshDatabase();
    const QString sentences = QStringLiteral("Первое предложение книги. Второе, чуть длиннее первого. Третье. "
                                             "Четвёртое предложение. Пятое и последнее.");
    const QList<NewDictionary> dictionaries{
        {.name = kPhrases, .type = DictionaryType::Phrases, .number = 80, .text = "раз два\nтри\nчетыре пять"},
        {.name = kTexts, .type = DictionaryType::Texts, .text = "Первый текст.\n\nВторой текст.\n\nТретий."},
        {.name = kBook, .type = DictionaryType::Book, .number = 50, .text = sentences},
        {.name = kMemorisation, .type = DictionaryType::Memorisation, .number = 150, .text = "Раз.\n\nДва.\n\nТри."},
        {.name = kBookMarathon, .type = DictionaryType::BookMarathon, .text = sentences.repeated(300)},
    };
    for (const NewDictionary &dictionary : dictionaries)
        CreateDictionary(*db, dictionary);
    // Enough points for every cancelling a run may ask for.
    SetSetting(*db, QStringLiteral("level"), QStringLiteral("2000000000"));
    return db;
}

// A copy of the seeded database, page by page: every step commits, and a run
// should neither wait for a disk nor depend on the inputs before it.
std::unique_ptr<Database> freshCopy()
{
    static const std::unique_ptr<Database> seeded = seededDatabase();
    auto db = Database::OpenDatabase(QStringLiteral(":memory:"));
    sqlite3_backup *backup = sqlite3_backup_init(db->handle(), "main", seeded->handle(), "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE || sqlite3_backup_finish(backup) != SQLITE_OK)
        broken("the seeded database copies");
    return db;
}

int intSetting(Database &db, const QString &mode, const char *column)
{
    bool read = false;
    const int value = GetModeSetting(db, mode, QString::fromLatin1(column)).toInt(&read);
    if (!read)
        broken("a position is a number");
    return value;
}

// Only the kinds that read a position have one.
void checkBookPlace(Database &db, const QString &mode, const ModeKind &kind, int rows)
{
    if (kind.ModeType == QStringLiteral("book")) {
        const int length = intSetting(db, mode, "book_len");
        const int position = intSetting(db, mode, "book_poz");
        if (length < 0 || length > rows || position < 0)
            broken("a book's book_len is within its rows and its book_poz not negative");
        if (kind.ModeSubtype == QStringLiteral("zubr") && position >= length)
            broken("a memorisation set has a next text");
    }
    if (kind.ModeType == QStringLiteral("marathon") && kind.ModeSubtype == QStringLiteral("book")) {
        const int position = intSetting(db, mode, "book_poz");
        if (position < 0 || position > GetModeSetting(db, mode, QStringLiteral("text")).size())
            broken("a book marathon's position lies within the book");
    }
}

void checkModes(Database &db)
{
    const QStringList modeTables = ModeTables(db);
    for (const QString &table : modeTables) {
        const QString mode = DecodeModeName(table);
        const QString quoted = QuoteIdentifier(table);
        if (!db.TableExists(ResultsTableName(mode))
            || db.Query(QStringLiteral("SELECT 1 FROM %1 WHERE id = 1").arg(quoted)).count() != 1)
            broken("every mode has its settings row and its results table");
        const int rows = db.Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted)).value().toInt();
        checkBookPlace(db, mode, LoadModeKind(db, mode), rows);
    }
    // A results table whose mode went would come back with a mode of that name.
    for (const QString &table : db.QueryColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                              "AND name LIKE '\\_%' ESCAPE '\\'")))
        if (IsModeTable(table.mid(1)) && !modeTables.contains(table.mid(1)))
            broken("no results table outlives its mode");
}

// The program from the user's side: the current mode, its race text and the
// result of the last race.
class Program {
public:
    explicit Program(Database &db)
        : db_(db), session_(db, world_.fake.prompts), generator_(db, world_.fake.random, world_.guard),
          results_(db, session_, world_.guard, world_.fake.prompts)
    {
        session_.start(kRegularMode);
        session_.SwitchMode(kRegularMode, true);
        dealText();
    }

    void step(Steps &steps)
    {
        switch (steps.below(7)) {
        case 0:
            switchTo(steps.mode());
            break;
        case 1:
            finishRace(steps);
            break;
        case 2:
            if (results_.CancelResult().cancelled)
                dealText();
            break;
        case 3:
            editRaceText(steps);
            break;
        case 4:
            editMode(steps);
            break;
        case 5:
            createDictionary(steps);
            break;
        case 6:
            deleteMode();
            break;
        }
    }

private:
    DictionaryEditor editor() { return DictionaryEditor(db_, world_.fake.prompts, session_.CurrentMode()); }

    // Every mode the user can reach deals its texts.
    void dealText()
    {
        try {
            text_ = generator_.MakeRaceText(session_.CurrentMode(), session_.kind(), session_.MarathonMinutes(),
                                            text_.CurrentTextId);
        } catch (const TerminationRequested &) {
            broken("the current mode deals a race text");
        }
    }

    void switchTo(const QString &mode)
    {
        if (!ModeExists(db_, mode))
            return;
        session_.SwitchMode(mode);
        dealText();
    }

    void after(EditResult result)
    {
        if (result == EditResult::Deleted)
            session_.ReturnToDefaultMode();
        if (result != EditResult::Unchanged)
            switchTo(session_.CurrentMode());
    }

    // A race at a plausible speed, faultless or not; a marathon types part of
    // its window or, where that was the book's last, all of it.
    void finishRace(Steps &steps)
    {
        RaceOutcome outcome;
        outcome.TextKind = text_.TextKind;
        outcome.textLength = int(text_.RaceText.size());
        outcome.ErrorCount = steps.below(2);
        if (outcome.marathon()) {
            outcome.TypedCount = steps.number() % (outcome.textLength + 1);
            outcome.reason = text_.MarathonRest.isEmpty() && outcome.TypedCount == outcome.textLength
                                 ? RaceOutcome::Reason::MarathonTextExhausted
                                 : RaceOutcome::Reason::MarathonTimeUp;
        }
        const int speed = 50 + steps.below(1000);
        // A marathon lasts at least as long as typing its window would take.
        const int measured = std::max(outcome.characters(), outcome.textLength);
        outcome.elapsedMs = std::max<qint64>(1, qint64(measured) * 60000 / speed);
        outcome.sinceStartMs = outcome.elapsedMs;
        outcome.finishedAt = QDateTime(QDate(2026, 12, 11), QTime(12, 0));
        try {
            results_.FinishRace(outcome);
        } catch (const TerminationRequested &) {
            broken("a plausible race is stored");
        }
        dealText();
    }

    // "Правка текста" on the last race's text, as its window offers it.
    void editRaceText(Steps &steps)
    {
        if (!EditRefusal(session_.CurrentMode()).isEmpty() || !editor().text(text_.CurrentTextId))
            return;
        const ModeKind &kind = session_.kind();
        const bool marathonOfTexts =
            kind.ModeType == QStringLiteral("marathon") && kind.ModeSubtype == QStringLiteral("text");
        if (steps.below(2) == 0 || marathonOfTexts)
            after(editor().saveRaceText(text_.CurrentTextId, text_.TextKind, steps.text()));
        else
            after(editor().deleteRaceText(text_.CurrentTextId));
    }

    // "Изменить/удалить режим": the editor the mode gets.
    void editMode(Steps &steps)
    {
        const QString mode = session_.CurrentMode();
        switch (ChooseModeEditor(mode, session_.kind(), world_.fake.prompts)) {
        case ModeEditor::None:
            break;
        case ModeEditor::Texts:
            after(editor().saveTexts(steps.text()));
            break;
        case ModeEditor::Phrases:
            after(editor().savePhrases(steps.text(), QString::number(steps.number())));
            break;
        case ModeEditor::Book: {
            const QString number = QString::number(steps.below(12));
            if (editor().fragment(number))
                after(editor().saveFragment(number, steps.text()));
            break;
        }
        case ModeEditor::TextLength:
            after(editor().saveTextLength(QString::number(steps.number())));
            break;
        case ModeEditor::MarathonLength: {
            const int minutes = 5 * (1 + steps.below(6));
            editor().saveMarathonMinutes(minutes);
            session_.setMarathonMinutes(minutes);
            break;
        }
        }
    }

    // "Удалить" of the texts, phrases and book editors; the other modes have none.
    void deleteMode()
    {
        const ModeEditor chosen = ChooseModeEditor(session_.CurrentMode(), session_.kind(), world_.fake.prompts);
        if (chosen == ModeEditor::Texts || chosen == ModeEditor::Phrases || chosen == ModeEditor::Book)
            after(editor().deleteMode(kDeleteTextsQuestion));
    }

    void createDictionary(Steps &steps)
    {
        NewDictionary dictionary;
        dictionary.name = steps.mode();
        dictionary.type = DictionaryType(steps.below(5));
        dictionary.number = 50 + steps.below(751);
        dictionary.marathonMinutes = 5 * (1 + steps.below(6));
        dictionary.text = steps.text();
        if (CheckNewDictionary(db_, dictionary))
            return;
        CreateDictionary(db_, dictionary);
        switchTo(DictionaryName(dictionary.name));
    }

    Database &db_;
    fuzz::World world_;
    ModeSession session_;
    RaceTextGenerator generator_;
    RaceResults results_;
    RaceTextResult text_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto db = freshCopy();
    Program program(*db);
    Steps steps(data, size);
    while (!steps.done()) {
        program.step(steps);
        checkModes(*db);
    }
    return 0;
}
