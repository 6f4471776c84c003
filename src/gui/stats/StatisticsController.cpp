/*
 * Adds the statistics dialog's two entry points to the main window: a toolbar button and F6. The
 * dialog is built on first use and is not opened while a race is active. When the dialog reports
 * deleted results, the regular rank is reloaded before the change is re-emitted. Its keyboard
 * request goes to the keyboard controller through a queued connection.
 */
#include "stats/StatisticsController.h"

#include "app/AppContext.h"
#include "app/TopBar.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "race/RaceEngine.h"
#include "stats/KeyboardController.h"
#include "stats/StatisticsWindow.h"

#include <QShortcut>
#include <QToolButton>

namespace tesmi {

StatisticsController::StatisticsController(AppContext &context, ModeSession &modes, const RaceEngine &race,
                                           KeyboardController &keyboard, TopBar &bar, QWidget &window)
    : QObject(&window), context_(context), modes_(modes), race_(race), keyboard_(keyboard), owner_(window)
{
    connect(bar.addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("Статистика"),
                              QStringLiteral("Статистика (F6)")),
            &QToolButton::clicked, this, &StatisticsController::open);
    new QShortcut(QKeySequence(Qt::Key_F6), &window, this, &StatisticsController::open);
}

StatisticsWindow &StatisticsController::window()
{
    if (!window_) {
        window_ = new StatisticsWindow(context_, &owner_);
        // Queued, so the slot runs from the event loop after accept() has let the dialog's modal
        // exec() return, rather than inside the emit.
        connect(window_, &StatisticsWindow::keyboardRequested, &keyboard_, &KeyboardController::open,
                Qt::QueuedConnection);
        connect(window_, &StatisticsWindow::resultsChanged, this, [this] {
            modes_.reloadRegularRank();
            emit resultsChanged();
        });
    }
    return *window_;
}

void StatisticsController::open()
{
    // Checked on every call, so the button and F6 stay enabled during a race but do nothing.
    if (race_.active())
        return;
    window().open(FillModeList(context_.db), modes_.CurrentMode());
}

} // namespace tesmi
