/*
 * Chooses Russian word forms from the decimal text of a count, builds a time of day from seconds,
 * and formats numbers with a comma as the decimal separator, plus message excerpts and wave
 * frames. Each Guard overload runs the plain helper inside Guard::run, so any exception other than
 * TerminationRequested shows that overload's code and ends the program. The SecondsToTime overload
 * guards only the building of the "hh:mm:ss" text. Parsing that text happens outside the guard, so
 * its std::out_of_range reaches the caller.
 */
#include "util/Formatting.h"

#include "util/Guard.h"

#include <cmath>
#include <stdexcept>

namespace tesmi {

namespace {

// The three forms a Russian noun takes after a count: after 1, after 2 to 4, and after the rest
// and the teens.
struct WordForms {
    const char *one;
    const char *few;
    const char *many;
};

constexpr WordForms kMistakeForms{"ошибка", "ошибки", "ошибок"};
constexpr WordForms kTextForms{"текст", "текста", "текстов"};
constexpr WordForms kTimesForms{"раз", "раза", "раз"};

// Decides from the text alone, never from its value, so a count of any length works. "12" and
// "112" end in 11 to 19 and take the many form; "21" ends in 1 and takes the one form; "3" takes
// the few form; "25" takes the many form.
QString pluralForm(const QString &count, const WordForms &forms)
{
    if (count.size() >= 2) {
        bool ok = false;
        const int lastTwo = count.right(2).toInt(&ok);
        if (ok && lastTwo >= 11 && lastTwo <= 19)
            return QString::fromUtf8(forms.many);
    }
    // This check comes after the teen check. Any text shorter than two characters, the empty one
    // included, reaches it, and "" throws here.
    if (count.isEmpty() || !count.back().isDigit())
        throw std::invalid_argument("count does not end in a digit");
    switch (count.back().digitValue()) {
    case 1:
        return QString::fromUtf8(forms.one);
    case 2:
    case 3:
    case 4:
        return QString::fromUtf8(forms.few);
    default:
        return QString::fromUtf8(forms.many);
    }
}

// Pads 0 to 9 with a zero ("07"). Larger values are written as they are, so 100 hours would give
// three digits.
QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// 3725 seconds gives 62 minutes, 1 hour, 2 minutes and 5 seconds, which is "01:02:05". 86400 gives
// "24:00:00", which readClockText then rejects.
QString composeClockText(int seconds)
{
    const int totalMinutes = seconds / 60;
    const int hours = totalMinutes / 60;
    return twoDigits(hours) + ':' + twoDigits(totalMinutes - 60 * hours) + ':' + twoDigits(seconds - 60 * totalMinutes);
}

QTime readClockText(const QString &text)
{
    const QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    // "24:00:00" and anything past it make an invalid QTime, and that becomes the documented
    // std::out_of_range.
    if (!time.isValid())
        throw std::out_of_range("not a time of day: " + text.toStdString());
    return time;
}

// A character with no upper case is lowered instead. A character with neither case, such as a
// digit, comes back unchanged.
QChar flipCase(QChar c)
{
    const QChar upper = c.toUpper();
    return upper != c ? upper : c.toLower();
}

} // namespace

QString PluralMistakes(const QString &count)
{
    return pluralForm(count, kMistakeForms);
}

QString PluralTexts(const QString &count)
{
    return pluralForm(count, kTextForms);
}

QString PluralTimes(const QString &count)
{
    return pluralForm(count, kTimesForms);
}

QTime SecondsToTime(int seconds)
{
    return readClockText(composeClockText(seconds));
}

QString FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not a finite number");
    // nearbyint rounds halves to even in the default rounding mode. Beyond 1e15
    // a double holds no four decimals to round, and scaling it could overflow.
    const double rounded = std::abs(value) < 1e15 ? std::nearbyint(value * 10000.0) / 10000.0 : value;
    // QString::number always writes a point, whatever the locale, so the comma is put in after the
    // sign check. Example: -0.001 with 2 decimals stays -0.001 after rounding, prints as "-0.00",
    // loses its sign and returns "0,00".
    QString text = QString::number(rounded, 'f', decimals);
    // A value that rounds to zero reads as zero, not as "-0,00".
    if (text.startsWith('-') && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text.replace('.', ',');
}

QString FormatShort(double value)
{
    // 'g' with 6 significant digits drops trailing zeros. At seven or more integer digits it
    // switches to exponent form (1234567 gives "1,23457e+06").
    return QString::number(value, 'g', 6).replace('.', ',');
}

QString PluralMistakes(const Guard &guard, const QString &count)
{
    return guard.run(QStringLiteral("o_t_t"), [&] { return PluralMistakes(count); });
}

QString PluralTexts(const Guard &guard, const QString &count)
{
    return guard.run(QStringLiteral("t_t_t"), [&] { return PluralTexts(count); });
}

QTime SecondsToTime(const Guard &guard, int seconds)
{
    // Only composeClockText can fail inside the guard. A seconds value past a day fails in
    // readClockText and is thrown to the caller.
    const QString text = guard.run(QStringLiteral("STT"), [&] { return composeClockText(seconds); });
    return readClockText(text);
}

QString FormatFixed(const Guard &guard, double value, int decimals)
{
    return guard.run(QStringLiteral("RE"), [&] { return FormatFixed(value, decimals); });
}

QString MessageExcerpt(const QString &text)
{
    constexpr qsizetype kLongest = 200;
    // A text of 201 characters becomes its first 200 and one ellipsis. A text of 200 characters is
    // returned as is.
    return text.size() <= kLongest ? text : text.left(kLongest) + QChar(0x2026);
}

// Each frame flips the character at i and restores the one before it from the original. "ab" gives
// "Ab", "aB", "ab", so there are one more frames than characters, and an empty caption gives none.
QStringList WaveFrames(const QString &caption)
{
    QStringList frames;
    QString shown = caption;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        shown[i] = flipCase(shown[i]);
        if (i > 0)
            shown[i - 1] = caption[i - 1];
        frames << shown;
    }
    if (!caption.isEmpty())
        frames << caption;
    return frames;
}

} // namespace tesmi
