/*
 * Keeps per-key typing figures in a database file of its own: each race's character tallies,
 * confusions and letter pairs are added into rows keyed by day and mode, and later summed over a
 * period for the keyboard window. The database is opened on first use, switched to write-ahead
 * logging and given its three tables. Every access goes through guarded, which drops the
 * connection on a database error and tells the user once. The free functions turn tallies into
 * accuracy, mean time and speed, pick the weakest keys and format the window's lines.
 */
#include "stats/KeyStatistics.h"

#include "platform/Prompts.h"
#include "storage/Database.h"
#include "util/Formatting.h"

#include <QByteArrayView>

#include <algorithm>

namespace tesmi {

namespace {

// Days are stored as yyyy-MM-dd text, which sorts in date order, so both the day >= ? test and
// ORDER BY day work on plain text.
const QString kDayForm = QStringLiteral("yyyy-MM-dd");
// Fewer keystrokes than this say nothing about a key or a pair.
constexpr qint64 kFewestTyped = 5;
// A letter pair typed fewer times than this over the whole period is dropped from the slowest
// pairs by the HAVING clause.
constexpr qint64 kFewestPairs = 3;

// Each table's key is the day and mode plus the character or characters, so all races of one day
// in one mode share a row.
const QStringList kSchema{
    QStringLiteral("CREATE TABLE IF NOT EXISTS chars (day TEXT NOT NULL, mode TEXT NOT NULL, ch TEXT NOT NULL, "
                   "typed_right INTEGER NOT NULL, typed_wrong INTEGER NOT NULL, timed INTEGER NOT NULL, "
                   "ms INTEGER NOT NULL, PRIMARY KEY (day, mode, ch)) WITHOUT ROWID"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS confusions (day TEXT NOT NULL, mode TEXT NOT NULL, "
                   "expected TEXT NOT NULL, typed TEXT NOT NULL, count INTEGER NOT NULL, "
                   "PRIMARY KEY (day, mode, expected, typed)) WITHOUT ROWID"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS pairs (day TEXT NOT NULL, mode TEXT NOT NULL, first TEXT NOT NULL, "
                   "second TEXT NOT NULL, count INTEGER NOT NULL, ms INTEGER NOT NULL, "
                   "PRIMARY KEY (day, mode, first, second)) WITHOUT ROWID"),
};

// A new (day, mode, ch) row is inserted; an existing one has the race's counts added. Example:
// stored typed_right 10, race adds 5, the row holds 15.
const QString kAddChar = QStringLiteral(
    "INSERT INTO chars (day, mode, ch, typed_right, typed_wrong, timed, ms) VALUES (?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT (day, mode, ch) DO UPDATE SET typed_right = typed_right + excluded.typed_right, "
    "typed_wrong = typed_wrong + excluded.typed_wrong, timed = timed + excluded.timed, ms = ms + excluded.ms");
// The same summing upsert, keyed by the expected and typed characters.
const QString kAddConfusion =
    QStringLiteral("INSERT INTO confusions (day, mode, expected, typed, count) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (day, mode, expected, typed) DO UPDATE SET count = count + excluded.count");
const QString kAddPair = QStringLiteral(
    "INSERT INTO pairs (day, mode, first, second, count, ms) VALUES (?, ?, ?, ?, ?, ?) "
    "ON CONFLICT (day, mode, first, second) DO UPDATE SET count = count + excluded.count, ms = ms + excluded.ms");

// Every reading shares the period's condition and its three values.
const QString kInPeriod = QStringLiteral(" WHERE day >= ? AND (? = '' OR mode = ?) ");

// Fills kInPeriod's three placeholders in order: the start day, then the mode twice, once for the
// empty-name test and once for the match.
QStringList periodValues(const KeyPeriod &period)
{
    const QString from = period.from.isValid() ? period.from.toString(kDayForm) : QString();
    return {from, period.mode, period.mode};
}

QString number(qint64 value)
{
    return QString::number(value);
}

// Columns arrive as raw bytes and are parsed as decimal text; toLongLong gives 0 when the text
// does not parse.
qint64 integerAt(Statement::RowBytes row, std::size_t column)
{
    return QByteArrayView(row[column].data(), qsizetype(row[column].size())).toLongLong();
}

// Decodes the column as UTF-8 and keeps its first UTF-16 unit; an empty column gives a null QChar.
QChar charAt(Statement::RowBytes row, std::size_t column)
{
    const QString text = QString::fromUtf8(row[column].data(), qsizetype(row[column].size()));
    return text.isEmpty() ? QChar() : text.front();
}

// The four columns from first on must come in the order the SELECTs list their sums: right, wrong,
// timed, ms.
CharTally tallyAt(Statement::RowBytes row, std::size_t first)
{
    return {integerAt(row, first), integerAt(row, first + 1), integerAt(row, first + 2), integerAt(row, first + 3)};
}

// Runs each prepared upsert once per entry of one day's keys; StoreRaceKeys calls it inside its
// transaction, so a failure part way reaches no commit.
void storeDay(Statement &chars, Statement &confusions, Statement &pairs, const QString &day, const QString &mode,
              const DayKeys &keys)
{
    for (auto it = keys.chars.begin(); it != keys.chars.end(); ++it) {
        const CharTally &tally = it.value();
        chars.run({day, mode, QString(it.key()), number(tally.right), number(tally.wrong), number(tally.timed),
                   number(tally.ms)});
    }
    for (auto it = keys.confusions.begin(); it != keys.confusions.end(); ++it)
        confusions.run({day, mode, QString(FirstOf(it.key())), QString(SecondOf(it.key())), number(it.value())});
    // Only letter pairs are shown and practised: the others would only grow the file.
    for (auto it = keys.pairs.begin(); it != keys.pairs.end(); ++it) {
        // A pair with either character not a letter is skipped.
        if (!FirstOf(it.key()).isLetter() || !SecondOf(it.key()).isLetter())
            continue;
        pairs.run({day, mode, QString(FirstOf(it.key())), QString(SecondOf(it.key())), number(it.value().count),
                   number(it.value().ms)});
    }
}

QString percent(double value)
{
    return FormatFixed(value, 1) + u'%';
}

// "180 мс (333 зн/мин)" for a mean time and its speed.
QString timeText(double meanMs)
{
    // Speed is 60000 divided by the mean, rounded: 180 ms gives 333.3, shown as 333. A mean of 0
    // shows speed 0 instead of dividing by zero.
    return QStringLiteral("%1 мс (%2 зн/мин)").arg(qRound(meanMs)).arg(meanMs > 0 ? qRound(60000.0 / meanMs) : 0);
}

QString timesText(qint64 count)
{
    const QString number = QString::number(count);
    return number + u' ' + PluralTimes(number);
}

} // namespace

double Accuracy(const CharTally &tally)
{
    // Example: 117 right of 120 typed gives 97.5. A key never typed reads 100, so it never ranks
    // as inaccurate.
    return tally.typed() > 0 ? 100.0 * double(tally.right) / double(tally.typed()) : 100.0;
}

double MeanMs(const CharTally &tally)
{
    // Example: 21600 ms over 120 timed keys gives 180.
    return tally.timed > 0 ? double(tally.ms) / double(tally.timed) : 0.0;
}

int SpeedEquivalent(const CharTally &tally)
{
    // Adding 0.5 before truncating rounds half up: 120 timed keys in 21600 ms give 333.3 + 0.5, so
    // 333.
    return tally.ms > 0 ? int(60000.0 * double(tally.timed) / double(tally.ms) + 0.5) : 0;
}

QList<QChar> WeakestKeys(const QHash<QChar, CharTally> &chars, int count)
{
    QList<QChar> keys;
    for (auto it = chars.begin(); it != chars.end(); ++it) {
        // Keys typed fewer than kFewestTyped times, and whitespace, never enter the ranking.
        if (it.value().typed() >= kFewestTyped && !it.key().isSpace())
            keys << it.key();
    }
    // Least accurate first, then slower mean first, then by character, so equal keys do not come
    // out in hash order.
    std::sort(keys.begin(), keys.end(), [&chars](QChar a, QChar b) {
        const CharTally x = chars.value(a);
        const CharTally y = chars.value(b);
        if (Accuracy(x) != Accuracy(y))
            return Accuracy(x) < Accuracy(y);
        if (MeanMs(x) != MeanMs(y))
            return MeanMs(x) > MeanMs(y);
        return a < b;
    });
    // Returns fewer than count when fewer keys qualify.
    return keys.mid(0, count);
}

KeyStatistics::KeyStatistics(QString path, Prompts &prompts) : path_(std::move(path)), prompts_(prompts) {}

KeyStatistics::~KeyStatistics() = default;

Database &KeyStatistics::open()
{
    // Opened once and reused until guarded resets db_ after an error.
    if (!db_) {
        std::unique_ptr<Database> db = Database::OpenDatabase(path_);
        // A race's figures are not worth a wait for the disk at its end: the
        // write-ahead log commits without one and still never leaves the file damaged.
        db->Query(QStringLiteral("PRAGMA journal_mode=WAL"));
        for (const QString &table : kSchema)
            db->Execute(table);
        db_ = std::move(db);
    }
    return *db_;
}

// Catches only DatabaseError, from opening as well as from work, so a failing file never stops a
// race or the window; the caller keeps whatever default it prepared.
template <typename Work> void KeyStatistics::guarded(Work &&work)
{
    try {
        work(open());
    } catch (const DatabaseError &error) {
        // Opened afresh next time: a lock or a full disk may have passed by then.
        db_.reset();
        // told_ is never cleared, so one KeyStatistics object shows the message at most once,
        // however often the file fails.
        if (told_)
            return;
        told_ = true;
        prompts_.message(kKeysNotKeptMessage + QStringLiteral("\r\n") + StorageFailureMessage(error));
    }
}

void KeyStatistics::StoreRaceKeys(const QString &mode, const RaceKeys &keys)
{
    // An empty race neither opens the file nor writes.
    if (keys.empty())
        return;
    guarded([&](Database &db) {
        // All days of the race are written in one transaction; commit is reached only when every
        // row was written.
        Transaction transaction(db);
        Statement chars(db, kAddChar);
        Statement confusions(db, kAddConfusion);
        Statement pairs(db, kAddPair);
        // A race's keys are grouped by day, and each day is stored under its own date.
        for (const auto &[day, dayKeys] : keys)
            storeDay(chars, confusions, pairs, day.toString(kDayForm), mode, dayKeys);
        transaction.commit();
    });
}

QStringList KeyStatistics::KeyModes()
{
    QStringList modes;
    // On an error modes stays empty.
    guarded(
        [&](Database &db) { modes = db.QueryColumn(QStringLiteral("SELECT DISTINCT mode FROM chars ORDER BY mode")); });
    return modes;
}

KeyFigures KeyStatistics::LoadKeyFigures(const KeyPeriod &period)
{
    KeyFigures figures;
    const QStringList values = periodValues(period);
    // Read into a local and moved into figures only after all four queries succeed, so an error
    // mid-way returns empty figures, never partial ones.
    guarded([&](Database &db) {
        KeyFigures read;
        Statement(db, QStringLiteral("SELECT ch, sum(typed_right), sum(typed_wrong), sum(timed), sum(ms) FROM chars")
                          + kInPeriod + QStringLiteral("GROUP BY ch"))
            .forEachRow(values,
                        [&](Statement::RowBytes row) { read.chars[charAt(row, 0).toLower()] += tallyAt(row, 1); });
        Statement(db, QStringLiteral("SELECT day, sum(typed_right), sum(typed_wrong), sum(timed), sum(ms) FROM chars")
                          + kInPeriod + QStringLiteral("GROUP BY day ORDER BY day"))
            .forEachRow(values, [&](Statement::RowBytes row) {
                read.days << DayFigure{
                    QDate::fromString(QString::fromUtf8(row[0].data(), qsizetype(row[0].size())), kDayForm),
                    tallyAt(row, 1)};
            });
        // Confusions summed over the period, most frequent first, ties ordered by characters,
        // capped at kListLength in SQL.
        Statement(db, QStringLiteral("SELECT expected, typed, sum(count) AS n FROM confusions") + kInPeriod
                          + QStringLiteral(
                              "GROUP BY expected, typed ORDER BY n DESC, expected, typed LIMIT CAST(? AS INTEGER)"))
            .forEachRow(values + QStringList{QString::number(kListLength)}, [&](Statement::RowBytes row) {
                read.confusions << Confusion{charAt(row, 0), charAt(row, 1), integerAt(row, 2)};
            });
        // Pairs seen fewer than kFewestPairs times in total are dropped by HAVING; the letter test
        // keeps only letter pairs.
        Statement(db, QStringLiteral("SELECT first, second, sum(count) AS n, sum(ms) FROM pairs") + kInPeriod
                          + QStringLiteral("GROUP BY first, second HAVING n >= CAST(? AS INTEGER)"))
            .forEachRow(values + QStringList{QString::number(kFewestPairs)}, [&](Statement::RowBytes row) {
                const QChar first = charAt(row, 0);
                const QChar second = charAt(row, 1);
                if (first.isLetter() && second.isLetter())
                    read.slowPairs << PairFigure{first, second, {integerAt(row, 2), integerAt(row, 3)}};
            });
        figures = std::move(read);
    });
    // Slowest mean first, comparing ms/count by cross-multiplying to avoid dividing: 500 ms over 2
    // against 900 ms over 3 tests 1500 > 1800, false, so the 300 ms pair comes before the 250 ms
    // one. The cap follows the sort, as SQL does not order these rows.
    std::stable_sort(figures.slowPairs.begin(), figures.slowPairs.end(), [](const PairFigure &a, const PairFigure &b) {
        return double(a.tally.ms) * double(b.tally.count) > double(b.tally.ms) * double(a.tally.count);
    });
    figures.slowPairs = figures.slowPairs.mid(0, kListLength);
    return figures;
}

QString CharCaption(QChar c)
{
    return QStringLiteral("«%1»").arg(c == u' ' ? QStringLiteral("пробел") : QString(c));
}

QString KeyFiguresText(const QString &label, const CharTally &tally)
{
    QString text = QStringLiteral("«%1»: набрано %2, ошибок %3, точность %4")
                       .arg(label)
                       .arg(tally.typed())
                       .arg(tally.wrong)
                       .arg(percent(Accuracy(tally)));
    // The time part is left out when no key was timed.
    if (tally.timed > 0)
        text += QStringLiteral(", среднее время ") + timeText(MeanMs(tally));
    return text;
}

QString WeakKeyText(QChar c, const CharTally &tally)
{
    QString text = CharCaption(c) + QStringLiteral(" — точность ") + percent(Accuracy(tally));
    if (tally.timed > 0)
        text += QStringLiteral(", ") + timeText(MeanMs(tally));
    return text;
}

QString ConfusionText(const Confusion &confusion)
{
    return CharCaption(confusion.typed) + QStringLiteral(" вместо ") + CharCaption(confusion.expected)
           + QStringLiteral(" — ") + timesText(confusion.count);
}

QString PairText(const PairFigure &pair)
{
    // Every pair from LoadKeyFigures has a count of at least kFewestPairs, so the division has a
    // nonzero divisor. Example: 10500 ms over 42 gives 250 ms, 240 зн/мин.
    return QStringLiteral("«%1%2» — ").arg(pair.first, pair.second)
           + timeText(double(pair.tally.ms) / double(pair.tally.count)) + QStringLiteral(", ")
           + timesText(pair.tally.count);
}

} // namespace tesmi
