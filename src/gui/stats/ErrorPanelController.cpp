/*
 * Opens the moderator's panel of mistyped words over the main window. Alt+E calls open(), which
 * turns away every other login, builds the panel on first use through panel(), places it and hands
 * it the error list. The panel's edits are written back into that same list, and the points it
 * reports are stored before pointsAdded is emitted.
 */
#include "stats/ErrorPanelController.h"

#include "app/AppContext.h"
#include "online/ServiceConventions.h"
#include "progress/Points.h"
#include "stats/ErrorPanel.h"

#include <QShortcut>

namespace tesmi {

ErrorPanelController::ErrorPanelController(AppContext &context, ErrorList &errors, const QWidget &typingArea,
                                           QWidget &window)
    : QObject(&window), context_(context), errors_(errors), typingArea_(typingArea), owner_(window)
{
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window, this, &ErrorPanelController::open);
}

ErrorPanel &ErrorPanelController::panel()
{
    if (!panel_) {
        panel_ = new ErrorPanel(&owner_);
        connect(panel_, &ErrorPanel::edited, this, [this] { panel_->applyEdits(errors_); });
        connect(panel_, &ErrorPanel::pointsEntered, this, [this](qint64 points) {
            // Stored first, so anything reacting to pointsAdded reads a total that already
            // includes them.
            AddPoints(context_.db, points);
            emit pointsAdded();
        });
    }
    return *panel_;
}

void ErrorPanelController::open()
{
    if (context_.login != kModeratorLogin)
        return;
    ErrorPanel &shown = panel();
    shown.move(typingArea_.geometry().left() + 20, typingArea_.geometry().top() + 20);
    shown.showList(errors_);
}

} // namespace tesmi
