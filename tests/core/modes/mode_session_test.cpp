/*
 * Exercises ModeSession against a temporary database seeded with modes A, B and ХРУСТяшки besides
 * Обычный. The tests check how switching saves the mode being left and loads the mode entered:
 * settings, counters and the regular rank. They also check how a global mark sends a setting to
 * the shared settings row instead of the mode's own columns, and how entry to ХРУСТяшки depends on
 * the count of Обычный results. Each fixture test begins in Обычный, reached by start and a
 * start-up switch, so a test's first plain SwitchMode is a normal switch. ModeLabelColour,
 * SessionCaption and TotalCaption are checked without a session.
 */
#include "modes/ModeSession.h"

#include "storage/Schema.h"
#include "storage/Settings.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

class ModeSessionTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        // The schema goes in before addMode and before the session is built, because both work on
        // the tables it lays down.
        EnsureSchema(*db);
        fakes::addMode(*db, {"A"});
        fakes::addMode(*db, {"B"});
        // Only this mode is given a kind and subtype, trainer and text; A and B are given just a
        // name.
        fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text"});
        session = std::make_unique<ModeSession>(*db, fake.prompts);
        // start plus a switch with the start-up flag set leaves the session in Обычный without
        // writing anything back, as StartUpSwitchSavesNothing checks.
        session->start("Обычный");
        session->SwitchMode("Обычный", true);
    }

    fakes::FakePlatform fake;
    std::unique_ptr<ModeSession> session;
};

TEST_F(ModeSessionTest, SettingSurvivesSwitchAwayAndBack)
{
    // Values set in A are written to A when the session leaves for B. B then shows its own stored
    // text size of 10, and coming back to A reloads 25 and the Lighting text.
    session->SwitchMode("A");
    session->settings().setNumber(Setting::TextSize, 25);
    session->settings().setText(Setting::Lighting, "слово");
    session->SwitchMode("B");
    EXPECT_EQ(session->settings().number(Setting::TextSize), 10);
    session->SwitchMode("A");
    EXPECT_EQ(session->settings().number(Setting::TextSize), 25);
    EXPECT_EQ(session->settings().text(Setting::Lighting), "слово");
}

TEST_F(ModeSessionTest, GlobalMarkMakesModesShareSetting)
{
    session->SwitchMode("A");
    // Once mark 3 is on, TextSize is written to the shared settings row as textsize. B therefore
    // reads 30 while A's own column keeps 10, and the mark is stored as chk3 = 1.
    session->setGlobalMark(3, true);
    session->settings().setNumber(Setting::TextSize, 30);
    session->SwitchMode("B");
    EXPECT_EQ(session->settings().number(Setting::TextSize), 30);
    EXPECT_EQ(GetSetting(*db, "textsize"), "30");
    EXPECT_EQ(GetModeSetting(*db, "A", "textsize"), "10") << "a global setting stays out of the mode";
    EXPECT_EQ(GetSetting(*db, "chk3"), "1") << "the mark itself is remembered";

    // A fresh session on the same database acts as a restart: it reads the stored mark back and
    // applies the shared 30 in B, although nothing was written while in B.
    ModeSession afterRestart(*db, fake.prompts);
    afterRestart.start("B");
    afterRestart.SwitchMode("B", true);
    EXPECT_TRUE(afterRestart.marks()[1]);
    EXPECT_EQ(afterRestart.settings().number(Setting::TextSize), 30);
}

TEST_F(ModeSessionTest, LimitAndItsSwitchFollowOneMark)
{
    // Mark 10 covers both LimitErrors and LimitKol, so the switch and its count go into A
    // together.
    session->setGlobalMark(10, true);
    session->settings().setFlag(Setting::LimitErrors, true);
    session->settings().setNumber(Setting::LimitKol, 7);
    session->SwitchMode("A");
    EXPECT_TRUE(session->settings().flag(Setting::LimitErrors));
    EXPECT_EQ(session->settings().number(Setting::LimitKol), 7);
}

TEST_F(ModeSessionTest, CountersOfTheModeLeftAreStored)
{
    session->SwitchMode("A");
    // The order is session finished, session started, total finished, total started. So
    // tek_doehano stores 3, all_bylo stores 40, and TotalFinished is the third value, 30.
    session->counters() = {3, 4, 30, 40};
    session->SwitchMode("B");
    EXPECT_EQ(GetModeSetting(*db, "A", "tek_doehano"), "3");
    EXPECT_EQ(GetModeSetting(*db, "A", "all_bylo"), "40");
    session->SwitchMode("A");
    EXPECT_EQ(session->counters().TotalFinished, 30);
}

TEST_F(ModeSessionTest, StartUpSwitchSavesNothing)
{
    // The 33 exists only in memory. The start-up switch writes nothing, so Обычный keeps its
    // stored 10.
    session->settings().setNumber(Setting::TextSize, 33);
    session->SwitchMode("A", true);
    EXPECT_EQ(GetModeSetting(*db, "Обычный", "textsize"), "10");
}

TEST_F(ModeSessionTest, LeavingRegularStoresRankAsRegularRank)
{
    // Leaving Обычный writes the caption to the shared rangob setting and keeps it as RegularRank.
    session->setRankCaption("Профи");
    session->SwitchMode("A");
    EXPECT_EQ(GetSetting(*db, "rangob"), "Профи");
    EXPECT_EQ(session->RegularRank(), "Профи");
}

struct GateCase {
    // Number of Обычный results written before the switch is tried.
    int regularResults;
    // Mode the session should be in after the attempt.
    const char *expectedMode;
    // Whether the gate message is expected.
    bool refused;
};

std::ostream &operator<<(std::ostream &out, const GateCase &c)
{
    // Only the count is printed, so a failing case is named by its number.
    return out << c.regularResults;
}

class CrunchGateTest : public ModeSessionTest, public ::testing::WithParamInterface<GateCase> {};

// At 9 results the switch stays in Обычный, shows kCrunchGateMessage once, keeps Обычный's label
// colour and asks to clear the exercise note. At 10 it enters ХРУСТяшки with that mode's colour
// and clears nothing.
TEST_P(CrunchGateTest, NeedsTenRegularResults)
{
    const GateCase &c = GetParam();
    fakes::addResults(*db, "Обычный", c.regularResults);
    const SwitchOutcome outcome = session->SwitchMode("ХРУСТяшки");
    EXPECT_EQ(outcome.mode, QString::fromUtf8(c.expectedMode));
    EXPECT_EQ(session->CurrentMode(), QString::fromUtf8(c.expectedMode));
    EXPECT_EQ(fake.prompts.messages, c.refused ? QStringList{kCrunchGateMessage} : QStringList{});
    EXPECT_EQ(outcome.labelColour, c.refused ? "#000000" : "#008040");
    EXPECT_EQ(outcome.clearExerciseNote, c.refused);
}

INSTANTIATE_TEST_SUITE_P(Counts, CrunchGateTest,
                         ::testing::Values(GateCase{9, "Обычный", true}, GateCase{10, "ХРУСТяшки", false}));

TEST_F(ModeSessionTest, ErrorlessModeForcesLimitOfAtMostOne)
{
    // Безошибочный is stored with a limit of 5 and the limit switch off.
    SetModeSettings(*db, "Безошибочный", {{"limitkol", "5"}, {"limiterrors", "0"}});
    const SwitchOutcome outcome = session->SwitchMode("Безошибочный");
    // Entering the mode forces the switch on and the count down to 1, and the outcome caps the
    // limit at 1. Switching to an ordinary mode like A brings the cap back to 50.
    EXPECT_TRUE(session->settings().flag(Setting::LimitErrors));
    EXPECT_EQ(session->settings().number(Setting::LimitKol), 1);
    EXPECT_EQ(outcome.limitMaximum, 1);
    EXPECT_EQ(session->SwitchMode("A").limitMaximum, 50);
}

TEST_F(ModeSessionTest, ReturnToDefaultModeDoesNotSaveModeLeft)
{
    session->SwitchMode("A");
    session->settings().setNumber(Setting::TextSize, 22);
    // With both of A's tables gone, any attempt to save A would hit missing tables. The test
    // therefore shows that ReturnToDefaultMode lands in Обычный with its text size of 10 without
    // writing A back.
    db->Execute("DROP TABLE A");
    db->Execute("DROP TABLE _A");
    const SwitchOutcome outcome = session->ReturnToDefaultMode();
    EXPECT_EQ(outcome.mode, "Обычный");
    EXPECT_EQ(session->CurrentMode(), "Обычный");
    EXPECT_EQ(session->settings().number(Setting::TextSize), 10);
}

TEST_F(ModeSessionTest, ReturnToDefaultModeKeepsTheRegularRank)
{
    SetSetting(*db, "rangob", "Профи");
    // Restarting reads Профи from rangob as the regular rank before the session moves to A.
    session->start("Обычный");
    session->SwitchMode("Обычный", true);
    session->SwitchMode("A");
    session->setRankCaption("Новичок"); // A's own rank, as its summary showed it
    // The caption Новичок set while in A must not reach rangob on the way back to Обычный.
    session->ReturnToDefaultMode();
    EXPECT_EQ(GetSetting(*db, "rangob"), "Профи");
    EXPECT_EQ(session->RegularRank(), "Профи");
}

TEST_F(ModeSessionTest, ModeLackingADisplayColumnTakesTheGlobalValue)
{
    // Narrow has the text columns but none of the display setting columns.
    db->Execute("CREATE TABLE Narrow (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)");
    db->Execute("INSERT INTO Narrow (text, type, subtype) VALUES ('x', 'text', 'text')");
    db->Execute(CreateResultsTableSql("Narrow"));
    // The switch still succeeds, and TextSize falls back to the global default of 14 rather than
    // the per-mode 10 used elsewhere.
    session->SwitchMode("Narrow");
    EXPECT_EQ(session->settings().number(Setting::TextSize), 14) << "the global default";
    EXPECT_EQ(session->CurrentMode(), "Narrow");
}

TEST_F(ModeSessionTest, MarathonDurationSetsMinutes)
{
    fakes::addMode(*db, {"Марафон", "marathon", "text", {"x"}, {{"duration", "3"}}});
    session->SwitchMode("Марафон");
    EXPECT_EQ(session->MarathonMinutes(), 20);
    // The kind is loaded on the switch, so kind() reports the mode's marathon type.
    EXPECT_EQ(session->kind().ModeType, "marathon");
}

TEST(ModeLabelColourTest, LaterRulesWin)
{
    // The colour depends on both name and kind. Буквы and Letters share one colour through kinds
    // liter and letters, while Обучение gets its own colour although its kind is marathon, like
    // Мини_марафон.
    EXPECT_EQ(ModeLabelColour("Обычный", "text"), "#000000");
    EXPECT_EQ(ModeLabelColour("Безошибочный", "text"), "#4692AA");
    EXPECT_EQ(ModeLabelColour("Мини_марафон", "marathon"), "#D43E68");
    EXPECT_EQ(ModeLabelColour("Буквы", "liter"), "#B55900");
    EXPECT_EQ(ModeLabelColour("Letters", "letters"), "#B55900");
    EXPECT_EQ(ModeLabelColour("Цифры", "digits"), "#777777");
    EXPECT_EQ(ModeLabelColour("Спринт", "text"), "#833F3A");
    EXPECT_EQ(ModeLabelColour("Обучение", "marathon"), "#FF0000");
    EXPECT_EQ(ModeLabelColour("ХРУСТяшки", "trainer"), "#008040");
    EXPECT_EQ(ModeLabelColour("Мой словарь", "text"), "#524CA7");
}

TEST(CounterCaptionTest, PercentOfStartedRaces)
{
    // The caption shows finished as a percentage of started. 3 of 4 gives 75,00%, with a comma and
    // two decimals. With nothing started the caption shows a plain 100%.
    EXPECT_EQ(SessionCaption({0, 0, 0, 0}), "[100%] Сеанс");
    EXPECT_EQ(SessionCaption({3, 4, 0, 0}), "[75,00%] Сеанс");
    // The total caption uses the third and fourth counters: 1 of 3 gives 33,33%.
    EXPECT_EQ(TotalCaption({0, 0, 1, 3}), "[33,33%] Все время");
    EXPECT_EQ(TotalCaption({0, 0, 0, 0}), "[100%] Все время");
}

} // namespace
