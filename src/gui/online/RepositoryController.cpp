/*
 * Adds the repository button to the top bar and F3 to the main window, both calling open. open
 * does nothing during a race, shows the restriction message while the switch is ticked, and
 * otherwise runs the repository dialog. The dialog is made on first use, parented to the main
 * window, and its dictionaryInstalled is passed on.
 */
#include "online/RepositoryController.h"

#include "app/AppContext.h"
#include "app/TopBar.h"
#include "online/RepositoryWindow.h"
#include "online/ServiceAccess.h"
#include "race/RaceEngine.h"

#include <QShortcut>
#include <QToolButton>

namespace tesmi {

RepositoryController::RepositoryController(AppContext &context, const RaceEngine &race, TopBar &bar, QWidget &window)
    : QObject(&window), context_(context), race_(race), owner_(window)
{
    connect(bar.addToolButton(QStringLiteral("SpeedButton10"), QStringLiteral("Репозиторий"),
                              QStringLiteral("Репозиторий словарей (F3)")),
            &QToolButton::clicked, this, &RepositoryController::open);
    new QShortcut(QKeySequence(Qt::Key_F3), &window, this, &RepositoryController::open);
}

RepositoryWindow &RepositoryController::window()
{
    if (!window_) {
        window_ = new RepositoryWindow(context_, &owner_);
        connect(window_, &RepositoryWindow::dictionaryInstalled, this, &RepositoryController::dictionaryInstalled);
    }
    return *window_;
}

void RepositoryController::open()
{
    // A race in progress ignores the request without any message.
    if (race_.active())
        return;
    if (context_.accessSwitch.ticked())
        context_.platform.prompts.message(kInternetRestrictedMessage);
    else
        window().exec();
}

} // namespace tesmi
