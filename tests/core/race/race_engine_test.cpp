/*
 * Drives RaceEngine with a recording view, a fake host and a fake platform through the whole race:
 * NextText draws a text and starts a countdown, CountdownTick reaches the start, HandleCharKey and
 * EraseWord type and correct, and the Idle, Seconds and Limits ticks stop or time races. A
 * finished race hands a RaceOutcome to the host. Tests call the tick methods themselves, read the
 * view's timer flags to see which timers the engine would run, and advance the fake clock before
 * keys so that every timing is exact. Marathon tests also feed text window by window through
 * PrepareNextWindow.
 */
#include "race/RaceEngine.h"

#include "FakePlatform.h"
#include "RaceFakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tesmi;

namespace {

using fakes::RecordingView;

// A plain text mode with character highlighting, 10-point font and the speedometer on. Tests
// change host.mode fields before starting.
RaceMode regularMode()
{
    RaceMode mode;
    mode.name = QStringLiteral("Обычный");
    mode.ModeType = QStringLiteral("text");
    mode.ModeSubtype = QStringLiteral("text");
    mode.lighting = QStringLiteral("символ");
    mode.fontFamily = QStringLiteral("Tahoma");
    mode.textSize = 10;
    mode.Speedometr = true;
    return mode;
}

class RaceEngineTest : public ::testing::Test {
protected:
    // Each test starts in the regular mode, so only the fields a test changes differ.
    RaceEngineTest() { host.mode = regularMode(); }

    // Draws the text and counts down to the start signal.
    void start(const QString &text, const QString &kind = "text")
    {
        host.setText(text, kind);
        engine.NextText(false);
        countDown();
    }
    // Ticks for as long as the countdown timer flag is set, so it reaches the start whatever the
    // count length. It does nothing when no countdown runs.
    void countDown()
    {
        while (view.timer(RaceTimer::Countdown))
            engine.CountdownTick();
    }
    // The clock moves msBefore before each key, so a run of n keys spans (n − 1) · msBefore from
    // its first key.
    void type(const QString &keys, int msBefore = 0)
    {
        for (const QChar key : keys) {
            fake.clock.advanceMs(msBefore);
            engine.HandleCharKey(key);
        }
    }
    void backspace(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            engine.HandleCharKey(kBackspaceKey);
    }
    // Read-only view of the engine state, used for the 1-based TextPos and InputPos.
    const RaceState &s() const { return engine.state(); }
    std::vector<TranscriptStyle> transcriptStyles() const
    {
        std::vector<TranscriptStyle> styles;
        for (int i = 0; i < view.transcript.size(); ++i)
            styles.push_back(view.transcript.style(i));
        return styles;
    }

    // The members are built in declaration order, so the engine, declared last, receives a view,
    // host and platform that already exist.
    fakes::FakePlatform fake;
    Platform platform = fake.platform();
    RecordingView view;
    fakes::FakeRaceHost host;
    RaceEngine engine{view, host, platform};
};

// ---- lifecycle ----

TEST_F(RaceEngineTest, CountdownShowsTheSilverTextAtTwoAndStartsAtZero)
{
    // After NextText the cover is up, light 1 is on, the status counts from 3 and the input shows
    // its placeholder.
    host.setText(QStringLiteral("мама мыла раму"));
    engine.NextText(false);
    EXPECT_EQ(view.area, TextArea::Cover);
    EXPECT_EQ(view.light, 1);
    EXPECT_EQ(view.indicators[Indicator::Status], "Старт через 3");
    EXPECT_EQ(view.input, kInputPlaceholder);
    EXPECT_EQ(view.inputLook, InputLook::Message);
    EXPECT_TRUE(view.timer(RaceTimer::Countdown));
    EXPECT_TRUE(engine.active());

    engine.CountdownTick();
    EXPECT_EQ(view.indicators[Indicator::Status], "Старт через 2");
    EXPECT_EQ(view.area, TextArea::Text);
    EXPECT_EQ(view.light, 2);
    // At 2 all 14 characters appear in silver at 20 points, while the mode's textSize is 10.
    EXPECT_EQ(view.styled(TextStyle::Silver).size(), 14u);
    EXPECT_EQ(view.fontPoints, 20);

    // A key during the countdown does nothing.
    type(QStringLiteral("м"));
    EXPECT_EQ(s().InputPos, 1);

    engine.CountdownTick();
    EXPECT_EQ(view.indicators[Indicator::Status], "Старт через 1");
    EXPECT_EQ(view.area, TextArea::Text);
    EXPECT_EQ(view.light, 2);
    EXPECT_FALSE(s().RaceRunning);

    // The third tick starts the race: the countdown timer stops, the Limits, Idle and Seconds
    // timers run, the host is locked, only the first character is highlighted, and the clock waits
    // for the first key.
    engine.CountdownTick();
    EXPECT_TRUE(s().RaceRunning);
    EXPECT_EQ(view.light, 3);
    EXPECT_EQ(view.indicators[Indicator::Status], "00:00");
    EXPECT_EQ(view.indicators[Indicator::Speed], "0");
    EXPECT_EQ(view.indicators[Indicator::Errors], "0");
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(view.inputLook, InputLook::Normal);
    EXPECT_EQ(view.styled(TextStyle::Highlight), std::vector<int>{0});
    EXPECT_EQ(view.styled(TextStyle::Plain).size(), 13u);
    EXPECT_FALSE(view.timer(RaceTimer::Countdown));
    EXPECT_TRUE(view.timer(RaceTimer::Limits));
    EXPECT_TRUE(view.timer(RaceTimer::Idle));
    EXPECT_TRUE(view.timer(RaceTimer::Seconds));
    EXPECT_TRUE(host.locked);
    EXPECT_TRUE(s().AwaitingFirstKey);
}

// Escape during the countdown returns to waiting with every timer off. A later countDown then does
// nothing, because the countdown flag is clear.
TEST_F(RaceEngineTest, EscapeReturnsToWaitingFromCountdownAndRace)
{
    host.setText(QStringLiteral("мама"));
    engine.NextText(false);
    engine.CountdownTick();
    engine.HandleCharKey(kEscapeKey);
    EXPECT_EQ(view.indicators[Indicator::Status], kWaitingStatus);
    EXPECT_EQ(view.area, TextArea::Cover);
    EXPECT_EQ(view.light, 0);
    EXPECT_FALSE(engine.active());
    for (std::size_t t = 0; t < kRaceTimerCount; ++t)
        EXPECT_FALSE(view.timers[t]);

    countDown();
    EXPECT_FALSE(s().RaceRunning);
    start(QStringLiteral("мама"));
    // Escape in a running race drops the typed keys and the counted error and puts the input back
    // to its placeholder.
    type(QStringLiteral("мx"));
    engine.HandleCharKey(kEscapeKey);
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(s().ErrorCount, 0);
    EXPECT_EQ(s().TextPos, 1);
    EXPECT_EQ(view.input, kInputPlaceholder);
}

// If the window is inactive when the countdown ticks, the race stops and the whole text shows as a
// transcript. In a running race IdleTick stops it the same way, but a marathon keeps running.
TEST_F(RaceEngineTest, SwitchingAwayStopsCountdownAndRaceButNotAMarathon)
{
    host.setText(QStringLiteral("мама мыла"));
    engine.NextText(false);
    fake.desktop.active = false;
    engine.CountdownTick();
    EXPECT_FALSE(engine.active());
    EXPECT_EQ(view.input, kSwitchedAwayMessage);
    EXPECT_EQ(view.area, TextArea::Transcript);
    EXPECT_EQ(view.transcript.text(), "мама мыла");

    fake.desktop.active = true;
    start(QStringLiteral("мама мыла"));
    fake.desktop.active = false;
    engine.IdleTick();
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(view.input, kSwitchedAwayMessage);

    host.mode.ModeType = "marathon";
    fake.desktop.active = true;
    start(QStringLiteral("мама мыла"), "marathon");
    fake.desktop.active = false;
    engine.IdleTick();
    EXPECT_TRUE(s().RaceRunning);
}

// Ctrl+Right is NextText(true). With the window inactive it draws no text, and textsMade stays 0.
TEST_F(RaceEngineTest, CtrlRightActsOnlyWhileTheWindowIsActive)
{
    host.setText(QStringLiteral("мама"));
    fake.desktop.active = false;
    engine.NextText(true);
    EXPECT_EQ(host.textsMade, 0);
    fake.desktop.active = true;
    engine.NextText(true);
    EXPECT_EQ(host.textsMade, 1);
    EXPECT_TRUE(engine.active());
}

// With the moderator flag, Ctrl+Right passes over texts containing «», while NextText(false) takes
// the first text offered.
TEST_F(RaceEngineTest, ModeratorSkipsTextsWithQuotesOnCtrlRightOnly)
{
    host.mode.moderator = true;
    RaceTextResult quoted;
    quoted.RaceText = QStringLiteral("Он сказал «да».");
    RaceTextResult plain;
    plain.RaceText = QStringLiteral("Он сказал да.");
    host.texts = {quoted, quoted, plain};
    engine.NextText(true);
    EXPECT_EQ(s().RaceText, plain.RaceText);

    host.texts = {quoted, plain};
    engine.NextText(false);
    EXPECT_EQ(s().RaceText, quoted.RaceText);

    // Only quoted texts: the draw gives up instead of hanging.
    host.texts = {quoted};
    engine.NextText(true);
    EXPECT_EQ(s().RaceText, quoted.RaceText);
}

// Five idle ticks, one key, five more ticks: the race survives because the key reset the count.
// The sixth tick in a row then ends it.
TEST_F(RaceEngineTest, IdleTicksEndARaceAfterTheSixthExceptInTrainingAndMarathons)
{
    start(QStringLiteral("мама мыла"));
    for (int i = 0; i < 5; ++i)
        engine.IdleTick();
    type(QStringLiteral("м")); // a key starts the count again
    for (int i = 0; i < 5; ++i)
        engine.IdleTick();
    EXPECT_TRUE(s().RaceRunning);
    engine.IdleTick();
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(view.input, kGameOverMessage);

    // Trainer and marathon types ignore even ten idle ticks.
    for (const auto &[name, type] : {std::pair{"Обучение", "trainer"}, std::pair{"Марафон", "marathon"}}) {
        host.mode.name = name;
        host.mode.ModeType = type;
        start(QStringLiteral("мама мыла"), type);
        for (int i = 0; i < 10; ++i)
            engine.IdleTick();
        EXPECT_TRUE(s().RaceRunning) << name;
    }
}

// After three keys TextPos is 4, and RestartText leaves it there and does not mark a repeat.
TEST_F(RaceEngineTest, AltRInABookDoesNothing)
{
    host.mode.ModeType = "book";
    start(QStringLiteral("мама мыла"), "book");
    type(QStringLiteral("мам"));
    engine.RestartText();
    EXPECT_TRUE(s().RaceRunning);
    EXPECT_FALSE(s().RepeatRun);
    EXPECT_EQ(s().TextPos, 4);
}

// With limitkol 0 the first error would normally end the race. RestartText after Escape redraws
// the same text at "Старт через 1" without the idle timer. textsMade stays 1, so no new text is
// drawn.
TEST_F(RaceEngineTest, AltRRestartsTheSameTextAfterOneTickUnrecorded)
{
    host.mode.limit = true;
    host.mode.limitkol = 0;
    start(QStringLiteral("мама"));
    type(QStringLiteral("ма"));
    engine.HandleCharKey(kEscapeKey); // the text view is emptied
    engine.RestartText();
    EXPECT_TRUE(s().RepeatRun);
    EXPECT_EQ(view.text, "мама");
    EXPECT_EQ(view.area, TextArea::Text);
    EXPECT_EQ(view.light, 2);
    EXPECT_EQ(view.indicators[Indicator::Status], "Старт через 1");
    EXPECT_FALSE(view.timer(RaceTimer::Idle));
    engine.CountdownTick();
    EXPECT_TRUE(s().RaceRunning);
    EXPECT_EQ(host.textsMade, 1);

    // The error limit does not apply to a repeat.
    type(QStringLiteral("мxa"));
    EXPECT_TRUE(s().RaceRunning);
    // Both wrong keys, x and the Latin a, must be erased before the right letters count. The
    // outcome is marked RepeatRun and is not counted.
    backspace(2);
    type(QStringLiteral("ама"));
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_TRUE(host.outcomes[0].RepeatRun);
    EXPECT_FALSE(host.outcomes[0].counted());
}

// The counters under the text belong to one race: a new countdown, whether for
// the same text or the next, must not show the last race's speed and mistakes.
TEST_F(RaceEngineTest, EveryCountdownStartsWithEmptyLiveCounters)
{
    // Both ways of restarting go through the same checks in one loop.
    const std::pair<const char *, std::function<void()>> restarts[] = {
        {"Alt+R", [&] { engine.RestartText(); }},
        {"Ctrl+Right", [&] { engine.NextText(true); }},
    };
    for (const auto &[name, restart] : restarts) {
        start(QStringLiteral("мама мыла"));
        // 200 ms between keys gives the speed indicator a value to clear.
        type(QStringLiteral("мx"), 200);
        ASSERT_EQ(view.indicators[Indicator::Errors], "1") << name;
        ASSERT_NE(view.indicators[Indicator::Speed], "") << name;
        restart();
        EXPECT_EQ(view.indicators[Indicator::Errors], "") << name;
        EXPECT_EQ(view.indicators[Indicator::Speed], "") << name;
    }
}

// One row: the mode name, its type, the moderator flag, and whether the fixTextButton should show
// during the race.
struct FixTextCase {
    const char *mode;
    const char *type;
    bool moderator;
    bool visible;
};

void PrintTo(const FixTextCase &c, std::ostream *out)
{
    *out << c.mode << (c.moderator ? " as moderator" : "");
}

class FixTextButtonTest : public RaceEngineTest, public ::testing::WithParamInterface<FixTextCase> {};

// Whatever was shown, drawing the next text hides the button again.
TEST_P(FixTextButtonTest, ShowsForTheUsersOwnTextsAndForTheModerator)
{
    const FixTextCase &c = GetParam();
    host.mode.name = QString::fromUtf8(c.mode);
    host.mode.ModeType = QString::fromUtf8(c.type);
    host.mode.moderator = c.moderator;
    start(QStringLiteral("мама"), host.mode.ModeType);
    EXPECT_EQ(host.fixTextButton, c.visible);
    engine.NextText(false);
    EXPECT_FALSE(host.fixTextButton);
}

// For ordinary users the button shows for their own text, book and marathon modes, but not for
// "Мои фразы" of type slova or for built-in modes. The moderator sees it in every mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, FixTextButtonTest,
    ::testing::Values(FixTextCase{"Мои тексты", "text", false, true}, FixTextCase{"Моя книга", "book", false, true},
                      FixTextCase{"Мой марафон", "marathon", false, true},
                      FixTextCase{"Мои фразы", "slova", false, false}, FixTextCase{"Обычный", "text", false, false},
                      FixTextCase{"Короткие_тексты", "text", false, false},
                      FixTextCase{"Мини_марафон", "marathon", false, false}, FixTextCase{"Обычный", "text", true, true},
                      FixTextCase{"Цифры", "digits", true, true}));

// ---- keys ----

TEST_F(RaceEngineTest, ThreeWrongKeysCountOneErrorAndNeedThreeBackspaces)
{
    // After "м", three wrong keys count one error. TextPos stays at 2 while InputPos moves to 5,
    // and the next character turns to the error highlight.
    start(QStringLiteral("мама мыла"));
    type(QStringLiteral("мxyz"));
    EXPECT_EQ(s().ErrorCount, 1);
    EXPECT_TRUE(s().InError);
    EXPECT_EQ(s().WrongRun, 3);
    EXPECT_EQ(s().TextPos, 2);
    EXPECT_EQ(s().InputPos, 5);
    EXPECT_EQ(view.input, "мxyz");
    EXPECT_EQ(view.inputLook, InputLook::Error);
    EXPECT_EQ(view.styleAt(1), TextStyle::ErrorHighlight);
    EXPECT_EQ(view.indicators[Indicator::Errors], "1");

    // Two backspaces still leave one wrong key, so the error state holds. Only the third clears
    // it.
    backspace(2);
    EXPECT_TRUE(s().InError);
    EXPECT_EQ(view.styleAt(1), TextStyle::ErrorHighlight);
    backspace();
    EXPECT_FALSE(s().InError);
    EXPECT_EQ(view.input, "м");
    EXPECT_EQ(view.inputLook, InputLook::Normal);
    EXPECT_EQ(view.styleAt(1), TextStyle::Highlight);

    // A right key typed into a wrong run is wrong too and must go as well.
    type(QStringLiteral("xа"));
    // The x and the right letter after it are one new run, so the count rises to 2. Two backspaces
    // clear it.
    EXPECT_EQ(s().ErrorCount, 2);
    EXPECT_EQ(s().TextPos, 2);
    backspace();
    EXPECT_TRUE(s().InError);
    backspace();
    EXPECT_FALSE(s().InError);
    type(QStringLiteral("ама мыла"));
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].ErrorCount, 2);
}

// One limit row: limitkol, and the number of the error that must end the race.
struct LimitCase {
    int limit;
    int errorsToLeave;
};

void PrintTo(const LimitCase &c, std::ostream *out)
{
    *out << "limit " << c.limit;
}

class ErrorLimitTest : public RaceEngineTest, public ::testing::WithParamInterface<LimitCase> {};

// Each pass makes one error, erases it and types the expected character. TextPos is 1-based, so
// mid(TextPos − 1) is the next character. With doezd on, leaving the track moves it to its maximum
// and counts an unfinished start, not an outcome.
TEST_P(ErrorLimitTest, TheErrorAfterTheLimitLeavesTheTrack)
{
    host.mode.limit = true;
    host.mode.limitkol = GetParam().limit;
    host.mode.doezd = true;
    start(QStringLiteral("абвгдежзик"));
    view.setTrackMaximum(10);
    for (int error = 1; error < GetParam().errorsToLeave; ++error) {
        type(QStringLiteral("x"));
        backspace();
        type(s().RaceText.mid(s().TextPos - 1, 1));
    }
    EXPECT_TRUE(s().RaceRunning);
    EXPECT_EQ(host.unfinishedStarts, 0);
    type(QStringLiteral("x"));
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(view.input, kOffTrackMessage);
    EXPECT_EQ(view.area, TextArea::Transcript);
    EXPECT_EQ(view.trackPos, 10);
    EXPECT_EQ(host.unfinishedStarts, 1);
    EXPECT_TRUE(host.outcomes.empty());
}

// Limit 0 ends the race at the first error, and limit 3 at the fourth.
INSTANTIATE_TEST_SUITE_P(Limits, ErrorLimitTest, ::testing::Values(LimitCase{0, 1}, LimitCase{3, 4}));

// One row: the mode, the text, what is typed and how many errors follow.
struct EquivalenceCase {
    const char *mode;
    const char *type;
    const char *text;
    const char *typed;
    int errors;
};

void PrintTo(const EquivalenceCase &c, std::ostream *out)
{
    *out << c.mode << ": " << c.typed << " for " << c.text;
}

class EquivalenceTest : public RaceEngineTest, public ::testing::WithParamInterface<EquivalenceCase> {};

TEST_P(EquivalenceTest, AcceptedVariantsAdvanceTheRace)
{
    const EquivalenceCase &c = GetParam();
    host.mode.name = QString::fromUtf8(c.mode);
    host.mode.ModeType = QString::fromUtf8(c.type);
    start(QString::fromUtf8(c.text), host.mode.ModeType);
    type(QString::fromUtf8(c.typed));
    EXPECT_EQ(s().ErrorCount, c.errors);
    // The texts run one character longer than what is typed, so no race finishes.
    EXPECT_EQ(s().TextPos, c.errors == 0 ? 1 + int(QString::fromUtf8(c.typed).size()) : 1);
}

// In text modes a straight quote matches «», е matches ё and a hyphen matches a dash, but not the
// other way round, and a lowercase е does not match Ё. A period matches a comma only in the digits
// type, and a space matches a no-break space only in the marathon type. The last row shows that
// the type decides, not the mode name.
INSTANTIATE_TEST_SUITE_P(Cases, EquivalenceTest,
                         ::testing::Values(EquivalenceCase{"Обычный", "text", "«ёлка» — ёж!", "\"елка\" - еж", 0},
                                           EquivalenceCase{"Обычный", "text", "\"елка", "«", 1},
                                           EquivalenceCase{"Обычный", "text", "Ёж", "е", 1},
                                           EquivalenceCase{"Цифры", "digits", "1,5 2.", "1.5 2", 0},
                                           EquivalenceCase{"Обычный", "text", "1,5", ".", 1},
                                           EquivalenceCase{"Марафон", "marathon", "а\u00A0бв", "а б", 0},
                                           EquivalenceCase{"Обычный", "text", "а\u00A0б", " ", 1},
                                           EquivalenceCase{"Цифры", "marathon", "1,5", ".", 1}));

// The input line keeps the typed straight quote and е, not the text's «ё.
TEST_F(RaceEngineTest, InputLineShowsTheKeyAsTyped)
{
    start(QStringLiteral("«ёлка»"));
    type(QStringLiteral("\"ел"));
    EXPECT_EQ(view.input, "\"ел");
}

TEST_F(RaceEngineTest, CtrlLettersAreIgnoredAltGrCharactersAccepted)
{
    // The first flag pair is ignored as a Ctrl letter and leaves the first key still awaited. The
    // second pair is accepted as AltGr and advances TextPos. Enter is ignored.
    start(QStringLiteral("@x"));
    engine.HandleCharKey(QChar('@'), {true, false});
    EXPECT_EQ(s().InputPos, 1);
    EXPECT_TRUE(s().AwaitingFirstKey);
    engine.HandleCharKey(QChar('@'), {true, true});
    EXPECT_EQ(s().TextPos, 2);
    engine.HandleCharKey(kEnterKey);
    EXPECT_EQ(s().InputPos, 2);
}

TEST_F(RaceEngineTest, KeysPastTheEndOfTheTextAreIgnored)
{
    // After "а" the wrong "x" takes the last input slot, so InputPos stops at length + 1 = 3 and y
    // and z are dropped.
    start(QStringLiteral("аб"));
    type(QStringLiteral("аxyz"));
    EXPECT_EQ(s().InputPos, 3);
    EXPECT_EQ(view.input, "аx");
}

TEST_F(RaceEngineTest, BackspaceAfterAnAcceptedSpaceDoesNothing)
{
    // An accepted space closes the word: backspace then changes nothing, and the input line is
    // already empty.
    start(QStringLiteral("мама мыла"));
    type(QStringLiteral("мама "));
    backspace();
    EXPECT_EQ(s().TextPos, 6);
    EXPECT_EQ(s().InputPos, 6);
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(view.styleAt(5), TextStyle::Highlight);

    // Inside a word, backspace takes back a right key: TextPos goes from 8 to 7, and the highlight
    // returns to position 6.
    type(QStringLiteral("мы"));
    backspace();
    EXPECT_EQ(s().TextPos, 7);
    EXPECT_EQ(view.input, "м");
    EXPECT_EQ(view.styleAt(6), TextStyle::Highlight);
    EXPECT_EQ(view.styleAt(7), TextStyle::Plain);
}

// EraseWord returns to the word's start at 6 and clears the error state, but the counted error
// stays.
TEST_F(RaceEngineTest, CtrlBackspaceReturnsToTheWordStartWithTheErrorStillCounted)
{
    start(QStringLiteral("мама мыла раму"));
    type(QStringLiteral("мама мыxy"));
    engine.EraseWord();
    EXPECT_EQ(s().TextPos, 6);
    EXPECT_EQ(s().InputPos, 6);
    EXPECT_FALSE(s().InError);
    EXPECT_EQ(s().WrongRun, 0);
    EXPECT_EQ(s().ErrorCount, 1);
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(view.inputLook, InputLook::Normal);
    EXPECT_EQ(view.styled(TextStyle::Highlight), std::vector<int>{5});
    EXPECT_TRUE(view.styled(TextStyle::ErrorHighlight).empty());

    type(QStringLiteral("мыла раму"));
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].ErrorCount, 1);
    // The erased keys stay in the transcript, struck out.
    EXPECT_EQ(view.transcript.text(), "мама мыxyмыла раму");
    using T = TranscriptStyle;
    // "мы" is struck out as Erased and "xy" stays Wrong, followed by the retyped word.
    const std::vector<T> expected{T::Correct, T::Correct, T::Correct, T::Correct, T::Correct, T::Erased,
                                  T::Erased,  T::Wrong,   T::Wrong,   T::Correct, T::Correct, T::Correct,
                                  T::Correct, T::Correct, T::Correct, T::Correct, T::Correct, T::Correct};
    EXPECT_EQ(transcriptStyles(), expected);
}

// Each error records the text's word where it happened. The т error is in "мыла". A plain space
// where the text has a no-break space is an error in text mode, and it is charged to the word
// "мыла" before it. The у for а is charged to "раму".
TEST_F(RaceEngineTest, TheMistypedWordIsTheTextsWord)
{
    start(QStringLiteral("мама мыла\u00A0раму"));
    type(QStringLiteral("мама мт"));
    backspace();
    type(QStringLiteral("ыла"));
    engine.HandleCharKey(QChar(' '));
    backspace();
    type(QStringLiteral("\u00A0р"));
    type(QStringLiteral("у"));
    EXPECT_EQ(s().MistypedWords, QStringList({"мыла", "мыла", "раму"}));
}

// The word highlight includes the trailing space, 0–4 for "мама ", until that space is accepted.
// The last word has no space, so it is 5–8. An error paints the whole word with the error
// highlight.
TEST_F(RaceEngineTest, WordHighlightCoversTheWordUntilItsSpace)
{
    host.mode.lighting = QStringLiteral("слово");
    start(QStringLiteral("мама мыла"));
    EXPECT_EQ(view.styled(TextStyle::Highlight), (std::vector<int>{0, 1, 2, 3, 4}));
    type(QStringLiteral("мама"));
    EXPECT_EQ(view.styled(TextStyle::Highlight), (std::vector<int>{0, 1, 2, 3, 4}));
    type(QStringLiteral(" "));
    EXPECT_EQ(view.styled(TextStyle::Highlight), (std::vector<int>{5, 6, 7, 8}));
    type(QStringLiteral("x"));
    EXPECT_EQ(view.styled(TextStyle::ErrorHighlight), (std::vector<int>{5, 6, 7, 8}));
    backspace();
    EXPECT_EQ(view.styled(TextStyle::Highlight), (std::vector<int>{5, 6, 7, 8}));
}

// With "нет" all four characters stay Plain, even after an error.
TEST_F(RaceEngineTest, NoHighlightModePaintsNothingButTheText)
{
    host.mode.lighting = QStringLiteral("нет");
    start(QStringLiteral("мама"));
    type(QStringLiteral("мx"));
    EXPECT_EQ(view.styled(TextStyle::Plain).size(), 4u);
}

TEST_F(RaceEngineTest, AutoReplaceWordsAreGreenExceptInMemorisation)
{
    // An auto-replace word is painted green together with its parentheses, indexes 4–8.
    // Memorisation (book/zubr) paints none.
    host.autoReplace = {QStringLiteral("тчк")};
    start(QStringLiteral("раз (тчк) два"));
    EXPECT_EQ(view.styled(TextStyle::AutoReplace), (std::vector<int>{4, 5, 6, 7, 8}));

    host.mode.ModeType = "book";
    host.mode.ModeSubtype = "zubr";
    start(QStringLiteral("раз (тчк) два"), "book");
    EXPECT_TRUE(view.styled(TextStyle::AutoReplace).empty());
}

TEST_F(RaceEngineTest, MemorisationShowsHiddenWordsButChecksTheWholeText)
{
    // The view shows shownText with its hidden word, while keys are checked against RaceText.
    RaceTextResult text;
    text.RaceText = QStringLiteral("Мама мыла раму.");
    text.shownText = QStringLiteral("Мама **** раму.");
    text.TextKind = "book";
    host.texts = {text};
    engine.NextText(false);
    countDown();
    EXPECT_EQ(view.text, "Мама **** раму.");
    type(QStringLiteral("Мама мыла"));
    EXPECT_EQ(s().ErrorCount, 0);
}

TEST_F(RaceEngineTest, EachKeyRestylesOnlyTheCharactersItAffects)
{
    // On a 15 000-character text, a right key restyles 2 characters: the typed one and the next
    // highlight. A wrong key and its backspace together also restyle 2. With word lighting,
    // finishing "мама " restyles 10: the old word and the new one.
    start(QString(QStringLiteral("мама мыла раму ")).repeated(1000));
    view.styledChars = 0;
    type(QStringLiteral("м"));
    EXPECT_EQ(view.styledChars, 2);
    view.styledChars = 0;
    type(QStringLiteral("x"));
    backspace();
    EXPECT_EQ(view.styledChars, 2);

    host.mode.lighting = QStringLiteral("слово");
    start(QString(QStringLiteral("мама мыла раму ")).repeated(1000));
    view.styledChars = 0;
    type(QStringLiteral("мама "));
    EXPECT_EQ(view.styledChars, 10);
}

// ---- clock and indicators ----

TEST_F(RaceEngineTest, SpeedometerRefreshesAfterThe3rd7thAnd11thCharacter)
{
    // With 100 ms per key, the speed refreshes after the 3rd key and then every fourth: 3, 7, 11.
    start(QStringLiteral("абвгдежзийклмнопр"));
    std::vector<int> refreshed;
    for (int i = 1; i <= 12; ++i) {
        view.indicators[Indicator::Speed] = "-";
        type(s().RaceText.mid(s().TextPos - 1, 1), 100);
        if (view.indicators[Indicator::Speed] != "-")
            refreshed.push_back(i);
    }
    EXPECT_EQ(refreshed, (std::vector<int>{3, 7, 11}));
}

TEST_F(RaceEngineTest, LiveSpeedCountsTypedCharactersOverElapsedTime)
{
    start(QStringLiteral("абвгдежзийклмнопр"));
    // The three keys fall at 500, 1000 and 1500 ms, so the span from the first key is 1000 ms, and
    // 3 · 60 000 / 1000 = 180 per minute.
    type(QStringLiteral("абв"), 500);                    // first key 500 ms after the start: timed from it
    EXPECT_EQ(view.indicators[Indicator::Speed], "180"); // 3 in 1000 ms
}

struct FirstKeyCase {
    int firstKeyMs;
    qint64 elapsedMs;
    QString speed;
};

void PrintTo(const FirstKeyCase &c, std::ostream *out)
{
    *out << "first key at " << c.firstKeyMs << " ms";
}

class FirstKeyTest : public RaceEngineTest, public ::testing::WithParamInterface<FirstKeyCase> {};

TEST_P(FirstKeyTest, ARaceIsTimedFromTheFirstKeyOnlyWithinASecond)
{
    // 100 characters: the first key comes at firstKeyMs, then 98 gaps of 202 ms and a last gap of
    // 204 ms, so 98 · 202 + 204 = 20 000 ms after the first key. At 999 ms the race is timed from
    // the first key: 100 in 20 s is 300. At 1000 ms it is timed from the start signal: 6 000 000 /
    // 21 000 = 285.7, shown as 286.
    const QString text = QString(QStringLiteral("абвг ")).repeated(20);
    start(text);
    fake.clock.advanceMs(GetParam().firstKeyMs);
    type(text.left(1));
    // 99 more keys in exactly 20 000 ms.
    for (int i = 1; i < 100; ++i)
        type(text.mid(i, 1), i % 99 == 0 ? 20'000 - 98 * 202 : 202);
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].elapsedMs, GetParam().elapsedMs);
    EXPECT_EQ(host.outcomes[0].sinceStartMs, GetParam().firstKeyMs + 20'000);
    EXPECT_EQ(view.indicators[Indicator::Speed], GetParam().speed);
    EXPECT_EQ(host.outcomes[0].reason, RaceOutcome::Reason::TextComplete);
}

INSTANTIATE_TEST_SUITE_P(Stamps, FirstKeyTest,
                         ::testing::Values(FirstKeyCase{999, 20'000, "300"}, FirstKeyCase{1000, 21'000, "286"}));

TEST_F(RaceEngineTest, FinishedRaceStopsShowsTheSpeedAndHandsOverTheOutcome)
{
    // With Sekundomer off the status indicator is hidden once the race ends.
    host.mode.Sekundomer = false;
    start(QStringLiteral("мама мыла"));
    // Ten keys 100 ms apart, the backspace included, span 900 ms from the first key, and 9
    // characters · 60 000 / 900 = 600.
    type(QStringLiteral("мама мыx"), 100);
    backspace();
    type(QStringLiteral("ла"), 100);
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(view.input, kGameOverMessage);
    EXPECT_EQ(view.light, 0);
    EXPECT_EQ(view.area, TextArea::Transcript);
    EXPECT_EQ(view.transcript.text(), "мама мыxла");
    EXPECT_EQ(view.transcriptPoints, 20) << "the size of the text it replaces";
    EXPECT_FALSE(view.indicatorShown[Indicator::Status]);
    EXPECT_TRUE(view.indicatorShown[Indicator::Speed]);
    EXPECT_TRUE(view.trackEnabled);
    for (std::size_t t = 0; t < kRaceTimerCount; ++t)
        EXPECT_FALSE(view.timers[t]);
    EXPECT_FALSE(host.locked);

    ASSERT_EQ(host.outcomes.size(), 1u);
    const RaceOutcome &outcome = host.outcomes[0];
    EXPECT_EQ(outcome.textLength, 9);
    EXPECT_EQ(outcome.ErrorCount, 1);
    EXPECT_EQ(outcome.MistypedWords, QStringList{"мыла"});
    EXPECT_EQ(outcome.elapsedMs, 900); // ten keys, timed from the first
    EXPECT_EQ(view.indicators[Indicator::Speed], "600");
    EXPECT_TRUE(outcome.counted());
}

TEST_F(RaceEngineTest, StoppedRaceTranscriptShowsTheStandingWrongKeysAndTheRest)
{
    // The sixth idle tick stops the race. The transcript keeps the right keys, shows the standing
    // wrong keys as WrongPending, and adds the text from the wrong position on as Rest.
    start(QStringLiteral("мама мыла"));
    type(QStringLiteral("маxy"));
    for (int i = 0; i < 6; ++i)
        engine.IdleTick();
    EXPECT_EQ(view.transcript.text(), "маxyма мыла");
    using T = TranscriptStyle;
    const std::vector<T> expected{T::Correct, T::Correct, T::WrongPending, T::WrongPending, T::Rest, T::Rest,
                                  T::Rest,    T::Rest,    T::Rest,         T::Rest,         T::Rest};
    EXPECT_EQ(transcriptStyles(), expected);
}

TEST_F(RaceEngineTest, StopwatchCountsSecondsOfTheRace)
{
    // 65 seconds read 01:05. Turning Sekundomer off takes effect on the next LimitsTick.
    start(QStringLiteral("мама"));
    for (int i = 0; i < 65; ++i)
        engine.SecondsTick();
    EXPECT_EQ(s().ElapsedSeconds, 65);
    EXPECT_EQ(view.indicators[Indicator::Status], "01:05");
    host.mode.Sekundomer = false;
    engine.LimitsTick();
    EXPECT_FALSE(view.indicatorShown[Indicator::Status]);
}

TEST_F(RaceEngineTest, TypingRobotWindowEndsTheProgram)
{
    start(QStringLiteral("мама"));
    // With that caption among the open windows, LimitsTick shows one message and throws
    // TerminationRequested.
    fake.desktop.windowCaptions << "SuperTypeRacer!";
    EXPECT_THROW(engine.LimitsTick(), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages.size(), 1);
}

TEST_F(RaceEngineTest, CapsLockWarningFollowsTheKeyboard)
{
    start(QStringLiteral("мама"));
    fake.desktop.capsLock = true;
    type(QStringLiteral("м"));
    EXPECT_TRUE(view.capsAlert);
    fake.desktop.capsLock = false;
    type(QStringLiteral("а"));
    EXPECT_FALSE(view.capsAlert);
}

// ---- marathons ----

class MarathonTest : public RaceEngineTest {
protected:
    // Five minutes is 300 SecondsTick calls in the tests below.
    MarathonTest()
    {
        host.mode.name = QStringLiteral("Марафон");
        host.mode.ModeType = QStringLiteral("marathon");
        host.mode.MarathonMinutes = 5;
    }
    // The window is the text in view, and the rest is kept in MarathonRest for later windows. A
    // track maximum of 4000 leaves room for the whole marathon.
    void startMarathon(const QString &window, const QString &rest)
    {
        RaceTextResult text;
        text.RaceText = window;
        text.TextKind = "marathon";
        text.MarathonRest = {rest};
        text.trackMaximum = 4000;
        host.texts = {text};
        engine.NextText(false);
        countDown();
    }
    // Advancing the clock by 1000 ms for each SecondsTick keeps the stopwatch and the clock in
    // step.
    void runSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            fake.clock.advanceMs(1000);
            engine.SecondsTick();
        }
    }
};

TEST_F(MarathonTest, TimeLimitFinishesAtTheFullDuration)
{
    // Six characters typed, 299 seconds run: not yet over.
    startMarathon(QStringLiteral("Первое предложение."), QString());
    type(QStringLiteral("Первое"));
    runSeconds(299);
    engine.LimitsTick();
    EXPECT_TRUE(s().RaceRunning);
    runSeconds(1);
    EXPECT_EQ(view.indicators[Indicator::Status], "05:00 / 05:00");
    engine.LimitsTick();
    EXPECT_FALSE(s().RaceRunning);
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].reason, RaceOutcome::Reason::MarathonTimeUp);
    EXPECT_EQ(host.outcomes[0].TypedCount, 6);
    EXPECT_EQ(host.outcomes[0].sinceStartMs, 300'000);
    // 6 · 60 000 / 300 000 = 1.2, shown as 1.
    EXPECT_EQ(view.indicators[Indicator::Speed], "1"); // 6 characters in five minutes, from the start signal
    EXPECT_EQ(view.indicators[Indicator::Status], "05:00");
    EXPECT_EQ(view.area, TextArea::Cover);
}

// With nothing typed, time-up gives no outcome, shows one message and puts the status back to
// waiting.
TEST_F(MarathonTest, NothingTypedWhenTimeIsUpResetsTheRace)
{
    startMarathon(QStringLiteral("Первое предложение."), QString());
    runSeconds(301); // a late Timer2 tick still ends it
    engine.LimitsTick();
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_TRUE(host.outcomes.empty());
    EXPECT_EQ(fake.prompts.messages, QStringList{kNothingTypedMessage});
    EXPECT_EQ(view.indicators[Indicator::Status], kWaitingStatus);
}

TEST_F(MarathonTest, NextWindowOpensWithTheLastLineAndCutsTheRestAtASentenceEnd)
{
    // A rest of 299 characters becomes the next window whole.
    const QString short299 = QString(QStringLiteral("Слово. ")).repeated(42) + QStringLiteral("Конец");
    ASSERT_EQ(short299.size(), 299);
    // The next window is the view's last line, a space, and then the rest.
    startMarathon(QStringLiteral("Первая строка. Вторая строка."), short299);
    view.lastLine = QStringLiteral("Вторая строка.");
    engine.PrepareNextWindow();
    EXPECT_EQ(s().MarathonNextWindow, QStringLiteral("Вторая строка. ") + short299);
    EXPECT_TRUE(s().MarathonRest.isEmpty());

    // A longer one is cut at the first sentence end from index 300 on.
    const QString head = QString(QStringLiteral("абвгд ")).repeated(50); // 300 characters, no sentence end
    const QString longRest = QStringLiteral("Раз. ") + head.mid(5) + QStringLiteral("Два. Три.");
    startMarathon(QStringLiteral("Первая строка. Вторая строка."), longRest);
    engine.PrepareNextWindow();
    // "Раз." ends before index 300 and the repeated text has no period, so the first sentence end
    // from 300 on is the period of "Два." at index 303. The window takes 304 characters, the
    // following space is dropped, and "Три." remains.
    EXPECT_EQ(s().MarathonNextWindow, QStringLiteral("Вторая строка. ") + longRest.left(304));
    EXPECT_EQ(s().MarathonRest.rest().toString(), "Три.");
}

TEST_F(MarathonTest, WindowChangesAtTheLastLineAndTheExhaustedTextFinishes)
{
    startMarathon(QStringLiteral("Первая строка. Вторая строка."), QStringLiteral("Дальше."));
    view.lastLine = QStringLiteral("Вторая строка.");
    // Typing outruns the preparation of the next window.
    type(QStringLiteral("Первая строка. "));
    // Once typing passes the window's last line, the text becomes that line plus the rest, the
    // positions return to 1, and the 15 characters so far stay in TypedCount and on the track.
    EXPECT_EQ(s().RaceText, "Вторая строка. Дальше.");
    EXPECT_EQ(view.text, "Вторая строка. Дальше.");
    EXPECT_EQ(s().TextPos, 1);
    EXPECT_EQ(s().InputPos, 1);
    EXPECT_EQ(s().TypedCount, 15);
    EXPECT_EQ(view.styled(TextStyle::Highlight), std::vector<int>{0});
    EXPECT_EQ(view.trackPos, 15);

    view.lastLine = QStringLiteral("Дальше.");
    type(QStringLiteral("Вторая строка. Дальше."));
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].reason, RaceOutcome::Reason::MarathonTextExhausted);
    // The second window has 22 characters and nothing is left after it, so the marathon ends as
    // exhausted with 15 + 22 typed.
    EXPECT_EQ(host.outcomes[0].TypedCount, 15 + 22);
}

TEST_F(MarathonTest, LeavingTheTrackHidesTheTextWithoutTranscript)
{
    // With the limit on and limitkol unset, the first error leaves the track. A marathon then
    // covers the text instead of showing a transcript.
    host.mode.limit = true;
    startMarathon(QStringLiteral("Первая строка."), QString());
    type(QStringLiteral("x"));
    EXPECT_FALSE(s().RaceRunning);
    EXPECT_EQ(view.area, TextArea::Cover);
    EXPECT_EQ(view.input, kOffTrackMessage);
}

TEST_F(MarathonTest, EscapeInABookMarathonAsksToKeepThePosition)
{
    host.mode.ModeSubtype = QStringLiteral("book");
    startMarathon(QStringLiteral("Первая строка."), QString());
    type(QStringLiteral("Перx"));
    // The answer false keeps the book position, so bookAdvance stays 0.
    fake.prompts.answers = {false};
    engine.HandleCharKey(kEscapeKey);
    EXPECT_EQ(fake.prompts.questions, QStringList{kBookPositionQuestion});
    EXPECT_EQ(host.bookAdvance, 0);

    startMarathon(QStringLiteral("Первая строка."), QString());
    type(QStringLiteral("Пер"));
    // Drawing the next text after three right keys moves the book on by those 3 characters.
    engine.NextText(false);
    EXPECT_EQ(host.bookAdvance, 3);
}

} // namespace
