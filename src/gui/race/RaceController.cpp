/*
 * Connects a RaceEngine to the typing area and the main window. The constructor wires each area
 * timer, and its own 100 ms timer, to an engine tick. It also installs an application-wide event
 * filter that turns key presses in this window into engine calls. Ticks and keys run through
 * reportFailures, so a std::exception becomes a message while TerminationRequested still
 * propagates. As the engine's RaceHost, it answers mode questions from ModeSession and the
 * settings, draws texts through the generator, and re-emits the engine's callbacks as Qt signals.
 */
#include "race/RaceController.h"

#include "app/AppContext.h"
#include "modes/ModeSession.h"
#include "online/Login.h"
#include "race/AutoReplace.h"
#include "race/TypingArea.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

namespace tesmi {

namespace {

const QString kBookPosition = QStringLiteral("book_poz");

} // namespace

RaceController::RaceController(AppContext &context, ModeSession &modes, TypingArea &area, QWidget &window)
    : QObject(&window), context_(context), modes_(modes), area_(area), window_(window),
      generator_(context.db, context.platform.random, context.guard), engine_(area, *this, context.platform)
{
    // The outer lambda keeps method by value because it outlives this call; the inner [&] lambda
    // runs at once inside reportFailures.
    const auto tick = [this](QTimer &timer, void (RaceEngine::*method)()) {
        connect(&timer, &QTimer::timeout, this, [this, method] { reportFailures([&] { (engine_.*method)(); }); });
    };
    tick(area.timer(RaceTimer::Countdown), &RaceEngine::CountdownTick);
    tick(area.timer(RaceTimer::Limits), &RaceEngine::LimitsTick);
    tick(area.timer(RaceTimer::Idle), &RaceEngine::IdleTick);
    tick(area.timer(RaceTimer::Seconds), &RaceEngine::SecondsTick);
    nextWindowTimer_.setInterval(100);
    tick(nextWindowTimer_, &RaceEngine::PrepareNextWindow);
    // This timer runs every 100 ms from construction on, whether or not a race is on.
    nextWindowTimer_.start();
    // Copies the engine's race text, not the transcript box's contents, which the copy menu offers
    // separately.
    connect(&area, &TypingArea::copyErrorFreeRequested, this,
            [this] { QApplication::clipboard()->setText(engine_.state().RaceText); });
    // Ahead of every control, so that no control swallows a race key.
    qApp->installEventFilter(this);
}

RaceController::~RaceController()
{
    qApp->removeEventFilter(this);
}

bool RaceController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Only keys aimed at this window's widgets are looked at; other top-level windows and dialogs
    // keep theirs.
    if (!widget || widget->window() != &window_)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    // Releases are never consumed; a Caps Lock release rechecks the state so the alert follows the
    // toggle.
    if (event->type() == QEvent::KeyRelease) {
        if (key.key() == Qt::Key_CapsLock)
            engine_.CheckCapsLock();
        return false;
    }
    // Starts true so that a key whose handling threw is still swallowed once the message is shown.
    bool raceKey = true;
    reportFailures([&] { raceKey = handleKey(key); });
    return raceKey;
}

// What no operation guards is shown and the program goes on; nothing may leave
// an event handler as an exception.
void RaceController::reportFailures(const std::function<void()> &work)
{
    try {
        work();
    } catch (const TerminationRequested &) {
        // Rethrown so that a request to end the program is not turned into a message and ignored.
        throw;
    } catch (const std::exception &error) {
        context_.platform.prompts.message(FailureMessage(error));
    }
}

// True when the key belonged to the race.
bool RaceController::handleKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    switch (key.key()) {
    case Qt::Key_Right:
        // Ctrl+Right moves to the next text; a plain Right goes on to the focused control.
        if (!ctrl)
            return false;
        engine_.NextText(true);
        return true;
    case Qt::Key_F11:
        toggleFullScreen();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Always swallowed, so Tab never moves keyboard focus between controls.
        return true;
    case Qt::Key_Escape:
        engine_.HandleCharKey(kEscapeKey);
        return true;
    case Qt::Key_R:
    case 0x041A: // К: the same key in the Russian layout
        // With Ctrl also held, the key falls through to the text path below.
        if (alt && !ctrl) {
            engine_.RestartText();
            return true;
        }
        break;
    case Qt::Key_Backspace:
        // Outside a race, Backspace and Enter reach the focused control as usual.
        if (!engine_.active())
            return false;
        if (ctrl)
            engine_.EraseWord();
        else
            engine_.HandleCharKey(kBackspaceKey);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!engine_.active())
            return false;
        engine_.HandleCharKey(kEnterKey);
        return true;
    default:
        break;
    }
    engine_.CheckCapsLock();
    // Keys without text, such as arrows or function keys, and any key outside a race pass through.
    if (!engine_.active() || key.text().isEmpty())
        return false;
    // Ctrl with Alt is how some systems send AltGr.
    const KeyModifiers held{ctrl, (ctrl && alt) || (modifiers & Qt::GroupSwitchModifier)};
    // One event can carry several characters; each is fed separately with the same modifiers.
    for (const QChar c : key.text())
        engine_.HandleCharKey(c, held);
    return true;
}

void RaceController::toggleFullScreen()
{
    // XOR flips only the full-screen bit, so a maximized or minimized state survives the toggle.
    window_.setWindowState(window_.windowState() ^ Qt::WindowFullScreen);
}

// ---- RaceHost ----

RaceMode RaceController::raceMode()
{
    const ModeSettings &settings = modes_.settings();
    RaceMode mode;
    mode.name = modes_.CurrentMode();
    mode.ModeType = modes_.kind().ModeType;
    mode.ModeSubtype = modes_.kind().ModeSubtype;
    mode.MarathonMinutes = modes_.MarathonMinutes();
    mode.lighting = settings.text(Setting::Lighting);
    // An out-of-range font number falls back to entry 7 of the list.
    mode.fontFamily = kFontNames.value(settings.number(Setting::FontNumber), kFontNames.value(7));
    mode.textSize = settings.number(Setting::TextSize);
    mode.Speedometr = settings.flag(Setting::Speedometr);
    mode.Sekundomer = settings.flag(Setting::Sekundometr);
    mode.Errorcount = settings.flag(Setting::Errors);
    mode.limit = settings.flag(Setting::LimitErrors);
    mode.limitkol = settings.number(Setting::LimitKol);
    mode.doezd = settings.flag(Setting::Doezd);
    mode.moderator = context_.login == kModeratorLogin;
    return mode;
}

RaceTextResult RaceController::MakeRaceText()
{
    // The error-free mode races on the ordinary texts.
    const bool errorless = modes_.CurrentMode() == kErrorlessMode;
    // Marathon minutes still come from the current mode, while the texts and kind come from the
    // regular mode.
    const QString source = errorless ? kRegularMode : modes_.CurrentMode();
    const ModeKind kind = errorless ? LoadModeKind(context_.db, source) : modes_.kind();
    RaceTextResult text = generator_.MakeRaceText(source, kind, modes_.MarathonMinutes(), currentTextId_);
    // The previous id goes in and the returned one is kept for the next draw and for
    // currentTextId().
    currentTextId_ = text.CurrentTextId;
    return text;
}

QStringList RaceController::autoReplaceWords()
{
    return LoadAutoReplaceWords(context_.db);
}

void RaceController::advanceBookPosition(int typed)
{
    const QString mode = modes_.CurrentMode();
    // An absent or non-numeric stored value counts as 0; e.g. 1200 stored plus 350 typed writes
    // back 1550.
    const int position = GetModeSetting(context_.db, mode, kBookPosition).toInt() + typed;
    SetModeSettings(context_.db, mode, {{kBookPosition, QString::number(position)}});
}

void RaceController::countUnfinishedStart()
{
    RaceCounters &counters = modes_.counters();
    // A start counts in both the session and the overall totals before listeners are told.
    ++counters.SessionStarted;
    ++counters.TotalStarted;
    emit countersChanged();
}

void RaceController::raceFinished(const RaceOutcome &outcome)
{
    // This and the callbacks below only re-emit as signals, leaving the window to decide what each
    // means.
    emit finished(outcome);
}

void RaceController::setSettingsLocked(bool locked)
{
    emit settingsLocked(locked);
}

void RaceController::hideResults()
{
    emit resultsHidden();
}

void RaceController::setErrorWorkButtonVisible(bool visible)
{
    emit errorWorkButtonVisible(visible);
}

void RaceController::setFixTextButtonVisible(bool visible)
{
    emit fixTextButtonVisible(visible);
}

} // namespace tesmi
