#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace tesmi {

class Database;
class Guard;
class RandomSource;
struct ModeKind;

// The text a marathon has not shown yet: its whole source, shared rather than
// copied, and where the rest begins. Cutting a window off it costs the window
// only, however long the source.
struct UnshownText {
    QString source;
    qsizetype start = 0;
    bool isEmpty() const { return start >= source.size(); }
    QStringView rest() const { return QStringView(source).sliced(std::min(start, source.size())); }
};

// The longest text the generated kinds and the phrases make: any length up to
// it may be asked for, but not a text that takes seconds and gigabytes to make.
inline constexpr int kLongestGeneratedText = 10000;

// What MakeRaceText produces for the next race.
struct RaceTextResult {
    QString RaceText;           // what the user must type (a marathon's first window)
    QString TextKind;           // "digits", "letters", "liter", "slova", "marathon", "text", "book", "trainer"
    QString CurrentTextId;      // row of the text; unchanged for generated kinds
    UnshownText MarathonRest;   // a marathon's source after the first window
    QString MarathonNextWindow; // cleared for a marathon
    QString shownText;          // the text view's text: memorisation hides words
    QString referenceText;      // the reference label: the first five characters
    int trackMaximum = 0;
};

// Pure pieces of text generation, each drawing through the random source.
QString NormaliseStoredText(const QString &text, bool marathon);
QString MakeDigitsText(int length, RandomSource &random);
// Latin (a … z) when `latin`, else Cyrillic (а … я with ё).
QString MakeLettersText(int length, bool latin, RandomSource &random);
// Phrases drawn by `nextPhrase`, joined by spaces, until `length` characters are
// reached; then a full stop. Some phrase must be non-empty unless `length` is 0.
QString MakePhrasesText(const std::function<QString()> &nextPhrase, int length);
// Cuts the next window off a marathon's text: up to the first sentence end from
// the rest's 301st character on; the rest then starts after the separating
// space. A rest with no such end is one window.
QString CutMarathonWindow(UnshownText &text);
// Memorisation: every `rounds`-th word shown as asterisks; 6 rounds show all.
QString HideWords(const QString &text, int rounds);

class RaceTextGenerator {
public:
    RaceTextGenerator(Database &db, RandomSource &random, const Guard &guard);

    // The next text of `mode` (for Безошибочный the caller passes Обычный).
    // `previousTextId` stays the text id for the generated kinds. A mode that
    // cannot give a text ends the program with its kind's code; a file that
    // cannot be read (held by another program, a failing disk) throws
    // DatabaseError instead.
    RaceTextResult MakeRaceText(const QString &mode, const ModeKind &kind, int marathonMinutes,
                                const QString &previousTextId);

private:
    struct Row {
        QString id;
        QString text;
    };
    // Rows in table order, 1-based, without reading the rows before it; a text
    // longer than a race takes is read only up to kLongestRaceText.
    Row nthRow(const QString &mode, qint64 n);
    int rowCount(const QString &mode);
    Row randomRow(const QString &mode);
    // A book read to its end: one of the fragments read, at random.
    Row rereadFragment(const QString &mode, qint64 read);
    qint64 intSetting(const QString &mode, const QString &column);
    // "dlina": negative fails, beyond what a race can hold is cut down.
    int generatedLength(const QString &mode);
    // "book_poz"; a negative or impossibly large value fails.
    qint64 position(const QString &mode);

    void makePhrases(const QString &mode, RaceTextResult &result);
    void makeMarathonOfTexts(const QString &mode, RaceTextResult &result);
    void makeBookMarathon(const QString &mode, RaceTextResult &result);
    void makeTexts(const QString &mode, RaceTextResult &result);
    void makeBook(const QString &mode, RaceTextResult &result);
    void makeMemorisation(const QString &mode, int rounds, RaceTextResult &result);

    struct CachedCount {
        quint64 changes;
        int count;
    };

    Database &db_;
    RandomSource &random_;
    const Guard &guard_;
    QHash<QString, CachedCount> rowCounts_; // per mode table
};

} // namespace tesmi
