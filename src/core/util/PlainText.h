#pragma once

#include <QString>

namespace tesmi {

// The text without the blanks at both ends: every character up to and
// including the space (codes 0 to 32).
QString TrimBlanks(const QString &text);

// One line: tabs, carriage returns and line feeds become spaces, and every run
// of spaces becomes one space.
QString FlattenToOneLine(const QString &text);

} // namespace tesmi
