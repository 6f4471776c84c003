/*
 * Ties the online top into the main window: the toolbar button and F7 both lead to
 * SpeedButton9Click, which hands the current mode to a TopCommand. The command's ready signal
 * leads through showTop to a TopWindow made on first use. While a race runs, no request starts at
 * all.
 */
#include "online/TopController.h"

#include "app/AppContext.h"
#include "app/TopBar.h"
#include "modes/ModeSession.h"
#include "online/OnlineTop.h"
#include "online/TopCommand.h"
#include "online/TopWindow.h"
#include "race/RaceEngine.h"

#include <QShortcut>
#include <QToolButton>

namespace tesmi {

// Parented to the main window, so the controller and the command it owns go with that window.
TopController::TopController(AppContext &context, const ModeSession &modes, const RaceEngine &race, TopBar &topBar,
                             QWidget *window)
    : QObject(window), context_(context), modes_(modes), race_(race), window_(window),
      button_(topBar.addToolButton(QStringLiteral("SpeedButton9"), QStringLiteral("ТОП"), kTopButtonHint)),
      command_(new TopCommand(context.db, context.paths, context.guard, context.platform.prompts, context.accessSwitch,
                              this))
{
    connect(button_, &QToolButton::clicked, this, &TopController::SpeedButton9Click);
    new QShortcut(QKeySequence(Qt::Key_F7), window, this, &TopController::SpeedButton9Click);
    connect(command_, &TopCommand::ready, this, &TopController::showTop);
}

void TopController::setButtonVisible(bool visible)
{
    button_->setVisible(visible);
}

void TopController::SpeedButton9Click()
{
    // Ignored during a race: no request is sent and no window opens.
    if (race_.state().RaceRunning)
        return;
    command_->SpeedButton9Click(modes_.CurrentMode());
}

void TopController::showTop(const TopTable &table, const QString &banner)
{
    // Shown once the request has handed its result over, so that the window's
    // own event loop does not run inside the request's completion.
    QMetaObject::invokeMethod(
        this, [this, table, banner] { top().ShowTop(table, banner); }, Qt::QueuedConnection);
}

TopWindow &TopController::top()
{
    // Made on first use and then kept, parented to the main window; each showing refills it.
    if (!top_)
        top_ = new TopWindow(context_.guard, window_);
    return *top_;
}

} // namespace tesmi
