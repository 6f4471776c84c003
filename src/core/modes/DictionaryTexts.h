#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tesmi {

class Database;

inline const QString kTextTooShortMessage = QStringLiteral("Длина текста должна быть не менее 10 символов!");
// A dictionary's text box must hold at least this many characters to be stored.
inline constexpr int kMinimumBoxLength = 10;
// The longest text one race takes; a longer one belongs in a book, which is cut
// into fragments of a race each (a book marathon reads its one text window by
// window). A text already stored that long is dealt only up to here.
inline constexpr int kLongestRaceText = 100000;
inline const QString kTextTooLongMessage = QStringLiteral(
    "Текст длиннее 100000 знаков не поместится в один заезд.\r\nЧтобы набирать его, добавьте его как книгу: "
    "\"Добавить\" (F4), тип \"Книга\" или \"Книгомарафон\" — книга делится на отрывки.");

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

// kTextTooLongMessage when one of the texts is longer than a race takes.
std::optional<QString> TextTooLongRefusal(const QStringList &texts);

// Row 1 gets the first text, every later one a row of its own, through one
// prepared statement; the caller holds the transaction. Progress counts texts.
void StoreModeTexts(Database &db, const QString &mode, const QStringList &texts, const Progress &progress = {});
// The texts of every row, in table order.
QStringList ReadModeTexts(Database &db, const QString &mode);

} // namespace tesmi
