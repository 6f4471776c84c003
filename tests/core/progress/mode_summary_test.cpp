/*
 * Tests the per-mode statistics. RunningAverages keeps order-weighted averages of speed and
 * mistakes. ReadModeSummary reads those numbers from a mode's results table. RefreshModeSummary
 * turns them, together with stored settings, into label texts, a rank, a medal, a level and the
 * optional note text (Hrust) for book, memorisation, book-marathon and exercise modes. Each
 * fixture test gets a temporary database with the schema created in SetUp, inserts rows straight
 * into the results table with SQL, and reads them back in insertion order.
 */
#include "progress/ModeSummary.h"

#include "progress/ExerciseCourses.h"
#include "storage/Settings.h"
#include "util/Formatting.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

using namespace tesmi;

namespace {

// Adds the pairs in list order, because both averages depend on the order of results.
RunningAverages averagesOf(std::initializer_list<std::pair<int, double>> results)
{
    RunningAverages averages;
    for (const auto &[speed, mistakes] : results)
        averages.add(speed, mistakes);
    return averages;
}

// The second result weighs 0.3 against 0.7 for the average so far: 100 then 200 gives 70 + 60 =
// 130, and the reverse gives 140 + 30 = 170. After thirteen results of 300, a 400 moves the
// average only to 302.
TEST(RunningAveragesTest, LaterResultsWeighLessAndOrderMatters)
{
    EXPECT_EQ(averagesOf({{100, 0}, {200, 0}}).speed(), 130);
    EXPECT_EQ(averagesOf({{200, 0}, {100, 0}}).speed(), 170);
    RunningAverages averages;
    for (int i = 0; i < 13; ++i)
        averages.add(300, 0);
    averages.add(400, 0);
    EXPECT_EQ(averages.speed(), 302);
}

// One rounding row: `first` is added `repeated` times, then `last` once, and the exact weighted
// average ends in .5.
struct HalfCase {
    int repeated; // results of `first` before `last`
    int first;
    int last;
    int average;
};

class SpeedHalvesTest : public ::testing::TestWithParam<HalfCase> {};

// Exact halves go to the even neighbour, including those that binary
// fractions would put a hair below the half (0,3 · 116 + 0,7 · 101 = 105,5).
TEST_P(SpeedHalvesTest, RoundToEven)
{
    const HalfCase &c = GetParam();
    RunningAverages averages;
    for (int i = 0; i < c.repeated; ++i)
        averages.add(c.first, 0);
    averages.add(c.last, 0);
    EXPECT_EQ(averages.speed(), c.average);
}

// With one earlier result, `last` weighs 0.3: 100 + 0.3 · 5 = 101.5 rounds to 102, and 100 − 1.5 =
// 98.5 rounds to 98. With twelve earlier results the rows need a weight of 0.02 to land on halves:
// 105 + 0.5 = 105.5 rounds to 106, and 100.5 rounds to 100.
INSTANTIATE_TEST_SUITE_P(Steps, SpeedHalvesTest,
                         ::testing::Values(HalfCase{1, 100, 105, 102}, HalfCase{1, 100, 95, 98},
                                           HalfCase{1, 101, 116, 106}, HalfCase{1, 101, 136, 112},
                                           HalfCase{1, 107, 102, 106}, HalfCase{12, 105, 130, 106},
                                           HalfCase{12, 112, 187, 114}, HalfCase{12, 100, 125, 100}));

TEST(RunningAveragesTest, MistakesRoundedAtEveryStep)
{
    // A mistake value is kept to two decimals and shown with a decimal comma, so 1.237 reads 1,24.
    EXPECT_EQ(averagesOf({{300, 1.237}}).mistakes(), "1,24");
    EXPECT_EQ(averagesOf({{300, 1.237}, {300, 1.0}}).mistakes(), "1,17"); // 0.3 + 0.7 · 1.24 = 1.168
    // 0.005 is kept as 0,01, and 0.7 · 0.01 = 0.007 reads 0,01 again; averaged
    // without rounding it would be 0.0035 and read 0,00.
    EXPECT_EQ(averagesOf({{300, 0.005}, {300, 0}}).mistakes(), "0,01");
}

// Every k/1000 up to 100 and every k/10000 up to 10 is checked as a single result, which is 200
// 002 values. Each must read exactly as FormatFixed rounds it to two decimals.
TEST(RunningAveragesTest, MistakeRoundingMatchesFormatFixed)
{
    // The stored forms (three decimals) and four-decimal values, the midpoints included.
    for (int k = 0; k <= 100000; ++k) {
        for (const double value : {k / 1000.0, k / 10000.0}) {
            const RunningAverages averages = averagesOf({{0, value}});
            ASSERT_EQ(averages.mistakes(), FormatFixed(value, 2)) << value;
        }
    }
}

// Each test runs against a fresh temporary database with the schema already created by SetUp.
class ModeSummaryTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    // Speed and errorr are stored as strings, with errorr using a decimal comma. The table name
    // goes through ResultsTableName and QuoteIdentifier, so Cyrillic mode names reach SQL as one
    // identifier.
    void addResult(const QString &mode, const QString &time, const QString &speed, const QString &errorr)
    {
        db->Execute(QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                        .arg(QuoteIdentifier(ResultsTableName(mode))),
                    {time, speed, errorr, "09.12.2010 9:05:03", "1"});
    }

    // The regular rank defaults to "Новичок". A mode with no results shows it unchanged, and the
    // crunch mode names its rank after it.
    SummaryView refresh(const QString &mode, const QString &regularRank = "Новичок")
    {
        return RefreshModeSummary(*db, mode, regularRank, guard);
    }

    fakes::FakePlatform fake;
    // The Guard reports through the fake prompts and termination, so tests can inspect what it
    // would show.
    Guard guard{fake.prompts, fake.termination};
};

// With no rows every number is zero and the raw mistakes string is "0", yet the label still reads
// "0,00%". The rank is the regular one passed in, and there is no medal, level 0 and no note.
TEST_F(ModeSummaryTest, NoResults)
{
    const SummaryView view = refresh("Обычный");
    EXPECT_EQ(view.values.ModeResultCount, 0);
    EXPECT_EQ(view.values.ModeBestSpeed, 0);
    EXPECT_EQ(view.values.ModeAverageMistakes, "0");
    EXPECT_EQ(view.Label17, "0 зн/мин ");
    EXPECT_EQ(view.Label19, "0 зн/мин ");
    EXPECT_EQ(view.Label21, "0 текстов");
    EXPECT_EQ(view.Label22, "0,00%");
    EXPECT_EQ(view.StaticText1, kRaceKeysHint);
    EXPECT_EQ(view.Rangname, "Новичок");
    EXPECT_EQ(view.medal, MedalView{});
    EXPECT_EQ(view.level, ShowLevel(0));
    EXPECT_FALSE(view.Hrust);
}

// A single 300 result is both the best and the average speed, which gives the rank "Профи". It
// also gives the singular "текст" and 1,237 rounded to 1,24%.
TEST_F(ModeSummaryTest, OneResult)
{
    addResult("Обычный", "42", "300", "1,237");
    const SummaryView view = refresh("Обычный");
    EXPECT_EQ(view.Label17, "300 зн/мин ");
    EXPECT_EQ(view.Label19, "300 зн/мин ");
    EXPECT_EQ(view.Label21, "1 текст");
    EXPECT_EQ(view.Label22, "1,24%");
    EXPECT_EQ(view.Rangname, "Профи");
}

TEST_F(ModeSummaryTest, AveragesFollowStoredOrder)
{
    for (const auto &[time, speed, errorr] :
         {std::tuple{"40", "100", "2,000"}, {"50", "250", "1,000"}, {"60", "200", "0,500"}})
        addResult("Обычный", time, speed, errorr);
    const ModeSummary summary = ReadModeSummary(*db, "Обычный");
    EXPECT_EQ(summary.ModeResultCount, 3);
    EXPECT_EQ(summary.ModeBestSpeed, 250);
    // The total time is 40 + 50 + 60 = 150, and the best speed is the largest row, 250.
    EXPECT_EQ(summary.ModeTotalTime, 150);
    // 100 → round(75 + 70) = 145 → round(60 + 101.5) = 162 (161.5, halves to even).
    EXPECT_EQ(summary.ModeAverageSpeed, 162);
    // 2,00 → 0.3 + 1.4 = 1,70 → 0.15 + 1.19 = 1,34.
    EXPECT_EQ(summary.ModeAverageMistakes, "1,34");
}

// The stored level points and the count of 300 results together set the level hint and the medal
// picture. The mileage label counts results.
TEST_F(ModeSummaryTest, PointsAndMileageDrawLevelAndMedal)
{
    SetSetting(*db, "level", "30000");
    fakes::addResults(*db, "Обычный", 300);
    const SummaryView view = refresh("Обычный");
    EXPECT_EQ(view.level->hint, "Очки: 15000 / 36000");
    EXPECT_EQ(view.medal.picture, "i300");
    EXPECT_EQ(view.Label21, "300 текстов");
}

TEST_F(ModeSummaryTest, PointsAHandMadeNegativeShowLevelZero)
{
    // A negative value, a non-number and a number too large for an integer all end at level 0
    // instead of failing.
    for (const char *stored : {"-500", "abc", "99999999999999999999999"}) {
        SetSetting(*db, "level", stored);
        EXPECT_EQ(refresh("Обычный").level, ShowLevel(0)) << stored;
    }
}

TEST_F(ModeSummaryTest, ModeWithoutResultsTableHasNone)
{
    // The mode is registered and then its results table is dropped. Reading must report zero
    // results rather than fail on the missing table.
    fakes::addMode(*db, {"Книжка"});
    db->Execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(ResultsTableName("Книжка"))));
    EXPECT_EQ(ReadModeSummary(*db, "Книжка").ModeResultCount, 0);
}

TEST_F(ModeSummaryTest, BookShowsPositionAsMileage)
{
    // A book shows its position book_poz against book_len instead of a result count, and it uses
    // its own key hint.
    fakes::addMode(*db, {"Книга", "book", "text", {"Раз."}, {{"book_poz", "21"}, {"book_len", "300"}}});
    const SummaryView view = refresh("Книга");
    EXPECT_EQ(view.Label21, "21 текст из 300");
    EXPECT_EQ(view.StaticText1, kBookKeysHint);
    EXPECT_FALSE(view.Hrust);
}

TEST_F(ModeSummaryTest, MemorisationShowsItsState)
{
    // Memorisation is the "zubr" subtype of a book. Its note is a list of lines, each indented by
    // ten spaces, with blank lines between them and CRLF joins. Difficulty and required speed come
    // from the prohod and limitspeed settings.
    fakes::addMode(
        *db, {"Стихи", "book", "zubr", {"Раз.", "Два."}, {{"book_poz", "1"}, {"prohod", "4"}, {"limitspeed", "250"}}});
    const SummaryView view = refresh("Стихи");
    const QString indent(10, ' ');
    EXPECT_EQ(view.Hrust, QStringList({" ", indent + "ЗАУЧИВАНИЕ", "", indent + "Текущая сложность: 2", "",
                                       indent + "Текущий текст: 2", "", indent + "Необходимая скорость: 250", "",
                                       indent + "Лимит ошибок: 0"})
                              .join("\r\n"));
    // The total is the number of texts in the set, which is two here.
    EXPECT_EQ(view.Label21, "1 текст из 2") << "a memorisation set is a book too";
}

// One book-marathon row: a name used as the test suffix, the characters typed (book_poz), the book
// length, the total time in seconds of its one result row, and the expected note lines after the
// header.
struct BookMarathonCase {
    const char *name;
    const char *typed;
    int textLength;
    const char *totalTime;
    QStringList tail; // the lines after the header
};

void PrintTo(const BookMarathonCase &c, std::ostream *out)
{
    *out << c.name;
}

class BookMarathonNoteTest : public ModeSummaryTest, public ::testing::WithParamInterface<BookMarathonCase> {};

TEST_P(BookMarathonNoteTest, ShowsProgressAndEstimate)
{
    const BookMarathonCase &c = GetParam();
    // The book is a single text of textLength copies of one letter, so the percentages depend only
    // on book_poz and the length.
    fakes::addMode(*db,
                   {"Книгомарафон", "marathon", "book", {QString(c.textLength, QChar(u'ж'))}, {{"book_poz", c.typed}}});
    addResult("Книгомарафон", c.totalTime, "300", "0,000");
    const QString indent(10, ' ');
    const QStringList expected = QStringList{" ", indent + "СТАТИСТИКА ПО КНИГОМАРАФОНУ"} + c.tail;
    EXPECT_EQ(refresh("Книгомарафон").Hrust, expected.join("\r\n"));
}

const QString kIndent(10, ' ');

// Percentages use two decimals and a comma. The two time lines appear only once something is
// typed. The remaining time scales the time spent by the characters left: 30 of 90 typed in 3600 s
// leaves 60 characters, which is 7200 s, or 02:00:00. 86400 s prints with "1 д.", while 86399 s
// stays hh:mm:ss. An empty book shows 0,00% for both counts.
INSTANTIATE_TEST_SUITE_P(
    Estimates, BookMarathonNoteTest,
    ::testing::Values(
        BookMarathonCase{
            "nothing_typed",
            "0",
            200,
            "600",
            {"", kIndent + "Символов  набрано: 0 (0,00%)", "", kIndent + "Символов осталось: 200 (100,00%)"}},
        BookMarathonCase{"a_day_left",
                         "100",
                         200,
                         "86400",
                         {"", kIndent + "Символов  набрано: 100 (50,00%)", "",
                          kIndent + "Символов осталось: 100 (50,00%)", "", kIndent + "Затраченное время: 1 д. 00:00:00",
                          "", kIndent + "Оставшееся  время: 1 д. 00:00:00"}},
        BookMarathonCase{"just_under_a_day",
                         "100",
                         200,
                         "86399",
                         {"", kIndent + "Символов  набрано: 100 (50,00%)", "",
                          kIndent + "Символов осталось: 100 (50,00%)", "", kIndent + "Затраченное время: 23:59:59", "",
                          kIndent + "Оставшееся  время: 23:59:59"}},
        BookMarathonCase{"a_third_typed",
                         "30",
                         90,
                         "3600",
                         {"", kIndent + "Символов  набрано: 30 (33,33%)", "",
                          kIndent + "Символов осталось: 60 (66,67%)", "", kIndent + "Затраченное время: 01:00:00", "",
                          kIndent + "Оставшееся  время: 02:00:00"}},
        BookMarathonCase{"empty_book",
                         "0",
                         0,
                         "60",
                         {"", kIndent + "Символов  набрано: 0 (0,00%)", "", kIndent + "Символов осталось: 0 (0,00%)"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Exercise courses use their own notes, keyed by book_poz. In "ХРУСТяшки" the shown rank is the
// one after the regular rank passed in, so "Профи" becomes "Гонщик".
TEST_F(ModeSummaryTest, ExerciseCoursesShowTheirNotes)
{
    fakes::addMode(*db, {"Обучение", "trainer", "text", {"фыва"}, {{"book_poz", "2"}}});
    fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text", {"фыва"}, {{"book_poz", "16"}}});
    EXPECT_EQ(refresh("Обучение").Hrust, LearningNote(2));
    const SummaryView crunch = refresh("ХРУСТяшки", "Профи");
    EXPECT_EQ(crunch.Hrust, CrunchNote(16));
    EXPECT_EQ(crunch.Rangname, "Гонщик");

    SetModeSettings(*db, "Обучение", {{"book_poz", "5"}});
    // Position 5 has no note, so Hrust stays unset.
    EXPECT_FALSE(refresh("Обучение").Hrust) << "an exercise beyond the course leaves the box as it is";
}

} // namespace
