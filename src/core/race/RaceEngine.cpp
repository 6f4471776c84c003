/*
 * Runs one typing race, from drawing a text through the countdown and keystrokes to the outcome
 * handed to the host. The window calls one tick method per timer, and HandleCharKey and EraseWord
 * for keys. runTimer records in timersOn_ which timers run, so the view hears only of changes.
 * RaceState holds 1-based positions, while the view and the transcript are styled by 0-based
 * index, so most styling calls subtract one. MakeRaceText or StartErrorWork set the text;
 * StartCountdown or RestartText lead to StartRace; Type and Erase move TextPos and InputPos;
 * FinishRace, StopRace or StopMarathon end the race.
 */
#include "race/RaceEngine.h"

#include "app/Startup.h"
#include "modes/BuiltInModes.h"
#include "modes/ModeSettings.h"
#include "modes/RaceText.h"
#include "platform/Platform.h"
#include "progress/ExerciseCourses.h"
#include "race/AutoReplace.h"
#include "storage/Schema.h"

namespace tesmi {

namespace {

const QString kMarathonKind = QStringLiteral("marathon");
// IdleTick stops a race on the sixth tick in a row with no key; every key sets the count back to
// zero.
constexpr int kIdleTicksAllowed = 5;
// A moderator's Ctrl+Right skips texts with straight or angle quotes; a mode
// whose every text has them must not hang the program.
constexpr int kModeratorRedraws = 100;

// Built-in modes whose texts are not fixed from the race.
const QStringList kFixedTextModes{kErrorlessMode,    kShortTextsMode, kRegularMode,        kLearningMode,
                                  kMiniMarathonMode, kCrunchMode,     kRegularEnglishMode, kFrequencyMode};

// Straight double quotes and both angle quotes count; single quotes do not.
bool hasQuotes(const QString &text)
{
    return text.contains('"') || text.contains(QChar(0x00BB)) || text.contains(QChar(0x00AB));
}

} // namespace

RaceEngine::RaceEngine(RaceView &view, RaceHost &host, const Platform &platform)
    : view_(view), host_(host), platform_(platform), guard_(platform.prompts, platform.termination)
{
}

// ---- texts and the countdown ----

void RaceEngine::MakeRaceText()
{
    // mode_ is refreshed before drawing, so the moderator check in NextText sees the mode this
    // text came from.
    mode_ = host_.raceMode();
    const RaceTextResult text = host_.MakeRaceText();
    s_.RaceText = text.RaceText;
    s_.TextKind = text.TextKind;
    s_.MarathonRest = text.MarathonRest;
    s_.MarathonNextWindow = text.MarathonNextWindow;
    // An empty shownText means the view shows the typed text itself.
    shownText_ = text.shownText.isEmpty() ? text.RaceText : text.shownText;
    view_.setRaceText(shownText_);
    view_.setTrackMaximum(text.trackMaximum);
}

void RaceEngine::NextText(bool byHotkey)
{
    if (byHotkey && !platform_.desktop.mainWindowActive())
        return;
    // This must run while RaceRunning still holds, because askToKeepBookPosition asks only about a
    // running race.
    askToKeepBookPosition();
    setRaceButtonsHidden();
    s_.RepeatRun = false;
    s_.ErrorWorkRun = false;
    view_.setIndicatorVisible(Indicator::Status, true);
    stopTimers();
    showPlaceholder();
    s_.RaceRunning = false;

    MakeRaceText();
    const bool quoteFreeMode =
        mode_.name == kRegularMode || mode_.name == kErrorlessMode || mode_.name == kRegularEnglishMode;
    if (byHotkey && mode_.moderator && quoteFreeMode) {
        // At most kModeratorRedraws draws are made; if every one has quotes, the last one stays.
        for (int redraw = 0; redraw < kModeratorRedraws && hasQuotes(s_.RaceText); ++redraw)
            MakeRaceText();
    }
    StartCountdown();
}

void RaceEngine::StartErrorWork(const QString &practiceText)
{
    s_.RaceText = practiceText;
    shownText_ = practiceText;
    view_.setRaceText(practiceText);
    // A practice race's track runs over exactly the practice text.
    view_.setTrackMaximum(textLength());
    s_.ErrorWorkRun = true;
    s_.RepeatRun = false;
    setRaceButtonsHidden();
    view_.setIndicatorVisible(Indicator::Status, true);
    StartCountdown();
}

void RaceEngine::StartCountdown()
{
    mode_ = host_.raceMode();
    // Three countdown ticks: the status shows 3, then 2 with the text, then 1, and the third tick
    // starts the race.
    prepareStart(3);
    runTimer(RaceTimer::Countdown, true);
    showPlaceholder();
    view_.showArea(TextArea::Cover);
    view_.setLight(1);
    view_.setIndicator(Indicator::Status, kCountdownStatus + QString::number(s_.Countdown));
    paintSilver();
    transcript_.clear();
    // Settings stay open during the countdown; StartRace locks them.
    host_.setSettingsLocked(false);
}

void RaceEngine::CountdownTick()
{
    swallowFailures([this] {
        CheckCapsLock();
        // Outside a marathon, leaving the main window during the countdown stops the race.
        if (!marathon() && !platform_.desktop.mainWindowActive()) {
            StopRace(kSwitchedAwayMessage);
            return;
        }
        // After a restart the countdown starts at 1, so a single tick reaches zero and starts the
        // race.
        --s_.Countdown;
        view_.setIndicatorVisible(Indicator::Status, true);
        if (s_.Countdown > 0) {
            view_.setIndicator(Indicator::Status, kCountdownStatus + QString::number(s_.Countdown));
            // Two seconds before the start the text shows, still silver.
            if (s_.Countdown == 2) {
                view_.showArea(TextArea::Text);
                view_.setLight(2);
            }
            return;
        }
        runTimer(RaceTimer::Countdown, false);
        view_.showInput(QString(), InputLook::Normal);
        view_.showArea(TextArea::Text);
        s_.IdleSeconds = 0;
        view_.setIndicator(Indicator::Errors, QStringLiteral("0"));
        view_.setIndicator(Indicator::Speed, QStringLiteral("0"));
        view_.setLight(3);
        StartRace();
    });
}

void RaceEngine::StartRace()
{
    refuseTypingRobot();
    mode_ = host_.raceMode();
    // Digits mode outside a marathon, and marathon mode, set the two rules isVariant reads.
    keyRules_ = {mode_.name == kDigitsMode && !mode_.marathon(), mode_.marathon()};
    // Any lighting value other than the two listed gives no highlight.
    highlight_ = mode_.lighting == QStringLiteral("символ")  ? Highlight::Character
                 : mode_.lighting == QStringLiteral("слово") ? Highlight::Word
                                                             : Highlight::None;
    view_.setTrackEnabled(false);
    // Stopping these first makes the later runTimer calls always reach the view, since runTimer
    // ignores a call that changes nothing.
    runTimer(RaceTimer::Countdown, false);
    runTimer(RaceTimer::Idle, false);
    runTimer(RaceTimer::Limits, false);
    view_.showInput(QString(), InputLook::Normal);

    // Styling needs highlight_ and mode_, so it follows their setup.
    RenderRaceText();

    view_.setIndicatorVisible(Indicator::Status, mode_.Sekundomer);
    view_.setIndicatorVisible(Indicator::Errors, mode_.Errorcount);
    view_.setIndicator(Indicator::Status, StopwatchText(0, marathon(), mode_.MarathonMinutes));
    view_.holdKeyboardFocus();
    host_.setSettingsLocked(true);
    view_.setIndicatorVisible(Indicator::Speed, mode_.Speedometr);
    host_.hideResults();
    host_.setFixTextButtonVisible(fixTextButtonVisible());

    s_.MistypedWords.clear();
    // A marathon's transcript is never shown.
    transcriptOfPos_.assign(marathon() ? 0 : std::size_t(textLength()) + 1, -1);
    s_.RaceRunning = true;
    runTimer(RaceTimer::Limits, true);
    runTimer(RaceTimer::Seconds, true);
    runTimer(RaceTimer::Idle, true);
    keys_.clear();
    // The start is stamped only after every setup step, so setup time is not counted.
    s_.StartTime = ClockStamp::now(platform_.clock);
}

void RaceEngine::RestartText()
{
    mode_ = host_.raceMode();
    // Book texts and an empty text cannot be restarted.
    if (mode_.ModeType == QStringLiteral("book") || s_.RaceText.isEmpty())
        return;
    s_.RepeatRun = true;
    view_.setTrackEnabled(false);
    host_.setErrorWorkButtonVisible(false);
    view_.setIndicatorVisible(Indicator::Status, true);
    // The idle check stops too: its count from the last race must not end this one.
    prepareStart(1);

    // A reset emptied the text view; the text comes back with the restart.
    view_.setRaceText(shownText_);
    paintSilver();
    view_.showArea(TextArea::Text);
    view_.setLight(2);
    view_.setIndicator(Indicator::Status, kCountdownStatus + QString::number(s_.Countdown));
    transcript_.clear();
    host_.setSettingsLocked(false);
    // The countdown timer starts last, after the view shows the text.
    runTimer(RaceTimer::Countdown, true);
}

// ---- stopping ----

void RaceEngine::ResetRace()
{
    view_.holdKeyboardFocus();
    askToKeepBookPosition();
    view_.setTrackEnabled(false);
    s_.RaceRunning = false;
    setRaceButtonsHidden();
    // Empties the text view; RestartText puts shownText_ back.
    view_.setRaceText(QString());
    stopTimers();

    resetRaceFields();
    s_.ElapsedSeconds = 0;
    clearLiveCounters();
    view_.setIndicator(Indicator::Status, kWaitingStatus);
    view_.setIndicatorVisible(Indicator::Status, true);
    view_.setLight(0);
    host_.setSettingsLocked(false);
    view_.showArea(TextArea::Cover);
    host_.hideResults();
    view_.setTrackPosition(0);
    showPlaceholder();
    mode_ = host_.raceMode();
}

void RaceEngine::StopRace(const QString &message)
{
    // A marathon keeps its fields here and shows no transcript.
    if (!marathon()) {
        s_.ElapsedSeconds = 0;
        s_.Countdown = 3;
        // Must come before resetRaceFields, which clears the TextPos and pendingWrong_ that the
        // tail is built from.
        appendTranscriptTail();
        resetRaceFields();
        view_.holdKeyboardFocus();
        view_.showTranscript(transcript_, mode_.fontFamily, RaceFontPoints(mode_.textSize));
    }
    view_.showInput(message, InputLook::Message);
    stopTimers();
    s_.RaceRunning = false;
    view_.setLight(0);
    host_.setSettingsLocked(false);
}

void RaceEngine::StopMarathon(const QString &message)
{
    resetRaceFields();
    view_.showInput(message, InputLook::Message);
    view_.showArea(TextArea::Cover);
    stopTimers();
    s_.RaceRunning = false;
    view_.setLight(0);
    host_.setSettingsLocked(false);
}

void RaceEngine::FinishRace(RaceOutcome::Reason reason)
{
    // On time-up, LimitsTick has already stamped FinishTime.
    if (reason != RaceOutcome::Reason::MarathonTimeUp)
        s_.FinishTime = ClockStamp::now(platform_.clock);
    runTimer(RaceTimer::Limits, false);
    runTimer(RaceTimer::Seconds, false);
    s_.RaceRunning = false;

    RaceOutcome outcome;
    outcome.reason = reason;
    outcome.TextKind = s_.TextKind;
    outcome.textLength = textLength();
    outcome.TypedCount = s_.TypedCount;
    outcome.ErrorCount = s_.ErrorCount;
    // The outcome is filled before StopRace, which resets the fields copied here.
    outcome.elapsedMs = ElapsedMs(s_.StartTime, s_.FirstKeyTime, s_.FinishTime);
    outcome.sinceStartMs = MsBetween(s_.StartTime, s_.FinishTime);
    outcome.RepeatRun = s_.RepeatRun;
    outcome.ErrorWorkRun = s_.ErrorWorkRun;
    outcome.MistypedWords = s_.MistypedWords;
    outcome.finishedAt = platform_.clock.now();
    outcome.keys = keys_.take();

    // A marathon is measured from the start signal, whatever the first key did.
    const int speed = outcome.marathon() ? RaceSpeed(outcome.TypedCount, outcome.sinceStartMs)
                                         : RaceSpeed(outcome.textLength, outcome.elapsedMs);
    view_.setIndicator(Indicator::Speed, QString::number(speed));
    const RaceMode mode = host_.raceMode();
    view_.setIndicatorVisible(Indicator::Speed, mode.Speedometr);
    view_.setIndicatorVisible(Indicator::Status, mode.Sekundomer);
    view_.setIndicatorVisible(Indicator::Errors, mode.Errorcount);
    // The track can be used again only for a recorded race.
    view_.setTrackEnabled(outcome.counted());

    // Everything was typed: the transcript has no rest to add.
    if (reason == RaceOutcome::Reason::TextComplete)
        s_.TextPos = textLength() + 1;
    StopRace(kGameOverMessage);
    if (outcome.marathon())
        view_.showArea(TextArea::Cover);
    // The stopwatch ends on the marathon's full length, not on the tick that came last.
    if (reason == RaceOutcome::Reason::MarathonTimeUp)
        view_.setIndicator(Indicator::Status, QStringLiteral("%1:00").arg(mode.MarathonMinutes, 2, 10, QChar('0')));
    host_.raceFinished(outcome);
}

// ---- the timers ----

void RaceEngine::IdleTick()
{
    swallowFailures([this] {
        if (!marathon() && !platform_.desktop.mainWindowActive()) {
            StopRace(kSwitchedAwayMessage);
            return;
        }
        ++s_.IdleSeconds;
        // Marathons and learning mode never stop for idleness.
        if (s_.IdleSeconds > kIdleTicksAllowed && !marathon() && mode_.name != kLearningMode)
            StopRace(kGameOverMessage);
    });
}

void RaceEngine::SecondsTick()
{
    swallowFailures([this] {
        // A tick arriving after a stop does not move the stopwatch.
        if (!s_.RaceRunning)
            return;
        ++s_.ElapsedSeconds;
        view_.setIndicator(Indicator::Status, StopwatchText(s_.ElapsedSeconds, marathon(), mode_.MarathonMinutes));
    });
}

void RaceEngine::LimitsTick()
{
    // A late tick must not let the stopwatch run past the marathon's end.
    if (s_.RaceRunning && marathon() && s_.ElapsedSeconds >= mode_.MarathonMinutes * 60) {
        // A marathon with nothing typed gives no result: the race is reset and the user told.
        if (s_.TypedCount == 0) {
            ResetRace();
            platform_.prompts.message(kNothingTypedMessage);
            return;
        }
        // The seconds timer stops first so no later tick passes the limit.
        runTimer(RaceTimer::Seconds, false);
        s_.FinishTime = ClockStamp::now(platform_.clock);
        FinishRace(RaceOutcome::Reason::MarathonTimeUp);
        return;
    }
    refuseTypingRobot();
    view_.setIndicatorVisible(Indicator::Status, host_.raceMode().Sekundomer);
}

void RaceEngine::PrepareNextWindow()
{
    // Runs only for a running marathon with text left and no window yet prepared, so each window
    // is prepared once.
    if (!s_.RaceRunning || s_.TextKind != kMarathonKind || !s_.MarathonNextWindow.isEmpty()
        || s_.MarathonRest.isEmpty())
        return;
    // The next window opens with the line now last on screen, so the eye stays put.
    s_.MarathonNextWindow = view_.lastDisplayedLine() + QChar(' ') + CutMarathonWindow(s_.MarathonRest);
}

// ---- keys ----

void RaceEngine::CheckCapsLock()
{
    view_.setCapsAlert(platform_.desktop.capsLockOn());
}

void RaceEngine::HandleCharKey(QChar key, KeyModifiers modifiers)
{
    CheckCapsLock();
    // Escape resets whether or not a race runs.
    if (key == kEscapeKey) {
        view_.holdKeyboardFocus();
        ResetRace();
        return;
    }
    if (!s_.RaceRunning)
        return;
    // Any key during a race resets idleness, Enter included, though Enter then does nothing.
    s_.IdleSeconds = 0;
    if (key == kEnterKey)
        return;
    runTimer(RaceTimer::Idle, true);
    // Ctrl shortcuts are ignored, but AltGr reports Ctrl too and still types.
    if (modifiers.ctrl && !modifiers.altGr)
        return;
    view_.holdKeyboardFocus();
    // The first key of the race stamps FirstKeyTime and clears the transcript.
    if (s_.AwaitingFirstKey) {
        s_.FirstKeyTime = ClockStamp::now(platform_.clock);
        s_.AwaitingFirstKey = false;
        transcript_.clear();
    }
    if (key == kBackspaceKey) {
        recordOtherKey();
        Erase();
    } else if (key.isPrint() || key == kNoBreakSpace) {
        Type(key);
    }
}

ClockStamp RaceEngine::keyTime() const
{
    return ClockStamp::now(platform_.clock);
}

void RaceEngine::recordOtherKey()
{
    if (keyRecording_)
        keys_.other(keyTime());
}

void RaceEngine::Type(QChar key)
{
    // Input has reached one past the text's end; for a 10-character text that is InputPos 11.
    if (s_.InputPos == textLength() + 1) {
        recordOtherKey();
        return; // no more input fits before the end of the text
    }
    ++s_.InputPos;
    // A marathon counts every typed key, wrong ones too; Erase takes them back.
    if (marathon())
        ++s_.TypedCount;
    s_.TypedWord += key;

    const QChar expected = expectedChar();
    const bool wrong = ComparedKey(key, expected, keyRules_) != expected;
    // A right key with no wrong input standing moves the race on.
    if (!wrong && !s_.InError) {
        if (keyRecording_)
            keys_.right(expected, keyTime());
        acceptRightKey(expected);
        return;
    }
    // Only the key that made the mistake tells what was confused.
    if (keyRecording_ && wrong && !s_.InError)
        keys_.wrong(expected, key, keyTime());
    else
        recordOtherKey();
    // Wrong input, or a right key typed while wrong input is still standing.
    ++s_.WrongRun;
    // Transcript indexes of the wrong run are kept so Erase can drop them and a stop can restyle
    // those still standing.
    if (!marathon())
        pendingWrong_.push_back(transcript_.append(key, TranscriptStyle::Wrong));
    view_.showInput(s_.TypedWord, InputLook::Error);
    // Only the first wrong key of a run counts: two wrong keys in a row make one error.
    if (wrong && !s_.InError)
        countError();
}

void RaceEngine::countError()
{
    ++s_.ErrorCount;
    // TextPos - 1 is the 0-based index of the expected character; a word with two errors is listed
    // twice.
    const WordRange word = WordAt(s_.RaceText, s_.TextPos - 1);
    s_.MistypedWords << s_.RaceText.mid(word.start, word.length());
    styleCurrent(TextStyle::ErrorHighlight);
    view_.setIndicator(Indicator::Errors, QString::number(s_.ErrorCount));
    // The limit applies only to recorded races; with limitkol 3, the fourth error stops the race.
    if (mode_.limit && !s_.ErrorWorkRun && !s_.RepeatRun && s_.ErrorCount > mode_.limitkol) {
        if (mode_.doezd)
            host_.countUnfinishedStart();
        if (marathon())
            StopMarathon(kOffTrackMessage);
        else
            StopRace(kOffTrackMessage);
        // The track is moved to its end.
        view_.setTrackPosition(view_.trackMaximum());
        return;
    }
    // InError is set only if the race goes on.
    s_.InError = true;
}

void RaceEngine::acceptRightKey(QChar expected)
{
    // 0-based index of the character just typed.
    const int index = s_.TextPos - 1;
    const bool separator = IsWordSeparator(expected);
    if (highlight_ == Highlight::Character) {
        plainAt(index);
        // After the last character no highlight moves on.
        if (index + 1 < textLength())
            highlightAt(index + 1, TextStyle::Highlight);
    } else if (highlight_ == Highlight::Word && separator) {
        const WordRange word = HighlightedWordAt(s_.RaceText, index);
        view_.styleText(word.start, word.length(), TextStyle::Plain);
        if (index + 1 < textLength()) {
            const WordRange next = HighlightedWordAt(s_.RaceText, index + 1);
            view_.styleText(next.start, next.length(), TextStyle::Highlight);
        }
    }
    if (!marathon())
        transcriptOfPos_[std::size_t(s_.TextPos)] = transcript_.append(expected, TranscriptStyle::Correct);
    // Clearing at an accepted separator is what stops Erase from going back past it.
    if (separator)
        s_.TypedWord.clear();
    view_.showInput(s_.TypedWord, InputLook::Normal);
    // Live speed is refreshed every fourth key: at InputPos 4, 8, 12 and so on.
    if (s_.InputPos > 3 && s_.InputPos % 4 == 0)
        UpdateLiveSpeed();
    // The track follows TypedCount in a marathon and TextPos otherwise, and never moves back.
    const int progress = marathon() ? s_.TypedCount : s_.TextPos;
    if (progress > view_.trackPosition())
        view_.setTrackPosition(progress);

    if (!marathon()) {
        // The last character finishes the race before TextPos would pass the end.
        if (s_.TextPos == textLength()) {
            FinishRace(RaceOutcome::Reason::TextComplete);
            return;
        }
    } else if (changeMarathonWindow()) {
        return;
    }
    ++s_.TextPos;
    s_.InError = false;
}

// True when the key moved the race to a new window or finished it.
bool RaceEngine::changeMarathonWindow()
{
    const int lastLine = int(view_.lastDisplayedLine().size());
    // For a 200-character window whose last shown line is 40 long, this is true once position 160
    // is typed, the last character before that line. A text shown wholly on one line never
    // switches here.
    const bool endsNextToLastLine = lastLine < textLength() && s_.TextPos == textLength() - lastLine;
    // Switches only if more text exists, prepared or unshown.
    if (endsNextToLastLine && !(s_.MarathonNextWindow.isEmpty() && s_.MarathonRest.isEmpty())) {
        // Typing outran the preparation: prepare it now.
        PrepareNextWindow();
        s_.RaceText = s_.MarathonNextWindow;
        s_.MarathonNextWindow.clear();
        shownText_ = s_.RaceText;
        view_.setRaceText(shownText_);
        // Positions go back to the first character of the new window, which begins with the line
        // just on screen.
        s_.TextPos = 1;
        s_.InputPos = 1;
        s_.InError = false;
        s_.TypedWord.clear();
        view_.showInput(QString(), InputLook::Normal);
        RenderRaceText();
        return true;
    }
    // The race ends when the last character is typed and no text remains.
    if (s_.MarathonRest.isEmpty() && s_.MarathonNextWindow.isEmpty() && s_.TextPos == textLength()) {
        FinishRace(RaceOutcome::Reason::MarathonTextExhausted);
        return true;
    }
    return false;
}

void RaceEngine::Erase()
{
    // Erase never goes back past an accepted separator.
    if (s_.TypedWord.isEmpty())
        return; // nothing typed since the last accepted space
    --s_.InputPos;
    if (marathon())
        --s_.TypedCount;
    s_.TypedWord.chop(1);
    // While in error, Erase removes wrong keys without moving TextPos, and the counted error
    // stays.
    if (s_.InError) {
        --s_.WrongRun;
        if (!pendingWrong_.empty())
            pendingWrong_.pop_back();
        // InputPos equals TextPos once every wrong key is gone: a wrong key after TextPos 2 makes
        // InputPos 3, and one erasure brings it back to 2.
        if (s_.TypedWord.isEmpty() || s_.InputPos == s_.TextPos) {
            s_.InError = false;
            styleCurrent(TextStyle::Highlight);
        }
        showTypedWord();
        return;
    }
    // Erasing a right key steps back one character.
    --s_.TextPos;
    if (highlight_ == Highlight::Character) {
        // TextPos - 1 is now the 0-based index of the character to retype, and TextPos the one
        // after it.
        highlightAt(s_.TextPos - 1, TextStyle::Highlight);
        plainAt(s_.TextPos);
    } else {
        styleCurrent(TextStyle::Highlight);
    }
    if (!marathon())
        transcript_.restyle(transcriptOfPos_[std::size_t(s_.TextPos)], TranscriptStyle::Erased);
    showTypedWord();
}

void RaceEngine::EraseWord()
{
    if (!s_.RaceRunning)
        return;
    recordOtherKey();
    s_.IdleSeconds = 0;
    view_.setTrackEnabled(false);
    // Counts every key of the input line, right or wrong.
    const int erased = int(s_.TypedWord.size());
    if (erased == 0)
        return;
    const int oldTextPos = s_.TextPos;
    if (highlight_ == Highlight::Character)
        plainAt(oldTextPos - 1);
    s_.InputPos -= erased;
    if (marathon())
        s_.TypedCount -= erased;
    // The whole word is gone, so TextPos returns to where its input began: with "ab " accepted and
    // "cx" typed, InputPos 6 drops to 4 and TextPos becomes 4.
    s_.TextPos = s_.InputPos;
    if (!marathon()) {
        // Only accepted characters of the word, positions TextPos up to oldTextPos - 1, are marked
        // erased.
        for (int pos = s_.TextPos; pos < oldTextPos; ++pos)
            transcript_.restyle(transcriptOfPos_[std::size_t(pos)], TranscriptStyle::Erased);
    }
    // Wrong keys of the run keep their transcript style; only the pending list empties.
    pendingWrong_.clear();
    s_.WrongRun = 0;
    s_.InError = false;
    s_.TypedWord.clear();
    view_.showInput(QString(), InputLook::Normal);
    styleCurrent(TextStyle::Highlight);
}

// ---- showing ----

void RaceEngine::UpdateLiveSpeed()
{
    // InputPos - 1 counts every key in the input, wrong ones standing included: InputPos 8 gives
    // 7.
    const int characters = marathon() ? s_.TypedCount : s_.InputPos - 1;
    const qint64 elapsed = ElapsedMs(s_.StartTime, s_.FirstKeyTime, ClockStamp::now(platform_.clock));
    view_.setIndicator(Indicator::Speed, QString::number(RaceSpeed(characters, elapsed)));
}

void RaceEngine::RenderRaceText()
{
    // Everything goes plain, then auto-replace pieces are marked, and the current highlight comes
    // last so nothing overwrites it.
    view_.styleText(0, textLength(), TextStyle::Plain);
    // Texts of the "zubr" subtype get no auto-replace marks.
    if (mode_.ModeSubtype != QStringLiteral("zubr")) {
        const AutoReplaceMatcher matcher(host_.autoReplaceWords());
        for (const WordRange &piece : matcher.matches(s_.RaceText))
            view_.styleText(piece.start, piece.length(), TextStyle::AutoReplace);
    }
    styleCurrent(TextStyle::Highlight);
    view_.setTextFont(mode_.fontFamily, RaceFontPoints(mode_.textSize));
}

void RaceEngine::appendTranscriptTail()
{
    // What stood wrong in the input line at the stop is shown, not struck out.
    for (const int index : pendingWrong_)
        transcript_.restyle(index, TranscriptStyle::WrongPending);
    // The rest starts at the 0-based index TextPos - 1 and is skipped once TextPos is past the
    // end.
    if (s_.TextPos <= textLength())
        transcript_.appendText(s_.RaceText.mid(s_.TextPos - 1), TranscriptStyle::Rest);
}

void RaceEngine::highlightAt(int index, TextStyle style)
{
    view_.styleText(index, 1, style);
}

void RaceEngine::plainAt(int index)
{
    // Out-of-range indexes are ignored here; highlightAt does no such check.
    if (index >= 0 && index < textLength())
        view_.styleText(index, 1, TextStyle::Plain);
}

// The next character or the current word, as the highlight mode shows it.
void RaceEngine::styleCurrent(TextStyle style)
{
    const int index = s_.TextPos - 1;
    if (index < 0 || index >= textLength())
        return;
    if (highlight_ == Highlight::Character) {
        highlightAt(index, style);
    } else if (highlight_ == Highlight::Word) {
        const WordRange word = HighlightedWordAt(s_.RaceText, index);
        view_.styleText(word.start, word.length(), style);
    }
}

void RaceEngine::paintSilver()
{
    view_.setTextFont(mode_.fontFamily, RaceFontPoints(mode_.textSize));
    // Silver covers the shown text, which may differ in length from the typed one.
    view_.styleText(0, int(shownText_.size()), TextStyle::Silver);
}

void RaceEngine::showPlaceholder()
{
    view_.showInput(kInputPlaceholder, InputLook::Message);
}

void RaceEngine::showTypedWord()
{
    view_.showInput(s_.TypedWord, s_.InError ? InputLook::Error : InputLook::Normal);
}

void RaceEngine::setRaceButtonsHidden()
{
    host_.setErrorWorkButtonVisible(false);
    host_.setFixTextButtonVisible(false);
}

bool RaceEngine::fixTextButtonVisible() const
{
    // Moderators always see the button.
    if (mode_.moderator)
        return true;
    // Practice races and the listed built-in modes never show it.
    if (s_.ErrorWorkRun || kFixedTextModes.contains(mode_.name))
        return false;
    // Books, texts and marathons outside the regular mode show it.
    return mode_.ModeType == QStringLiteral("book") || mode_.ModeType == QStringLiteral("text")
           || (mode_.marathon() && mode_.name != kRegularMode);
}

// ---- state ----

void RaceEngine::prepareStart(int countdown)
{
    stopTimers();
    host_.hideResults();
    view_.setTrackPosition(0);
    s_.AwaitingFirstKey = true;
    s_.ElapsedSeconds = 0;
    s_.Countdown = countdown;
    s_.RaceRunning = false;
    resetRaceFields();
    // A restart counts down over a finished race: its speed and mistakes must go.
    clearLiveCounters();
    view_.holdKeyboardFocus();
}

void RaceEngine::clearLiveCounters()
{
    view_.setIndicator(Indicator::Speed, QString());
    view_.setIndicator(Indicator::Errors, QString());
}

void RaceEngine::resetRaceFields()
{
    s_.TypedWord.clear();
    s_.TextPos = 1;
    s_.InError = false;
    s_.ErrorCount = 0;
    s_.WrongRun = 0;
    s_.InputPos = 1;
    s_.TypedCount = 0;
    pendingWrong_.clear();
}

void RaceEngine::askToKeepBookPosition()
{
    // Asks only during a running book marathon in which something has been typed.
    if (!(s_.RaceRunning && mode_.marathon() && mode_.ModeSubtype == QStringLiteral("book") && s_.TypedCount != 0))
        return;
    if (!platform_.prompts.askYesNo(kBookPositionQuestion))
        return;
    // The mode is read again after the answer and must still be a book marathon.
    const RaceMode now = host_.raceMode();
    if (now.marathon() && now.ModeSubtype == QStringLiteral("book"))
        host_.advanceBookPosition(s_.TypedCount);
}

void RaceEngine::refuseTypingRobot()
{
    RefuseTypingRobot(platform_.desktop, guard_);
}

void RaceEngine::runTimer(RaceTimer timer, bool on)
{
    bool &running = timersOn_[std::size_t(timer)];
    // The view is told only when a timer's state changes.
    if (running == on)
        return;
    running = on;
    view_.setTimerRunning(timer, on);
}

void RaceEngine::stopTimers()
{
    for (const RaceTimer timer : {RaceTimer::Countdown, RaceTimer::Limits, RaceTimer::Idle, RaceTimer::Seconds})
        runTimer(timer, false);
}

// The ticks keep the program alive whatever fails inside them; only a
// deliberate end of the program goes through.
template <typename Tick> void RaceEngine::swallowFailures(Tick &&tick)
{
    try {
        tick();
    } catch (const TerminationRequested &) {
        // TerminationRequested is rethrown so it can end the program.
        throw;
    } catch (...) {
    }
}

} // namespace tesmi
