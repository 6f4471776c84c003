/*
 * Gives the user two ways into the dictionary dialog and passes its outcome on to the program. The
 * constructor ties a toolbar button and F4 to open(), and window() builds the dialog on first use
 * and connects its signals. open() and offerErrorDictionary() each prepare the dialog before
 * showing it, and created() relays the new mode name. errorDictionaryOpen_ is the shared state:
 * offerErrorDictionary() sets it, the dialog's finished signal clears it, and created() reads it
 * to decide whether the error list gives up its frequent words.
 */
#include "modes/AddDictionaryController.h"

#include "app/AppContext.h"
#include "app/TopBar.h"
#include "modes/AddDictionaryWindow.h"
#include "modes/DictionaryCreation.h"
#include "progress/Badges.h"
#include "progress/Points.h"
#include "race/RaceController.h"
#include "stats/ErrorList.h"

#include <QShortcut>
#include <QToolButton>
#include <QWidget>

namespace tesmi {

AddDictionaryController::AddDictionaryController(AppContext &context, ErrorList &errors, RaceController &race,
                                                 TopBar &bar, QWidget &owner)
    : QObject(&owner), context_(context), errors_(errors), race_(race), owner_(owner)
{
    connect(bar.addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("Добавить"),
                              QStringLiteral("Добавить режим (F4)")),
            &QToolButton::clicked, this, &AddDictionaryController::open);
    // The shortcut lives on `owner`, so F4 works anywhere in that window, not only on the button.
    new QShortcut(QKeySequence(Qt::Key_F4), &owner, this, &AddDictionaryController::open);
}

// Made when first asked for, which keeps it out of start-up.
AddDictionaryWindow &AddDictionaryController::window()
{
    if (!window_) {
        window_ = new AddDictionaryWindow(context_, &owner_);
        connect(window_, &AddDictionaryWindow::dictionaryCreated, this, &AddDictionaryController::created);
        connect(window_, &AddDictionaryWindow::creationFailed, this, &AddDictionaryController::creationFailed);
        // save() emits dictionaryCreated before accept(), and accept() is what emits finished, so
        // created() still sees the flag set.
        connect(window_, &QDialog::finished, this, [this] { errorDictionaryOpen_ = false; });
    }
    return *window_;
}

void AddDictionaryController::open()
{
    // While a race runs, both the button and F4 do nothing, with no message.
    if (race_.engine().active())
        return;
    if (!ReachedFirstLevel(CurrentPoints(context_.db))) {
        context_.platform.prompts.message(kAddDictionaryLevelMessage);
        return;
    }
    // Starts from a cleared form, so no name, kind, phrases or price left over from an earlier
    // error-dictionary offer carries over.
    window().prepareEmpty();
    window().open();
}

void AddDictionaryController::offerErrorDictionary()
{
    const auto words = OfferErrorDictionary(errors_, context_.platform.prompts);
    // An empty result ends the offer here, with nothing said to the user.
    if (!words)
        return;
    // The price is checked before the window opens, and it is handed on so that the stored
    // dictionary carries it.
    if (CurrentPoints(context_.db) < kErrorDictionaryPrice) {
        context_.platform.prompts.message(kDictionaryPriceMessage.arg(kErrorDictionaryPrice));
        return;
    }
    window().preparePhrases(kErrorDictionaryName, *words, kErrorDictionaryPrice);
    window().open();
    // QDialog::open() returns at once, so the flag is set before the user can press Сохранить.
    errorDictionaryOpen_ = true;
}

void AddDictionaryController::created(const QString &mode)
{
    if (errorDictionaryOpen_) {
        errors_.removeFrequentWords();
        // The words live on in the dictionary now.
        errors_.KeepErrorList(context_.db);
    }
    emit modeCreated(mode);
}

} // namespace tesmi
