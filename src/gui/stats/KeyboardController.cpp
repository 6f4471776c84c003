/*
 * Records each finished race's keystrokes and drives the "Клавиатура" window. The constructor ties
 * the race's finished signal to storeRace, which files the keys under the current mode, and ties
 * F8 to open(), which does nothing while a race is active. The window is built lazily. A change of
 * period or mode in it reloads the figures for that choice. Its practice button builds a weak-spot
 * text from the frequency mode's and the current mode's texts and starts it as error work.
 */
#include "stats/KeyboardController.h"

#include "app/AppContext.h"
#include "modes/BuiltInModes.h"
#include "modes/DictionaryTexts.h"
#include "modes/ModeSession.h"
#include "race/RaceController.h"
#include "stats/KeyboardWindow.h"
#include "stats/WeakSpotPractice.h"
#include "storage/Database.h"
#include "storage/ModeName.h"

#include <algorithm>

#include <QShortcut>

namespace tesmi {

namespace {

// A practice race about as long as the mode's texts, within what one sitting takes.
constexpr int kShortestPractice = 100;
// practiceLength clamps the current race text's length into this range: a 40-character text gives
// a 100-character practice, and a 3000-character one gives 1000.
constexpr int kLongestPractice = 1000;

} // namespace

KeyboardController::KeyboardController(AppContext &context, ModeSession &modes, RaceController &race, QWidget &window)
    : QObject(&window), context_(context), modes_(modes), race_(race), mainWindow_(window),
      keys_(context.paths.dataFile(kKeysFileName), context.platform.prompts)
{
    connect(&race, &RaceController::finished, this, &KeyboardController::storeRace);
    new QShortcut(QKeySequence(Qt::Key_F8), &window, this, &KeyboardController::open);
}

void KeyboardController::storeRace(const RaceOutcome &outcome)
{
    keys_.StoreRaceKeys(modes_.CurrentMode(), outcome.keys);
}

KeyboardWindow &KeyboardController::window()
{
    if (!window_) {
        window_ = new KeyboardWindow(&mainWindow_);
        connect(window_, &KeyboardWindow::periodChanged, this, &KeyboardController::showFigures);
        connect(window_, &KeyboardWindow::practiceRequested, this, &KeyboardController::startPractice);
    }
    return *window_;
}

void KeyboardController::prepare()
{
    window().setModes(keys_.KeyModes());
    window().chooseLayout(LayoutForText(race_.engine().state().RaceText));
    showFigures();
}

void KeyboardController::open()
{
    if (race_.engine().active())
        return;
    prepare();
    window().exec();
}

void KeyboardController::showFigures()
{
    // The period is taken against the platform clock's today, so a 7-day choice covers today and
    // the six days before it.
    window().showFigures(keys_.LoadKeyFigures(window().period(context_.platform.clock.today())));
}

void KeyboardController::startPractice()
{
    QStringList texts;
    for (const QString &mode : {kFrequencyMode, modes_.CurrentMode()}) {
        // Generated modes keep no texts.
        if (context_.db.TableExists(EncodeModeName(mode)))
            texts << ReadModeTexts(context_.db, mode);
    }
    // Uses the same period and mode the window is showing, so the practice aims at the figures on
    // screen.
    const KeyFigures figures = keys_.LoadKeyFigures(window().period(context_.platform.clock.today()));
    const QString practice = MakeWeakSpotText(figures, texts, practiceLength(), context_.platform.random);
    // An empty text means no weak spot could be built; the window stays open and the user is told.
    if (practice.isEmpty()) {
        context_.platform.prompts.message(kNothingToPracticeMessage);
        return;
    }
    // The dialog is closed first, ending its modal exec(), before the practice race starts.
    window().accept();
    race_.engine().StartErrorWork(practice);
}

int KeyboardController::practiceLength() const
{
    return std::clamp(int(race_.engine().state().RaceText.size()), kShortestPractice, kLongestPractice);
}

} // namespace tesmi
