// The formatting and text helpers. The first byte picks the helper; the rest
// is its input.
#include "FuzzSupport.h"

#include "modes/RaceText.h"
#include "online/Repository.h"
#include "storage/ModeName.h"
#include "util/Formatting.h"
#include "util/PlainText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace tesmi;

namespace {

// Reads the first sizeof(double) bytes as a double in the machine's byte order; a shorter input is
// padded with zero bytes, so an empty one gives 0.0.
double numberFrom(const QByteArray &input)
{
    double value = 0;
    std::memcpy(&value, input.leftJustified(sizeof value, '\0').constData(), sizeof value);
    return value;
}

void formatFixed(const QByteArray &input)
{
    const double value = numberFrom(input);
    // The byte after the double picks the decimals, and 2 without it; a char may be signed, so % 7
    // gives -6..6, which std::abs folds to 0..6 (byte 0xF5 read as -11 gives -4, then 4).
    const int decimals = input.size() > 8 ? input.at(8) % 7 : 2;
    try {
        const QString text = FormatFixed(value, std::abs(decimals));
        // The helper promises a number for every finite value.
        if (text.contains(QStringLiteral("inf")) || text.contains(QStringLiteral("nan")))
            std::abort();
    } catch (const std::invalid_argument &) {
        // Only a non-finite value may be refused; a throw for a finite one aborts.
        if (std::isfinite(value))
            std::abort();
    }
}

void plurals(const QString &text)
{
    try {
        PluralMistakes(text);
        PluralTexts(text);
    } catch (const std::invalid_argument &) {
    }
}

void secondsToTime(const QByteArray &input)
{
    int seconds = 0;
    // Same zero padding as numberFrom, so a short input still gives a whole int.
    std::memcpy(&seconds, input.leftJustified(sizeof seconds, '\0').constData(), sizeof seconds);
    try {
        SecondsToTime(seconds);
    } catch (const std::out_of_range &) {
    }
}

void texts(const QString &text, int rounds)
{
    if (MessageExcerpt(text).size() > 201)
        std::abort();
    WaveFrames(text);
    NormaliseStoredText(text, rounds % 2 == 0);
    HideWords(text, rounds % 7);
    // Each pass cuts one window until nothing is left; a cut that never shrinks the text would
    // keep this loop going.
    for (UnshownText marathon{text}; !marathon.isEmpty();)
        CutMarathonWindow(marathon);
    TrimBlanks(text);
    FlattenToOneLine(text);
    ModeNameRefusal(text);
    RepositoryNameRefusal(text);
    IsModeTable(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    const QString text = QString::fromUtf8(input);
    // The low two bits of the first byte choose the helper, and the rest, as data[0] / 4, give
    // texts its rounds: 0x0B picks texts (11 % 4 = 3) with rounds 2.
    switch (data[0] % 4) {
    case 0:
        formatFixed(input);
        break;
    case 1:
        plurals(text);
        break;
    case 2:
        secondsToTime(input);
        break;
    default:
        texts(text, data[0] / 4);
        break;
    }
    return 0;
}
