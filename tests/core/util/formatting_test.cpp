/*
 * Tests formatting helpers: Russian plural forms for counts of mistakes and texts, seconds shown
 * as clock time, fixed and short decimals with a comma, and the caption frames from WaveFrames.
 * The guarded overloads take a Guard built from a FakePlatform's prompts and termination. On bad
 * input they show a closing message with a helper-specific code and throw TerminationRequested,
 * which lets the tests observe the exit the program would take.
 */
#include "util/Formatting.h"
#include "util/Guard.h"

#include "FakePlatform.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

using namespace tesmi;

namespace {

// A count as text and the forms expected for mistakes and for texts.
struct PluralCase {
    const char *count;
    const char *mistakes;
    const char *texts;
};

std::ostream &operator<<(std::ostream &out, const PluralCase &c)
{
    return out << c.count;
}

class PluralTest : public ::testing::TestWithParam<PluralCase> {};

TEST_P(PluralTest, ChoosesFormByLastTwoCharacters)
{
    const PluralCase &c = GetParam();
    EXPECT_EQ(PluralMistakes(QString::fromUtf8(c.count)), QString::fromUtf8(c.mistakes));
    EXPECT_EQ(PluralTexts(QString::fromUtf8(c.count)), QString::fromUtf8(c.texts));
}

// 111 and 112 fall under the 11-to-14 rule through their last two digits, while 104 and 122 do
// not; negative counts follow the same digits.
INSTANTIATE_TEST_SUITE_P(
    Counts, PluralTest,
    ::testing::Values(PluralCase{"0", "ошибок", "текстов"}, PluralCase{"1", "ошибка", "текст"},
                      PluralCase{"4", "ошибки", "текста"}, PluralCase{"5", "ошибок", "текстов"},
                      PluralCase{"11", "ошибок", "текстов"}, PluralCase{"14", "ошибок", "текстов"},
                      PluralCase{"19", "ошибок", "текстов"}, PluralCase{"20", "ошибок", "текстов"},
                      PluralCase{"21", "ошибка", "текст"}, PluralCase{"104", "ошибки", "текста"},
                      PluralCase{"111", "ошибок", "текстов"}, PluralCase{"112", "ошибок", "текстов"},
                      PluralCase{"122", "ошибки", "текста"}, PluralCase{"1000", "ошибок", "текстов"},
                      PluralCase{"1001", "ошибка", "текст"}, PluralCase{"10003", "ошибки", "текста"},
                      PluralCase{"-1", "ошибка", "текст"}, PluralCase{"-12", "ошибок", "текстов"}));

using GuardedPlural = QString (*)(const Guard &, const QString &);

TEST(GuardedHelpersTest, BadCountEndsProgramWithHelpersCode)
{
    // Each guarded helper has its own code, and both a null string and "12a" fail to parse as a
    // count.
    const std::pair<GuardedPlural, QString> helpers[] = {{&PluralMistakes, "o_t_t"}, {&PluralTexts, "t_t_t"}};
    for (const auto &[helper, code] : helpers) {
        for (const QString &bad : {QString(), QStringLiteral("12a")}) {
            // A fresh fake for each case keeps messages from one case out of the next.
            fakes::FakePlatform fake;
            const Guard guard(fake.prompts, fake.termination);
            EXPECT_THROW(helper(guard, bad), TerminationRequested);
            EXPECT_EQ(fake.prompts.messages, QStringList{"Программа будет закрыта. Код ошибки: " + code});
        }
    }
}

TEST(GuardedHelpersTest, GoodInputPassesThroughWithoutPrompt)
{
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    EXPECT_EQ(PluralMistakes(guard, "3"), "ошибки");
    // FormatFixed rounds and writes a comma, and SecondsToTime returns a time that formats as
    // mm:ss.
    EXPECT_EQ(FormatFixed(guard, 2.5, 2), "2,50");
    EXPECT_EQ(SecondsToTime(guard, 61).toString("mm:ss"), "01:01");
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    // Good input must neither prompt nor request termination.
    EXPECT_EQ(fake.termination.calls, 0);
}

TEST(GuardedHelpersTest, FormatFixedOfNonNumberEndsWithRE)
{
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    // NaN is caught by the guard, which reports code RE.
    EXPECT_THROW(FormatFixed(guard, std::numeric_limits<double>::quiet_NaN(), 2), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages, QStringList{"Программа будет закрыта. Код ошибки: RE"});
}

TEST(GuardedHelpersTest, SecondsPastADayReachTheCallerUnguarded)
{
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    // 86400 seconds is a whole day; out_of_range passes through the guard without a prompt.
    EXPECT_THROW(SecondsToTime(guard, 86400), std::out_of_range);
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

struct ClockCase {
    int seconds;
    const char *pattern;
    const char *shown;
};

std::ostream &operator<<(std::ostream &out, const ClockCase &c)
{
    return out << c.seconds;
}

class SecondsToTimeTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SecondsToTimeTest, ShowsClockValue)
{
    const ClockCase &c = GetParam();
    // The returned value is formatted with the case's pattern, so 3725 seconds reads 01:02:05.
    EXPECT_EQ(SecondsToTime(c.seconds).toString(QString::fromLatin1(c.pattern)), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Values, SecondsToTimeTest,
                         ::testing::Values(ClockCase{0, "hh:mm:ss", "00:00:00"}, ClockCase{59, "mm:ss", "00:59"},
                                           ClockCase{3600, "hh:mm:ss", "01:00:00"},
                                           ClockCase{3725, "hh:mm:ss", "01:02:05"},
                                           ClockCase{86399, "hh:mm:ss", "23:59:59"}));

TEST(SecondsToTimeRangeTest, RejectsValuesOutsideADay)
{
    // The accepted range is 0 to 86399 inclusive.
    EXPECT_THROW(SecondsToTime(86400), std::out_of_range);
    EXPECT_THROW(SecondsToTime(-1), std::out_of_range);
}

struct FixedCase {
    double value;
    int decimals;
    const char *text;
};

std::ostream &operator<<(std::ostream &out, const FixedCase &c)
{
    return out << c.value << "/" << c.decimals;
}

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, WritesCommaAndNoPadding)
{
    const FixedCase &c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text));
}

// 55.5555 rounds to 55,56, and -0.001 becomes 0,00 with no minus sign. 0.03125 and 0.09375 are
// exact ties at four decimals and give 0,0312 and 0,0938, each tie going to the even digit.
INSTANTIATE_TEST_SUITE_P(Values, FormatFixedTest,
                         ::testing::Values(FixedCase{2.5, 2, "2,50"}, FixedCase{55.5555, 2, "55,56"},
                                           FixedCase{0, 3, "0,000"}, FixedCase{100, 2, "100,00"},
                                           FixedCase{-1.5, 2, "-1,50"}, FixedCase{1.23456, 3, "1,235"},
                                           FixedCase{-0.001, 2, "0,00"}, FixedCase{0.03125, 4, "0,0312"},
                                           FixedCase{0.09375, 4, "0,0938"}));

TEST(FormatFixedTest, HugeFiniteValuesStayNumbers)
{
    // Values near the largest double must print as digits, not inf, with two decimals and the
    // right sign.
    for (const double value : {1.8e304, 1.7e308, -1.7e308, 1e16}) {
        const QString text = FormatFixed(value, 2);
        EXPECT_FALSE(text.contains("inf")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(",00")) << text.toStdString();
        EXPECT_EQ(text.startsWith('-'), value < 0);
    }
}

TEST(FormatShortTest, KeepsOnlyTheDecimalsItNeedsWithAComma)
{
    // FormatShort drops trailing zeros, and a whole number shows no comma.
    EXPECT_EQ(FormatShort(300), "300");
    EXPECT_EQ(FormatShort(1.5), "1,5");
    EXPECT_EQ(FormatShort(0.562), "0,562");
    EXPECT_EQ(FormatShort(0.25), "0,25");
}

TEST(WaveFramesTest, RunsOneFlippedCharacterThroughCaption)
{
    // For "Аб1" there is one frame per character with that character's case flipped (the digit
    // cannot change), then the caption as it is. The empty caption gives no frames.
    EXPECT_EQ(WaveFrames("Аб1"), (QStringList{"аб1", "АБ1", "Аб1", "Аб1"}));
    EXPECT_EQ(WaveFrames("ok"), (QStringList{"Ok", "oK", "ok"}));
    EXPECT_TRUE(WaveFrames(QString()).isEmpty());
}

} // namespace
