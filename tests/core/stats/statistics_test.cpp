/*
 * Tests a mode's statistics screen, the paid deletion of a result by its date, and the reading of
 * stored mistake percentages. LoadModeStatistics turns a mode's results table into labels and
 * per-race chart points. DeleteResultByDate checks points and the typed date, asks for
 * confirmation, then removes the matching races, spends the points and updates the regular rank.
 * Mistake percentages are stored as text; the summary, the statistics and the export must agree
 * when that text is no sensible number.
 */
#include "stats/Statistics.h"

#include "progress/ModeSummary.h"
#include "progress/Points.h"
#include "stats/StatisticsExport.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

class StatisticsTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    void addResult(const QString &mode, const QString &speed, const QString &errorr, const QString &date)
    {
        // Time is fixed at 60 and the error count at 2, so each test sets only speed, percentage
        // and date; the values are bound as parameters.
        db->Execute(QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES ('60', ?, ?, ?, '2')")
                        .arg(ResultsTableName(mode)),
                    {speed, errorr, date});
    }

    int results(const QString &mode)
    {
        return db->Query("SELECT count(*) FROM " + ResultsTableName(mode)).value().toInt();
    }

    fakes::FakePrompts prompts;
};

TEST_F(StatisticsTest, EmptyModeShowsZeroFigures)
{
    const ModeStatistics statistics = LoadModeStatistics(*db, "Обычный");
    EXPECT_TRUE(statistics.races.isEmpty());
    // Speed labels carry a trailing space.
    EXPECT_EQ(statistics.Label6, "0 зн/мин ");
    EXPECT_EQ(statistics.Label7, "0 текстов");
    EXPECT_EQ(statistics.Label10, "0,00%");
    EXPECT_EQ(statistics.Label8, "0 зн/мин ");
}

TEST_F(StatisticsTest, AveragesMatchTheSummaryAndEveryRaceIsCharted)
{
    addResult("Обычный", "100", "1,000", "27.11.2011 15:16:21");
    addResult("Обычный", "200", "3,000", "28.11.2011 9:05:03");
    const ModeStatistics statistics = LoadModeStatistics(*db, "Обычный");
    ASSERT_EQ(statistics.races.size(), 2);
    // The chart date is day.month with a two-digit year and a closing dot.
    EXPECT_EQ(statistics.races[0].dateLabel, "27.11.11.");
    EXPECT_EQ(statistics.races[0].averageSpeed, 100);
    // For the second race both averages are 130 and 1,6, not the plain means 150 and 2; Label6 and
    // Label10 show the same last values.
    EXPECT_EQ(statistics.races[1].averageSpeed, 130);
    EXPECT_DOUBLE_EQ(statistics.races[1].mistakes, 3.0);
    EXPECT_DOUBLE_EQ(statistics.races[1].averageMistakes, 1.6);
    EXPECT_EQ(statistics.Label6, "130 зн/мин ");
    EXPECT_EQ(statistics.Label7, "2 текста");
    EXPECT_EQ(statistics.Label8, "200 зн/мин ");
    EXPECT_EQ(statistics.Label10, "1,60%");
    EXPECT_EQ(TotalMileageCaption(21), "21 текст");
}

struct RefusalCase {
    const char *name;
    qint64 points;
    const char *typed;
    const char *message;
};

// Names a parameter by its case name when gtest prints it.
std::ostream &operator<<(std::ostream &out, const RefusalCase &c)
{
    return out << c.name;
}

class DeletionRefusalTest : public StatisticsTest, public ::testing::WithParamInterface<RefusalCase> {};

// Every refusal shows exactly one message, asks nothing, and leaves the result and the points as
// they were.
TEST_P(DeletionRefusalTest, ChangesNothing)
{
    const RefusalCase &c = GetParam();
    addResult("Обычный", "300", "1,000", "27.11.2011 15:16:21");
    AddPoints(*db, c.points);
    const DeletionOutcome outcome = DeleteResultByDate(*db, prompts, "Обычный", QString::fromUtf8(c.typed));
    EXPECT_FALSE(outcome.deleted);
    EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(results("Обычный"), 1);
    EXPECT_EQ(CurrentPoints(*db), c.points);
}

// Cases: 9999 points is one short of the price; an empty date; the date must match the stored text
// exactly, so a doubled space finds nothing; and a quote-laden string matches no row either.
INSTANTIATE_TEST_SUITE_P(Refusals, DeletionRefusalTest,
                         ::testing::Values(RefusalCase{"too_few_points", 9999, "27.11.2011 15:16:21",
                                                       "У вас недостаточное количество очков"},
                                           RefusalCase{"empty_date", 10000, "", "Введите дату и время заезда"},
                                           RefusalCase{"two_spaces", 10000, "27.11.2011  15:16:21",
                                                       "Заезда с такой датой не существует!"},
                                           RefusalCase{"quote_in_date", 10000, "27.11.2011\" OR \"1\"=\"1",
                                                       "Заезда с такой датой не существует!"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, DeletingRemovesEveryRaceOfThatSecondForOnePrice)
{
    addResult("Обычный", "300", "1,000", "27.11.2011 15:16:21");
    addResult("Обычный", "310", "1,000", "27.11.2011 15:16:21");
    addResult("Обычный", "120", "1,000", "28.11.2011 10:00:00");
    AddPoints(*db, 10000);
    // Both races stored at that second go, the 10000 points are spent once, and the 28.11 race
    // stays.
    const DeletionOutcome outcome = DeleteResultByDate(*db, prompts, "Обычный", "27.11.2011 15:16:21");
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(results("Обычный"), 1);
    EXPECT_EQ(CurrentPoints(*db), 0);
    // The question shows the first matching race's speed and its error count, which addResult
    // stores as 2.
    EXPECT_EQ(prompts.questions.front(),
              "Вы действительно хотите удалить результат заезда со следующими показателями: \r\nскорость: 300\r\n"
              "количество ошибок: 2 ?");
    EXPECT_EQ(prompts.questionCaptions, QStringList{"Удаление результата"});
    EXPECT_EQ(prompts.messages, QStringList{"Результат был успешно удален"});
    // Only the 120 speed race is left.
    EXPECT_EQ(GetSetting(*db, "rangob"), "Любитель") << "the regular rank follows the best remaining speed";
}

TEST_F(StatisticsTest, DeletingLastRegularResultMakesANovice)
{
    SetSetting(*db, "rangob", "Профи");
    // The mode's only result is removed, so the rank falls to the lowest one whatever it was
    // before.
    addResult("Обычный", "400", "0,000", "27.11.2011 15:16:21");
    AddPoints(*db, 10000);
    DeleteResultByDate(*db, prompts, "Обычный", "27.11.2011 15:16:21");
    EXPECT_EQ(GetSetting(*db, "rangob"), "Новичок");
}

TEST_F(StatisticsTest, AnsweringNoKeepsResultAndPoints)
{
    addResult("Обычный", "300", "1,000", "27.11.2011 15:16:21");
    AddPoints(*db, 10000);
    prompts.answers = {false};
    const DeletionOutcome outcome = DeleteResultByDate(*db, prompts, "Обычный", "27.11.2011 15:16:21");
    EXPECT_FALSE(outcome.deleted);
    // A refusal at the question still asks the screen to clear the typed date.
    EXPECT_TRUE(outcome.clearField);
    EXPECT_EQ(results("Обычный"), 1);
    EXPECT_EQ(CurrentPoints(*db), 10000);
}

class UnreadableMistakesTest : public StatisticsTest, public ::testing::WithParamInterface<const char *> {};

// A hand-edited percentage that is no sensible number spoils no average: the
// summary, the statistics and the export all read it as 0 and count the race.
TEST_P(UnreadableMistakesTest, ReadAsZeroAndTheRaceStillCounts)
{
    addResult("Обычный", "300", QString::fromUtf8(GetParam()), "27.11.2011 15:16:21");
    const ModeSummary summary = ReadModeSummary(*db, "Обычный");
    EXPECT_EQ(summary.ModeResultCount, 1);
    EXPECT_EQ(summary.ModeAverageMistakes, "0,00");
    const ModeStatistics statistics = LoadModeStatistics(*db, "Обычный");
    ASSERT_EQ(statistics.races.size(), 1);
    EXPECT_EQ(statistics.races[0].mistakes, 0.0);
    EXPECT_EQ(statistics.Label10, "0,00%");
    // The export writes such a percentage as a plain 0, while the error count 2 is kept.
    EXPECT_TRUE(StatisticsExportBytes(*db, "Обычный").endsWith("1;27.11.2011 15:16:21;60;300;2;0\r\n"));
}

// Infinities, NaN, huge, negative, partly numeric and empty texts.
INSTANTIATE_TEST_SUITE_P(Values, UnreadableMistakesTest,
                         ::testing::Values("inf", "-inf", "nan", "1e20", "10000,5", "-5", "abc", "1,2abc", ""));

TEST(ReadMistakesPercentTest, ReadsWhatTheProgramWritesAndWhatAHandMightWrite)
{
    // Both a comma and a dot are read as the decimal mark.
    EXPECT_EQ(ReadMistakesPercent("1,237"), 1.237);
    EXPECT_EQ(ReadMistakesPercent("1.5"), 1.5);
    EXPECT_EQ(ReadMistakesPercent("0"), 0.0);
    // 10000 is read as it stands, while 10000,5 in the test above ends up as 0.
    EXPECT_EQ(ReadMistakesPercent("10000"), 10000.0);
    // NaN gives no value at all rather than a number.
    EXPECT_FALSE(ReadMistakesPercent("nan"));
}

} // namespace
