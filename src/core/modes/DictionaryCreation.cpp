/*
 * Checks and creates user dictionaries. CheckNewDictionary runs its checks in a fixed order and
 * returns the message of the first one that fails. CreateDictionary expects a dictionary that
 * passed those checks. Inside one transaction it creates the results table, then has createMode
 * build the mode table with its settings row and store the texts for that kind. It then sets
 * book_len and spends the price. Progress goes through an optional callback, and report skips it
 * when it is empty.
 */
#include "modes/DictionaryCreation.h"

#include "modes/BookText.h"
#include "modes/BuiltInModes.h"
#include "modes/DictionaryEditing.h"
#include "modes/ModeCatalog.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"

namespace tesmi {

namespace {

// Matches the 25 given in kNameTooLongMessage.
constexpr int kLongestName = 25;

const QString kFragmentCaption = QStringLiteral("[отрывок - %1 из ~%2]");
const QString kProcessingCaption = QStringLiteral("Обработка текста");
const QString kSavingCaption = QStringLiteral("Сохранение в базу");
const QString kUpdatingCaption = QStringLiteral("Обновление базы");

// A name is taken when it matches a built-in mode or the decoded name of any mode table, comparing
// upper-case forms, or when its encoded mode or results table already exists.
bool nameTaken(Database &db, const QString &name)
{
    const QString upper = name.toUpper();
    const auto same = [&](const QString &other) { return other.toUpper() == upper; };
    if (std::any_of(kBuiltInModes.begin(), kBuiltInModes.end(), same))
        return true;
    const QStringList tables = ModeTables(db);
    if (std::any_of(tables.begin(), tables.end(), [&](const QString &table) { return same(DecodeModeName(table)); }))
        return true;
    // Different names can still meet in one table name: "а" and the Latin "aaaa".
    return db.TableExists(EncodeModeName(name)) || db.TableExists(ResultsTableName(name));
}

// Phrases, texts and memorisation sets are dealt a text at a time; books are
// cut into fragments and book marathons read window by window.
std::optional<QString> textTooLong(const NewDictionary &d)
{
    // Dereferences the type unchecked: CheckNewDictionary returns before this when no type is
    // chosen.
    switch (*d.type) {
    case DictionaryType::Phrases:
        // Splits with the same argument createMode uses, so the check sees exactly the texts that
        // will be stored.
        return TextTooLongRefusal(SplitPhrases(d.text, true));
    case DictionaryType::Texts:
    case DictionaryType::Memorisation:
        return TextTooLongRefusal(SplitTexts(d.text, true));
    // Book fragments are already capped by CutBookFragments, and a book marathon's text is kept
    // whole in row one.
    case DictionaryType::Book:
    case DictionaryType::BookMarathon:
        break;
    }
    return std::nullopt;
}

// Row 1 of every new dictionary, with the kind's own values added.
QList<SettingPair> rowOne(const QString &text, const QString &type, const QString &subtype,
                          const QList<SettingPair> &own)
{
    // Row one holds the mode's settings; `text` is empty for every kind but the book marathon, and
    // `own` is appended after the common columns.
    QList<SettingPair> row{{"text", text},     {"type", type},      {"subtype", subtype}, {"fontnumber", "7"},
                           {"textsize", "10"}, {"polesize", "1"},   {"lighting", "нет"},  {"speedometr", "0"},
                           {"errors", "1"},    {"sekundometr", "1"}};
    // Counters and limits start at zero; book_len is overwritten once the texts are stored.
    for (const char *column : {"polepoz", "limiterrors", "limitkol", "doezd", "tek_doehano", "tek_bylo", "all_doehano",
                               "all_bylo", "book_len", "book_poz"})
        row.append(SettingPair(column, "0"));
    return row + own;
}

// The default caption is a null string, which leaves the shown caption as it was.
void report(const StoreProgress &progress, qint64 done, qint64 total, const QString &caption = {})
{
    if (progress)
        progress({done, total, caption});
}

void storeTexts(Database &db, const QString &name, const QStringList &texts, const StoreProgress &progress)
{
    // Adapts StoreModeTexts' two-number callback; no caption changes.
    StoreModeTexts(db, name, texts, [&](qsizetype done, qsizetype total) { report(progress, done, total); });
}

// Progress is counted in characters, estimated as fragments stored times the minimum and capped at
// the book's length. For example, with a 1200-character book and a minimum of 500, three fragments
// stored give min(1500, 1200) = 1200 of 1200 with the caption "[отрывок - 3 из ~3]", since the
// estimate is 1200 / 500 + 1 = 3.
void storeBook(Database &db, const QString &name, const QString &text, int minimum, const StoreProgress &progress)
{
    const QString prepared = PrepareBookText(text);
    const QStringList fragments = CutBookFragments(prepared, minimum);
    const QString estimate = QString::number(EstimatedFragments(prepared.size(), minimum));
    const auto fragmentStored = [&](qsizetype stored, qsizetype) {
        report(progress, std::min<qint64>(qint64(stored) * minimum, prepared.size()), prepared.size(),
               kFragmentCaption.arg(stored).arg(estimate));
    };
    // Shows fragment 1 before any row is written, so the caption appears at once.
    fragmentStored(1, fragments.size());
    StoreModeTexts(db, name, fragments, fragmentStored);
}

void createMode(Database &db, const QString &name, const NewDictionary &d, const StoreProgress &progress)
{
    // Stored as text in dlina, or in limitspeed for a memorisation set.
    const QString number = QString::number(d.number);
    switch (*d.type) {
    case DictionaryType::Phrases:
        CreateModeTable(db, name, DictionaryLayoutColumns(),
                        rowOne({}, "slova", "text", {{"duration", "0"}, {"dlina", number}}));
        storeTexts(db, name, SplitPhrases(d.text, true), progress);
        break;
    case DictionaryType::Texts:
        CreateModeTable(db, name, DictionaryLayoutColumns(),
                        rowOne({}, "text", "text", {{"duration", "0"}, {"dlina", number}}));
        storeTexts(db, name, SplitTexts(d.text, true), progress);
        break;
    case DictionaryType::Memorisation:
        CreateModeTable(db, name, MemorisationLayoutColumns(),
                        rowOne({}, "book", "zubr", {{"prohod", "6"}, {"limitspeed", number}}));
        storeTexts(db, name, SplitTexts(d.text, true), progress);
        break;
    case DictionaryType::Book:
        CreateModeTable(db, name, DictionaryLayoutColumns(),
                        rowOne({}, "book", "text", {{"duration", "0"}, {"dlina", "0"}}));
        storeBook(db, name, d.text, d.number, progress);
        break;
    case DictionaryType::BookMarathon: {
        // A marathon stores nothing but row one, so its three captions all stand at 1 of 2;
        // CreateDictionary reports 1 of 1 when done.
        report(progress, 1, 2, kProcessingCaption);
        const QString prepared = PrepareMarathonText(d.text);
        report(progress, 1, 2, kSavingCaption);
        // Five-minute steps from 0: 5 minutes gives 0, 30 gives 5.
        const QString duration = QString::number(d.marathonMinutes / 5 - 1);
        CreateModeTable(db, name, DictionaryLayoutColumns(),
                        rowOne(prepared, "marathon", "book", {{"duration", duration}, {"dlina", "0"}}));
        report(progress, 1, 2, kUpdatingCaption);
        break;
    }
    }
}

} // namespace

// Only the plain space is trimmed, unlike QString::trimmed: "  Мой словарь " becomes "Мой
// словарь", while a leading tab stays.
QString DictionaryName(const QString &typed)
{
    qsizetype first = 0;
    qsizetype last = typed.size();
    while (first < last && typed.at(first) == u' ')
        ++first;
    while (last > first && typed.at(last - 1) == u' ')
        --last;
    return typed.mid(first, last - first);
}

// Order matters because only the first failing check is reported. The type comes first because
// textTooLong dereferences it. The length limit applies to the trimmed name.
std::optional<QString> CheckNewDictionary(Database &db, const NewDictionary &dictionary)
{
    const QString name = DictionaryName(dictionary.name);
    if (!dictionary.type)
        return kChooseTypeMessage;
    if (name.size() > kLongestName)
        return kNameTooLongMessage;
    // Tested before the general minimum so a short marathon gets its own message.
    if (dictionary.type == DictionaryType::BookMarathon && dictionary.text.size() < kMarathonMinimumLength)
        return kBookMarathonTooShortMessage;
    if (dictionary.text.size() < kMinimumBoxLength)
        return kTextTooShortMessage;
    // A text made only of spaces passes the length checks and is refused here.
    if (name.isEmpty() || dictionary.text.trimmed().isEmpty())
        return kFieldsMissingMessage;
    if (const auto refusal = ModeNameRefusal(name))
        return refusal;
    if (const auto refusal = textTooLong(dictionary))
        return refusal;
    // The only check that reads the mode tables, and it runs after every check of the form itself.
    if (nameTaken(db, name))
        return kNameTakenMessage.arg(name);
    // The price is compared with the points the user holds now.
    if (dictionary.price > CurrentPoints(db))
        return kDictionaryPriceMessage.arg(dictionary.price);
    return std::nullopt;
}

void CreateDictionary(Database &db, const NewDictionary &dictionary, const StoreProgress &progress)
{
    const QString name = DictionaryName(dictionary.name);
    // Every step up to the commit belongs to this transaction: a throw from any of them leaves
    // neither table behind and no points spent.
    Transaction transaction(db);
    db.Execute(CreateResultsTableSql(name));
    createMode(db, name, dictionary, progress);
    const QString table = QuoteIdentifier(EncodeModeName(name));
    // Counts every row of the new mode table, row one included; for a book marathon this is 1.
    db.Execute(QStringLiteral("UPDATE %1 SET book_len = (SELECT count(*) FROM %1) WHERE id = 1").arg(table));
    // A price of zero spends nothing.
    if (dictionary.price > 0)
        SpendPoints(db, dictionary.price);
    transaction.commit();
    // Sent after the commit, so 1 of 1 means the dictionary is stored.
    report(progress, 1, 1);
}

} // namespace tesmi
