#pragma once

#include <QString>
#include <QStringList>

// How the text of a new book or book marathon is prepared and cut. A book may
// run to megabytes: every rule here is one pass over it, or a few.
namespace tesmi {

// A book's text tidied for cutting: blank lines, spaces around line breaks, tabs,
// middle dots and double spaces go (eleven rounds at most, as many as change
// something). Line breaks come back as "\n".
QString PrepareBookText(QString text);
// A book in fragments of at least `minimum` characters, each ending with its
// sentence: at the first ". ", "! " or "? " (or ";", ".", "!", "?" at a line end)
// past the minimum. A rest without such an end is the last fragment. No
// fragment is longer than one race takes (kLongestRaceText): one that would be
// ends at its last space within that length instead.
QStringList CutBookFragments(const QString &prepared, int minimum);
// How many fragments a book of this length is expected to give.
int EstimatedFragments(qsizetype length, int minimum);

// A book marathon's text: ellipses as three dots, brackets and braces as
// parentheses, the degree sign as the letter о and "§" as "#".
QString PrepareMarathonText(QString text);

} // namespace tesmi
