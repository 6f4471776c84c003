#pragma once

#include "race/KeyRecorder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tesmi {

class Database;
class DatabaseError;
class Prompts;

inline const QString kKeysFileName = QStringLiteral("keys.db");
inline const QString kKeysNotKeptMessage = QStringLiteral(
    "Статистика по клавишам сейчас не ведётся: её файл недоступен. Результаты заездов это не затрагивает.");

// Which keystrokes to read: from a day on (an invalid date reads them all), of
// one mode or of all (an empty name).
struct KeyPeriod {
    QDate from;
    QString mode;
};

struct Confusion {
    QChar expected;
    QChar typed;
    qint64 count = 0;
};

struct PairFigure {
    QChar first;
    QChar second;
    PairTally tally;
};

struct DayFigure {
    QDate day;
    CharTally tally; // every character of the day together
};

// What the keyboard window shows of a period.
struct KeyFigures {
    QHash<QChar, CharTally> chars; // letters folded to lower case, as the keys carry them
    QList<Confusion> confusions;   // the most frequent first
    QList<PairFigure> slowPairs;   // letter pairs, the slowest first
    QList<DayFigure> days;         // oldest first

    bool empty() const { return chars.isEmpty(); }
};

// Accuracy in percent of the keys typed; none typed reads as 100.
double Accuracy(const CharTally &tally);
// Mean time of a right key in milliseconds; 0 when none was timed.
double MeanMs(const CharTally &tally);
// Characters per minute at that mean time; 0 when none was timed.
int SpeedEquivalent(const CharTally &tally);
// The characters typed least accurately, then the slowest, each typed at least a few times.
QList<QChar> WeakestKeys(const QHash<QChar, CharTally> &chars, int count);

// The lines the keyboard window writes.
// «а»; a space reads «пробел».
QString CharCaption(QChar c);
// A key's figures on hover: "«А»: набрано 120, ошибок 3, точность 97,5%, среднее время 180 мс (333 зн/мин)".
QString KeyFiguresText(const QString &label, const CharTally &tally);
// "«а» — точность 91,2%, 180 мс (333 зн/мин)".
QString WeakKeyText(QChar c, const CharTally &tally);
// "«о» вместо «а» — 37 раз".
QString ConfusionText(const Confusion &confusion);
// "«ст» — 250 мс (240 зн/мин), 42 раза".
QString PairText(const PairFigure &pair);

// The keystroke figures, in a file of their own beside data.db so that data.db
// keeps exactly its tables. Nothing here may cost a race result or stop the
// program: a file that cannot be opened, read or written is told about once,
// and the figures are skipped until it can.
class KeyStatistics {
public:
    static constexpr int kListLength = 10;

    KeyStatistics(QString path, Prompts &prompts);
    ~KeyStatistics();

    // Adds a race's keystrokes in one transaction.
    void StoreRaceKeys(const QString &mode, const RaceKeys &keys);
    KeyFigures LoadKeyFigures(const KeyPeriod &period);
    // The modes that have keystrokes on file.
    QStringList KeyModes();

private:
    Database &open();
    template <typename Work> void guarded(Work &&work);

    QString path_;
    Prompts &prompts_;
    std::unique_ptr<Database> db_;
    bool told_ = false;
};

} // namespace tesmi
