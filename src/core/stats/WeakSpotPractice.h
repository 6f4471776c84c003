#pragma once

#include <QString>
#include <QStringList>

namespace tesmi {

struct KeyFigures;
class RandomSource;

inline const QString kNothingToPracticeMessage =
    QStringLiteral("Слабые места пока не известны: наберите ещё несколько текстов.");

// A practice text of real words from `texts` (lower-cased), at least `length`
// characters long, chosen so that the weakest keys, the characters most often
// mistyped and the slowest letter pairs come up often. Empty when the figures
// show nothing weak or the texts hold no words.
QString MakeWeakSpotText(const KeyFigures &figures, const QStringList &texts, int length, RandomSource &random);

} // namespace tesmi
