#pragma once

#include <QString>

namespace tesmi {

// The text without the blanks at both ends: every character up to and
// including the space (codes 0 to 32).
QString TrimBlanks(const QString &text);

// One line: tabs, carriage returns and line feeds become spaces, and every run
// of spaces becomes one space.
QString FlattenToOneLine(const QString &text);

// Every control character (codes 0 to 31 and 127) as a space: what a field of
// one line may send, since servers refuse such characters in a line.
QString ControlsAsSpaces(QString text);

} // namespace tesmi
