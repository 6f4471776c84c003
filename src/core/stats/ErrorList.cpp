/*
 * Keeps the mistyped words and how often each was mistyped, as the `_error` table holds them, and
 * writes them back without losing what another copy of the program saved meanwhile. LoadErrorList
 * reads the rows into `entries_` and keeps a snapshot in `stored_`. Races add to `entries_`
 * through MergeMistypedWords, and SaveErrorList compares both lists to decide whether, and how, to
 * write. Words counted more than four times feed the error dictionary offer, and MakeErrorWorkText
 * builds a shuffled practice text from a list of words.
 */
#include "stats/ErrorList.h"

#include "platform/Prompts.h"
#include "platform/RandomSource.h"
#include "storage/Database.h"
#include "util/PlainText.h"

#include <QHash>
#include <QSet>

#include <climits>

namespace tesmi {

namespace {

constexpr int kFrequentAbove = 4;
// The dictionary is offered only when at least this many words are frequent.
constexpr int kOfferThreshold = 30;
constexpr int kPracticeRepeats = 5;

bool frequent(const ErrorEntry &entry)
{
    return entry.count > kFrequentAbove;
}

QList<ErrorEntry> readEntries(Database &db)
{
    QList<ErrorEntry> entries;
    // Counts are stored as TEXT; one that does not parse as a number reads as 0.
    for (const QStringList &row : db.Query(QStringLiteral("select id, letter, koli from _error")).rows)
        entries.append({row.at(1), row.at(2).toInt()});
    return entries;
}

// A word listed more than once contributes the sum of its rows.
QHash<QString, qint64> countsByWord(const QList<ErrorEntry> &entries)
{
    QHash<QString, qint64> counts;
    for (const ErrorEntry &entry : entries)
        counts[entry.word] += entry.count;
    return counts;
}

// Merged counts are summed in qint64 and clamped here, so they never wrap past INT_MAX.
int saturated(qint64 count)
{
    return int(std::min<qint64>(count, INT_MAX));
}

// Three-way merge by word: what this copy changed since `base` (counts added or
// taken, words removed) is applied to what the file holds now, which another
// copy may have changed meanwhile. The file's order comes first, then new words.
QList<ErrorEntry> mergeChanges(const QList<ErrorEntry> &base, const QList<ErrorEntry> &mine,
                               const QList<ErrorEntry> &onFile)
{
    const QHash<QString, qint64> before = countsByWord(base);
    const QHash<QString, qint64> now = countsByWord(mine);
    const auto removedHere = [&](const QString &word) { return before.contains(word) && !now.contains(word); };
    const auto delta = [&](const QString &word) { return now.value(word) - before.value(word); };
    QList<ErrorEntry> merged;
    QSet<QString> seen;
    for (const ErrorEntry &entry : onFile) {
        if (removedHere(entry.word))
            continue;
        // Example: `base` has a word at 3, `mine` at 5 and the file at 4 because another copy
        // added one. The delta is 2, so the word is stored at 6. A word repeated on file gets the
        // delta only on its first row.
        const qint64 count = entry.count + (seen.contains(entry.word) ? 0 : delta(entry.word));
        seen.insert(entry.word);
        // Counts that this copy lowered to zero or below are dropped.
        if (count > 0)
            merged.append({entry.word, saturated(count)});
    }
    // Words the file does not hold are appended with only what this copy added since `base`.
    for (const ErrorEntry &entry : mine) {
        if (seen.contains(entry.word))
            continue;
        seen.insert(entry.word);
        if (delta(entry.word) > 0)
            merged.append({entry.word, saturated(delta(entry.word))});
    }
    return merged;
}

} // namespace

ErrorList ErrorList::LoadErrorList(Database &db)
{
    ErrorList list;
    list.entries_ = readEntries(db);
    list.stored_ = list.entries_;
    return list;
}

void ErrorList::SaveErrorList(Database &db)
{
    // Nothing changed since loading or the last save, so nothing is written.
    if (stored_ == entries_)
        return;
    Transaction transaction(db);
    // Another copy of the program on the same file may have saved its own counts
    // since this one read them: those are merged in, not overwritten.
    const QList<ErrorEntry> onFile = readEntries(db);
    const QList<ErrorEntry> base = stored_.value_or(QList<ErrorEntry>());
    // When the file still matches the snapshot, this copy's list is written as it stands.
    const QList<ErrorEntry> merged = onFile == base ? entries_ : mergeChanges(base, entries_, onFile);
    // The drop and refill happen inside the transaction, so a failure leaves the old rows in
    // place.
    db.Execute(QStringLiteral("drop  table if exists _error"));
    db.Execute(QStringLiteral("CREATE TABLE _error (id INTEGER PRIMARY KEY, letter TEXT, koli TEXT)"));
    Statement insert(db, QStringLiteral("insert into _error (letter, koli) values(?, ?)"));
    for (const ErrorEntry &entry : merged)
        insert.run({entry.word, QString::number(entry.count)});
    transaction.commit();
    entries_ = merged;
    stored_ = merged;
}

void ErrorList::KeepErrorList(Database &db)
{
    // A failed save is swallowed. `stored_` stays unchanged, so the next save tries again with the
    // same merge base.
    try {
        SaveErrorList(db);
    } catch (const DatabaseError &) {
    }
}

void ErrorList::MergeMistypedWords(const QStringList &mistypedWords)
{
    for (const QString &word : mistypedWords) {
        // Words match after trimming, so a word with trailing blanks shares the entry of the bare
        // word.
        const QString key = TrimBlanks(word);
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const ErrorEntry &entry) { return TrimBlanks(entry.word) == key; });
        if (found != entries_.end())
            found->count = saturated(qint64(found->count) + 1); // a hand-edited count may stand at the top
        else
            entries_.append({key, 1});
    }
    // This also clears empty or single-space entries read from the file.
    entries_.removeIf(
        [](const ErrorEntry &entry) { return entry.word.isEmpty() || entry.word == QStringLiteral(" "); });
}

int ErrorList::frequentCount() const
{
    return int(std::count_if(entries_.begin(), entries_.end(), frequent));
}

QStringList ErrorList::frequentWords() const
{
    QStringList words;
    // Walks from the back, so the most recently added words come first.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (frequent(*entry))
            words << entry->word;
    return words;
}

void ErrorList::removeFrequentWords()
{
    entries_.removeIf(frequent);
}

std::optional<QStringList> OfferErrorDictionary(const ErrorList &list, Prompts &prompts)
{
    if (list.frequentCount() < kOfferThreshold || !prompts.askOkCancel(kErrorDictionaryQuestion))
        return std::nullopt;
    return list.frequentWords();
}

QString MakeErrorWorkText(const QStringList &mistypedWords, RandomSource &random)
{
    QStringList pool;
    // Each word goes in five times; for example, three words give fifteen.
    for (const QString &word : mistypedWords)
        for (int i = 0; i < kPracticeRepeats; ++i)
            pool << word;
    QStringList practice;
    // Each draw takes one remaining copy out of the pool, so every copy appears exactly once. An
    // empty list gives an empty text.
    while (!pool.isEmpty())
        practice << pool.takeAt(random.below(int(pool.size())));
    return practice.join(' ');
}

} // namespace tesmi
