#pragma once

#include "race/KeyRecorder.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tesmi {

// One key of the keyboard picture: its caption, the characters it types (the
// lower-case letter, or a symbol with its shifted one) and its width in keys.
// A key typing nothing (Tab, Shift, …) is drawn but never coloured.
struct KeyCap {
    QString label;
    QString chars;
    double width = 1;
};

struct KeyboardLayout {
    QString name; // "ЙЦУКЕН" or "QWERTY"
    QList<QList<KeyCap>> rows;
};

const KeyboardLayout &RussianLayout();
const KeyboardLayout &EnglishLayout();
// The layout a text is typed in: QWERTY when it has more Latin letters than Cyrillic ones.
const KeyboardLayout &LayoutForText(const QString &text);
// Everything typed on a key (characters folded to lower case, as KeyFigures holds them).
CharTally KeyTally(const KeyCap &key, const QHash<QChar, CharTally> &chars);

} // namespace tesmi
