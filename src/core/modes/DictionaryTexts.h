#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tesmi {

class Database;

inline const QString kTextTooShortMessage = QStringLiteral("Длина текста должна быть не менее 10 символов!");
// A dictionary's text box must hold at least this many characters to be stored.
inline constexpr int kMinimumBoxLength = 10;

// Long work reports how far it got: `done` out of `total`.
using Progress = std::function<void(qsizetype done, qsizetype total)>;

// Drops, where present, one leading character of each of ", «, „, “, ”, », ‘, ’,
// looked for in this order.
QString StripLeadingQuotes(const QString &text);

// Whole texts, one paragraph each: a text is made of the lines from the first
// one up to the next line (from the second on) shorter than 3 characters, joined
// with nothing, and that short line goes with it. Empty texts are dropped.
QStringList SplitTexts(const QString &box, bool stripQuotes);
// One phrase per line, the last line first; empty lines and lines of one space
// are skipped.
QStringList SplitPhrases(const QString &box, bool stripQuotes);

// Row 1 gets the first text, every later one a row of its own, through one
// prepared statement; the caller holds the transaction. Progress counts texts.
void StoreModeTexts(Database &db, const QString &mode, const QStringList &texts, const Progress &progress = {});
// The texts of every row, in table order.
QStringList ReadModeTexts(Database &db, const QString &mode);

} // namespace tesmi
