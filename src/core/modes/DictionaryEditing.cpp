/*
 * Editing rules for existing modes. EditRefusal and ChooseModeEditor decide whether a mode may be
 * edited and which editor opens. DictionaryEditor checks what the user typed, asks or warns
 * through Prompts, and writes to the mode's table under its encoded, quoted name. Writes of more
 * than one statement run in a Transaction. Each save returns an EditResult telling the window
 * whether to stay, switch to the mode again, or go back to Обычный. The free functions format
 * texts for the editors' boxes and give their character counts.
 */
#include "modes/DictionaryEditing.h"

#include "modes/BuiltInModes.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "platform/Prompts.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"

#include <QHash>

namespace tesmi {

namespace {

// saveTextLength refuses generated texts shorter than this.
constexpr int kShortestGeneratedText = 10;

// Digits only: no sign, no blanks, nothing a user would not call a number.
std::optional<int> wholeNumber(const QString &text)
{
    // Nine digits at most, so toInt cannot overflow an int. "0123" gives 123; "-5", " 5" and ""
    // give nothing.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toInt();
}

// An empty box, or one holding a single space, counts as nothing to save.
bool emptyBox(const QString &box)
{
    return box.isEmpty() || box == QStringLiteral(" ");
}

} // namespace

// Exact, case-sensitive comparison. ХРУСТяшки and Обучение are not here: ChooseModeEditor shows
// their notes instead.
QString EditRefusal(const QString &mode)
{
    // Tested in this order; the message spells the name as the user reads it.
    static const QList<std::pair<QString, QString>> refused{
        {kErrorlessMode, QStringLiteral("Безошибочный")},
        {kShortTextsMode, QStringLiteral("Короткие тексты")},
        {kRegularMode, QStringLiteral("Обычный")},
        {kMiniMarathonMode, QStringLiteral("Мини-марафон")},
        {kRegularEnglishMode, QStringLiteral("Обычный in English")},
        {kFrequencyMode, QStringLiteral("Частотный словарь")},
    };
    for (const auto &[name, shown] : refused) {
        if (mode == name)
            return QStringLiteral("Данная функция недоступна для режима \"%1\"").arg(shown);
    }
    return {};
}

// Refusals and the two notes come first, then the marathon type before any name, then the
// generated modes by name, then the editor chosen by type. Any other type opens nothing.
ModeEditor ChooseModeEditor(const QString &mode, const ModeKind &kind, Prompts &prompts)
{
    if (const QString refusal = EditRefusal(mode); !refusal.isEmpty()) {
        prompts.message(refusal);
        return ModeEditor::None;
    }
    if (mode == kCrunchMode || mode == kLearningMode) {
        prompts.message(mode == kCrunchMode ? kCrunchNote : kLearningNote);
        return ModeEditor::None;
    }
    if (kind.ModeType == QStringLiteral("marathon"))
        return ModeEditor::MarathonLength;
    if (mode == kDigitsMode || mode == kLettersMode || mode == kEnglishLettersMode)
        return ModeEditor::TextLength;
    static const QHash<QString, ModeEditor> byType{
        {QStringLiteral("text"), ModeEditor::Texts},
        {QStringLiteral("slova"), ModeEditor::Phrases},
        {QStringLiteral("book"), ModeEditor::Book},
    };
    return byType.value(kind.ModeType, ModeEditor::None);
}

DictionaryEditor::DictionaryEditor(Database &db, Prompts &prompts, QString mode)
    : db_(db), prompts_(prompts), mode_(std::move(mode))
{
}

// Every statement takes the table name from here, encoded and quoted as an identifier.
QString DictionaryEditor::table() const
{
    return QuoteIdentifier(EncodeModeName(mode_));
}

std::optional<QStringList> DictionaryEditor::textsToEdit()
{
    // All texts are read before asking; more than kLargeDictionary of them make the user confirm
    // first.
    QStringList texts = ReadModeTexts(db_, mode_);
    if (texts.size() > kLargeDictionary && !prompts_.askYesNo(kLargeDictionaryQuestion, kLargeDictionaryCaption))
        return std::nullopt;
    return texts;
}

std::optional<QString> DictionaryEditor::text(const QString &id)
{
    // The id is bound as a parameter; no row yields nothing.
    const QueryResult row = db_.Query(QStringLiteral("SELECT text FROM %1 WHERE id = ?").arg(table()), {id});
    if (row.count() == 0)
        return std::nullopt;
    return row.value();
}

// A marathon text must reach kMarathonMinimumLength and is not held to one race's length; any
// other text is, and tooLong shows the refusal. An empty box saves nothing and shows nothing.
EditResult DictionaryEditor::saveRaceText(const QString &id, const QString &textKind, const QString &box)
{
    if (emptyBox(box))
        return EditResult::Unchanged;
    if (textKind == QStringLiteral("marathon") && box.size() < kMarathonMinimumLength) {
        prompts_.message(kMarathonTooShortMessage);
        return EditResult::Unchanged;
    }
    if (textKind != QStringLiteral("marathon") && tooLong({box}))
        return EditResult::Unchanged;
    db_.Execute(QStringLiteral("UPDATE %1 SET text = ? WHERE id = ?").arg(table()), {box, id});
    return EditResult::Changed;
}

EditResult DictionaryEditor::deleteRaceText(const QString &id)
{
    const ModeKind kind = LoadModeKind(db_, mode_);
    // A book marathon's one text is the whole book: deleting it deletes the book.
    if (kind.ModeType == QStringLiteral("marathon") && kind.ModeSubtype == QStringLiteral("book"))
        return deleteMode(kDeleteTextsQuestion);
    // A table with a single row keeps it: the user is told to replace the text or delete the
    // dictionary.
    if (db_.Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())).value().toInt() == 1) {
        prompts_.message(kOnlyTextMessage);
        return EditResult::Unchanged;
    }
    // Row one carries the mode's settings and cannot be removed.
    if (id == QStringLiteral("1")) {
        prompts_.message(kFirstFragmentMessage);
        return EditResult::Unchanged;
    }
    if (!prompts_.askBeforeDeleting(kDeleteTextQuestion, kDeleteTextCaption))
        return EditResult::Unchanged;
    deleteRow(id);
    return EditResult::Changed;
}

// A book reads its fragments in table order up to `book_len`, from `book_poz`
// on: both follow the rows that are left, so no fragment is skipped and none
// beyond the last is looked for.
void DictionaryEditor::deleteRow(const QString &id)
{
    Transaction transaction(db_);
    // The row's place among the rows in id order, counted before the delete. With ids 1, 2, 4 and
    // 5, deleting 4 gives place 3.
    const int place =
        db_.Query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id <= ?").arg(table()), {id}).value().toInt();
    db_.Execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table()), {id});
    const ModeKind kind = LoadModeKind(db_, mode_);
    if (kind.ModeType == QStringLiteral("book")) {
        bool lengthRead = false;
        bool positionRead = false;
        // Both settings must read as numbers; otherwise only the row is deleted.
        int length = GetModeSetting(db_, mode_, QStringLiteral("book_len")).toInt(&lengthRead);
        int position = GetModeSetting(db_, mode_, QStringLiteral("book_poz")).toInt(&positionRead);
        if (lengthRead && positionRead) {
            const int rows = db_.Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())).value().toInt();
            // With book_len 5 and book_poz 4, deleting place 3 gives 4 and 3. book_len is also
            // capped at the rows left.
            if (place <= length)
                --length;
            length = std::min(length, rows);
            if (place <= position)
                --position;
            // A memorisation set always has a next text: past the last, the pass starts over.
            if (kind.ModeSubtype == QStringLiteral("zubr") && position >= length)
                position = 0;
            db_.Execute(QStringLiteral("UPDATE %1 SET book_len = ?, book_poz = ? WHERE id = 1").arg(table()),
                        {QString::number(length), QString::number(position)});
        }
    }
    transaction.commit();
}

EditResult DictionaryEditor::deleteMode(const QString &question, const QString &caption)
{
    if (!prompts_.askBeforeDeleting(question, caption))
        return EditResult::Unchanged;
    // Both tables or neither: a mode table without its results breaks the mode list.
    Transaction transaction(db_);
    // IF EXISTS lets a mode be deleted even when one of its tables is already gone.
    db_.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QuoteIdentifier(ResultsTableName(mode_))));
    db_.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table()));
    transaction.commit();
    return EditResult::Deleted;
}

bool DictionaryEditor::tooLong(const QStringList &texts)
{
    // Shows the refusal for the first text that is too long, and reports whether there was one.
    const std::optional<QString> refusal = TextTooLongRefusal(texts);
    if (refusal)
        prompts_.message(*refusal);
    return refusal.has_value();
}

bool DictionaryEditor::boxLongEnough(const QString &box)
{
    // The same minimum CheckNewDictionary applies to a new dictionary's text.
    if (box.size() >= kMinimumBoxLength)
        return true;
    prompts_.message(kTextTooShortMessage);
    return false;
}

EditResult DictionaryEditor::saveTexts(const QString &box, const Progress &progress)
{
    if (!boxLongEnough(box))
        return EditResult::Unchanged;
    // The box is checked as a whole first, then each split text is checked for race length, before
    // anything is written.
    const QStringList texts = SplitTexts(box, false);
    if (tooLong(texts))
        return EditResult::Unchanged;
    rewrite(texts, {}, progress);
    return EditResult::Changed;
}

EditResult DictionaryEditor::savePhrases(const QString &box, const QString &length, const Progress &progress)
{
    if (!boxLongEnough(box))
        return EditResult::Unchanged;
    // The length must be digits between 1 and kLongestGeneratedText; an empty field gets its own
    // message.
    const std::optional<int> number = wholeNumber(length);
    if (!number || *number < 1 || *number > kLongestGeneratedText) {
        prompts_.message(length.isEmpty() ? kLengthMissingMessage : kLengthRangeMessage);
        return EditResult::Unchanged;
    }
    const QStringList phrases = SplitPhrases(box, false);
    if (tooLong(phrases))
        return EditResult::Unchanged;
    // The new length goes into row one in the same transaction as the phrases.
    rewrite(phrases, {{QStringLiteral("dlina"), QString::number(*number)}}, progress);
    return EditResult::Changed;
}

// Every row but the first goes and the texts come in again, all in one
// transaction: a failure half way leaves the dictionary as it was.
void DictionaryEditor::rewrite(const QStringList &texts, const QList<std::pair<QString, QString>> &settings,
                               const Progress &progress)
{
    Transaction transaction(db_);
    // Row one and its settings are kept; every other row is replaced by the texts stored below.
    db_.Execute(QStringLiteral("DELETE FROM %1 WHERE id <> 1").arg(table()));
    for (const auto &[column, value] : settings)
        db_.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = 1").arg(table(), QuoteIdentifier(column)), {value});
    StoreModeTexts(db_, mode_, texts, progress);
    transaction.commit();
}

std::optional<QString> DictionaryEditor::fragment(const QString &number)
{
    // An empty number or "0" returns nothing and shows nothing; any other number with no row
    // behind it is reported.
    if (number.isEmpty() || number == QStringLiteral("0"))
        return std::nullopt;
    const std::optional<int> id = wholeNumber(number);
    // The number is looked up as parsed, so "007" finds id 7; a non-number finds nothing.
    std::optional<QString> found = id ? text(QString::number(*id)) : std::nullopt;
    if (!found)
        prompts_.message(kFragmentNotFoundMessage);
    return found;
}

EditResult DictionaryEditor::saveFragment(const QString &number, const QString &box)
{
    // Refused texts leave the fragment untouched; the number is written as given.
    if (emptyBox(box) || tooLong({box}))
        return EditResult::Unchanged;
    db_.Execute(QStringLiteral("UPDATE %1 SET text = ? WHERE id = ?").arg(table()), {box, number});
    return EditResult::Changed;
}

EditResult DictionaryEditor::saveTextLength(const QString &length)
{
    if (length.isEmpty()) {
        prompts_.message(kLengthMissingMessage);
        return EditResult::Unchanged;
    }
    const std::optional<int> number = wholeNumber(length);
    // "5" is too short; "abc", or a number above kLongestGeneratedText, gets the range message
    // instead.
    if (number && *number < kShortestGeneratedText) {
        prompts_.message(kTextTooShortMessage);
        return EditResult::Unchanged;
    }
    if (!number || *number > kLongestGeneratedText) {
        prompts_.message(kLengthRangeMessage);
        return EditResult::Unchanged;
    }
    SetModeSettings(db_, mode_, {{QStringLiteral("dlina"), QString::number(*number)}});
    return EditResult::Changed;
}

void DictionaryEditor::saveMarathonMinutes(int minutes)
{
    // DurationCode turns the minutes into the value stored in duration.
    SetModeSettings(db_, mode_, {{QStringLiteral("duration"), DurationCode(minutes)}});
}

qsizetype TotalLength(const QStringList &texts)
{
    qsizetype length = 0;
    for (const QString &text : texts)
        length += text.size();
    return length;
}

namespace {

QString joinEach(const QStringList &texts, QStringView after)
{
    QString box;
    // Reserves room for every text plus one separator after each, so appending never reallocates.
    box.reserve(TotalLength(texts) + texts.size() * after.size());
    for (const QString &text : texts)
        box.append(text).append(after);
    return box;
}

} // namespace

QString TextsBox(const QStringList &texts)
{
    // The last text is followed by an empty line as well.
    return joinEach(texts, u"\n\n");
}

QString PhrasesBox(const QStringList &phrases)
{
    return joinEach(phrases, u"\n");
}

qsizetype TextsCharacterCount(const QStringList &texts)
{
    // Two line breaks after each text, less one per text.
    return TotalLength(texts) + texts.size();
}

qsizetype PhrasesCharacterCount(const QStringList &phrases)
{
    // One line break after each phrase, less one per phrase, less two.
    return std::max<qsizetype>(TotalLength(phrases) - 2, 0);
}

} // namespace tesmi
