/*
 * Builds a mode's online top table and the mode's name on the server. GameType transliterates the
 * mode name through a lazily built map from Cyrillic to Latin letters. TopTable::FromReply turns
 * the reply's entries into text rows, sorts them by record through SortTopRows, numbers them,
 * drops rows with a " " login or a "0" mileage and marks the user's own row. Header clicks re-sort
 * through the same SortTopRows with keys derived for each column; mark_ serves both as the found
 * row and as the direction toggle, so a search changes the direction of the next header sort.
 */
#include "online/OnlineTop.h"

#include "modes/BuiltInModes.h"
#include "online/ReplyReader.h"
#include "util/Guard.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tesmi {

namespace {

const QHash<QChar, QString> &latinLetters()
{
    // Built once on first use; each capital also adds its lowercase form with a lowercased value,
    // so "Щ" gives "Chsh" and "щ" gives "chsh".
    static const QHash<QChar, QString> letters = [] {
        static const char *const table[][2] = {
            {"А", "A"},  {"Б", "B"}, {"В", "V"},  {"Г", "G"},  {"Д", "D"},  {"Е", "E"},    {"Ё", "Yo"},
            {"Ж", "Zh"}, {"З", "Z"}, {"И", "I"},  {"Й", "I"},  {"К", "K"},  {"Л", "L"},    {"М", "M"},
            {"Н", "N"},  {"О", "O"}, {"П", "P"},  {"Р", "R"},  {"С", "S"},  {"Т", "T"},    {"У", "U"},
            {"Ф", "F"},  {"Х", "H"}, {"Ц", "Ts"}, {"Ч", "Ch"}, {"Ш", "Sh"}, {"Щ", "Chsh"}, {"Ъ", "''"},
            {"Ы", "Y"},  {"Ь", "'"}, {"Э", "E"},  {"Ю", "Yu"}, {"Я", "Ya"},
        };
        QHash<QChar, QString> map;
        for (const auto &[cyrillic, latin] : table) {
            // front() takes the first UTF-16 unit, which holds the whole letter for each entry in
            // this table.
            const QChar capital = QString::fromUtf8(cyrillic).front();
            map.insert(capital, QString::fromLatin1(latin));
            map.insert(capital.toLower(), QString::fromLatin1(latin).toLower());
        }
        return map;
    }();
    return letters;
}

// A number as a text key: one to five digits padded with zeros to six, six kept,
// anything else empty (and so before every number).
QString paddedKey(const QString &value)
{
    // "85" becomes "000085", "123456" stays as it is, "" and "1234567" become empty; non-digits
    // are padded too, so "abc" becomes "000abc".
    if (value.isEmpty() || value.size() > 6)
        return QString();
    return value.rightJustified(6, u'0');
}

QString mistakesKey(const QString &value)
{
    // Only the exact text "0" is rewritten; every other cell is compared as it stands.
    return value == QStringLiteral("0") ? QStringLiteral("0,00") : value;
}

QString joinedRow(const TopRow &row)
{
    QString text;
    for (int column = 0; column < kTopColumnCount; ++column) {
        if (column > 0)
            text += QStringLiteral("\r\n");
        text += row[column];
    }
    return text;
}

} // namespace

bool HasOnlineTop(const QString &mode)
{
    static const QStringList modes{kEnglishLettersMode, kErrorlessMode, kLettersMode,        kShortTextsMode,
                                   kMiniMarathonMode,   kRegularMode,   kRegularEnglishMode, kCrunchMode,
                                   kDigitsMode,         kFrequencyMode};
    return modes.contains(mode);
}

QString Transliterate(const QString &text)
{
    const QHash<QChar, QString> &letters = latinLetters();
    QString latin;
    latin.reserve(text.size() * 2);
    // Characters missing from the map, such as Latin letters and digits, are copied unchanged.
    for (const QChar c : text)
        latin += letters.value(c, QString(c));
    return latin;
}

QString GameType(const QString &mode)
{
    // The apostrophes produced for "Ъ" and "Ь" become underscores, so "Ъ" gives "__".
    return Transliterate(mode).replace(u'\'', u'_');
}

TopTable TopTable::FromReply(const ReplyNode &reply, const QString &ownLogin, const Guard &guard)
{
    TopTable table;
    QStringList keys;
    for (int i = 0; i < NodeCount(reply); ++i) {
        const ReplyNode &entry = NodeAt(reply, i);
        // The position cell is left empty for SortTopRows to fill in.
        table.rows_.append({QString(), NamedValue(entry, QStringLiteral("login")),
                            NamedValue(entry, QStringLiteral("speed")), NamedValue(entry, QStringLiteral("avg_speed")),
                            NamedValue(entry, QStringLiteral("avg_errors")),
                            NamedValue(entry, QStringLiteral("count"))});
        // Keys are built in row order, parallel to rows_, because SortTopRows reads keys[i] for
        // row i.
        keys << paddedKey(table.rows_.last()[kRecordColumn]);
    }
    // Sorted descending, "000120" comes before "000085", and rows with an empty key come last.
    guard.run(kTopSortErrorCode, [&] { table.SortTopRows(keys, true, true); });
    // The removal runs after numbering, so the kept positions can read 1, 2, 4.
    table.rows_.removeIf([](const TopRow &row) {
        return row[kLoginColumn] == QStringLiteral(" ") || row[kMileageColumn] == QStringLiteral("0");
    });
    if (!ownLogin.isEmpty())
        table.Search(ownLogin);
    return table;
}

void TopTable::SortByHeader(int column, const Guard &guard)
{
    // The position column and out-of-range columns change nothing, not even the mark.
    if (column <= kPositionColumn || column >= kTopColumnCount)
        return;
    QStringList keys;
    keys.reserve(rows_.size());
    for (const TopRow &row : rows_) {
        const QString &cell = row[column];
        keys << (column == kLoginColumn ? cell : column == kMistakesColumn ? mistakesKey(cell) : paddedKey(cell));
    }
    // Any mark other than 1, including a found row such as 5, sorts ascending and sets the mark to
    // 1; the next click sorts descending and sets it to 0.
    const bool descending = mark_ == 1;
    mark_ = descending ? 0 : 1;
    guard.run(kTopSortErrorCode, [&] { SortTopRows(keys, column != kLoginColumn, descending); });
}

void TopTable::SortTopRows(const QStringList &keys, bool temporaryKeys, bool descending)
{
    // Each row's key is its sort cell, "@" and the whole row, so rows with equal
    // cells fall into the order of their other cells.
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        QString text = keys[i] + u'@' + joinedRow(rows_[i]);
        if (temporaryKeys)
            text += QStringLiteral("\r\n") + keys[i];
        // Each key is computed once per row, so the sort compares the prepared keys instead of
        // collating strings again.
        sortKeys.push_back(collator.sortKey(text));
    }
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps the reply order among identical keys, and the reversal flips that order as
    // well.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sortKeys[a].compare(sortKeys[b]) < 0; });
    if (descending)
        std::reverse(order.begin(), order.end());
    QList<TopRow> sorted;
    sorted.reserve(rows_.size());
    for (const int i : order) {
        sorted.append(rows_[i]);
        // Positions are rewritten as 1 to n in the new order on every sort.
        sorted.last()[kPositionColumn] = QString::number(sorted.size());
    }
    rows_ = std::move(sorted);
}

int TopTable::Search(const QString &login)
{
    mark_ = 0;
    for (int row = 0; row < rows_.size(); ++row) {
        // There is no break, so among duplicate logins the last row wins; the comparison is exact
        // and case-sensitive.
        if (rows_[row][kLoginColumn] == login)
            mark_ = row + 1;
    }
    return mark_;
}

QString TopTable::Banner(const QString &modeLabel) const
{
    // The figure is mark_, the row's 1-based place in rows_, and the total is the number of rows
    // kept.
    return QStringLiteral("Вы занимаете %1-ю из %2 позицию среди пользователей режима \"%3\"")
        .arg(QString::number(mark_), QString::number(rows_.size()), modeLabel);
}

} // namespace tesmi
