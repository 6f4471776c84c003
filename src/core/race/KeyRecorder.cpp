/*
 * Sums one race's keystrokes into tallies per day. right, wrong and other each call tick, which
 * times the keystroke from the previous one. right adds that time to the expected character, and
 * to the pair when the previous key was also right. wrong and other clear lastRight_, so no pair
 * spans them. day_ caches the map entry of the current date.
 */
#include "race/KeyRecorder.h"

namespace tesmi {

void KeyRecorder::clear()
{
    keys_.clear();
    day_ = nullptr;
    dayDate_ = QDate();
    last_.reset();
    lastRight_.reset();
}

RaceKeys KeyRecorder::take()
{
    RaceKeys taken = std::move(keys_);
    // clear also drops day_, which would otherwise point into the map that was moved out.
    clear();
    return taken;
}

DayKeys &KeyRecorder::dayOf(const ClockStamp &at)
{
    // Nodes of a std::map stay put, so the day at hand is looked up once a day.
    if (!day_ || at.date != dayDate_) {
        day_ = &keys_[at.date];
        dayDate_ = at.date;
    }
    return *day_;
}

std::optional<qint64> KeyRecorder::tick(const ClockStamp &at)
{
    std::optional<qint64> since;
    if (last_)
        since = MsBetween(*last_, at);
    last_ = at;
    return since;
}

void KeyRecorder::right(QChar expected, const ClockStamp &at)
{
    DayKeys &day = dayOf(at);
    CharTally &tally = day.chars[expected];
    ++tally.right;
    const std::optional<qint64> since = tick(at);
    // The race's first key is counted as right but not timed, so ms divided by timed gives its
    // average time.
    if (since) {
        ++tally.timed;
        tally.ms += *since;
        if (lastRight_) {
            // Typing "ab" right at 0 ms and 150 ms adds count 1 and 150 ms to the pair (a, b).
            PairTally &pair = day.pairs[MakeCharPair(*lastRight_, expected)];
            ++pair.count;
            pair.ms += *since;
        }
    }
    lastRight_ = expected;
}

void KeyRecorder::wrong(QChar expected, QChar typed, const ClockStamp &at)
{
    DayKeys &day = dayOf(at);
    ++day.chars[expected].wrong;
    ++day.confusions[MakeCharPair(expected, typed)];
    other(at);
}

void KeyRecorder::other(const ClockStamp &at)
{
    tick(at);
    lastRight_.reset();
}

} // namespace tesmi
