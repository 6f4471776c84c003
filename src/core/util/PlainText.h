#pragma once

#include <QString>

namespace tesmi {

// The text without the blanks at both ends: every character up to and
// including the space (codes 0 to 32).
QString TrimBlanks(const QString &text);

// One line: tabs, carriage returns and line feeds become spaces, and every run
// of spaces becomes one space.
QString FlattenToOneLine(const QString &text);

// Every character servers refuse in a line as a space: the control characters
// (codes 0 to 31 and 127) and the non-characters U+FFFE and U+FFFF, which no
// XML reply can carry back. What a field of one line may send.
QString UnsendableAsSpaces(QString text);

} // namespace tesmi
