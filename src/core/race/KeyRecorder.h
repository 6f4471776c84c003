#pragma once

#include "race/RaceClock.h"

#include <QChar>
#include <QDate>
#include <QHash>

#include <map>
#include <optional>

namespace tesmi {

// One character's keystrokes: typed right, typed wrong, and the times of the
// right ones that had a keystroke before them in the race.
struct CharTally {
    qint64 right = 0;
    qint64 wrong = 0;
    qint64 timed = 0;
    qint64 ms = 0; // the timed keys' times summed

    qint64 typed() const { return right + wrong; }
    CharTally &operator+=(const CharTally &other)
    {
        right += other.right;
        wrong += other.wrong;
        timed += other.timed;
        ms += other.ms;
        return *this;
    }
};

// Consecutive right characters: how often, and the second one's times summed.
struct PairTally {
    qint64 count = 0;
    qint64 ms = 0;
};

// Two characters as one hash key: (expected, typed) of a confusion or (first,
// second) of a pair.
using CharPair = quint32;

inline CharPair MakeCharPair(QChar first, QChar second)
{
    return quint32(first.unicode()) << 16 | second.unicode();
}
inline QChar FirstOf(CharPair pair)
{
    return QChar(char16_t(pair >> 16));
}
inline QChar SecondOf(CharPair pair)
{
    return QChar(char16_t(pair & 0xffff));
}

// The keystrokes of one day.
struct DayKeys {
    QHash<QChar, CharTally> chars;
    QHash<CharPair, qint64> confusions; // (expected, typed) → wrong keys
    QHash<CharPair, PairTally> pairs;
};

// A race's keystrokes by the day each key was typed on: a race across midnight
// counts on both days.
using RaceKeys = std::map<QDate, DayKeys>;

// Sums a race's keystrokes as they come, at a constant cost per key: only
// aggregates, never a log of the keys.
class KeyRecorder {
public:
    void clear();
    void right(QChar expected, const ClockStamp &at);
    // A wrong key where the text stood right: a mistake on `expected`.
    void wrong(QChar expected, QChar typed, const ClockStamp &at);
    // Any other keystroke (Backspace, a key typed over standing wrong input):
    // the next key is timed from it, and no pair spans it.
    void other(const ClockStamp &at);

    const RaceKeys &keys() const { return keys_; }
    RaceKeys take();

private:
    DayKeys &dayOf(const ClockStamp &at);
    // Milliseconds since the previous keystroke of the race, none for its first.
    std::optional<qint64> tick(const ClockStamp &at);

    RaceKeys keys_;
    DayKeys *day_ = nullptr;
    QDate dayDate_;
    std::optional<ClockStamp> last_;
    std::optional<QChar> lastRight_; // the previous keystroke, when it was a right one
};

} // namespace tesmi
