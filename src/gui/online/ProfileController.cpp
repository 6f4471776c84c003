/*
 * Connects the username label and F10 to the profile: with no stored login they ask for one,
 * otherwise they open the profile dialog if ProfileOpens allows it. The dialog is made on first
 * use and kept; the last car picture is held in car_ so a dialog made later still gets it. A login
 * from either the prompt or the dialog goes through changeLogin, which sets the context and top
 * bar before loginChanged is emitted.
 */
#include "online/ProfileController.h"

#include "app/AppContext.h"
#include "app/ClickableLabel.h"
#include "app/TopBar.h"
#include "online/Login.h"
#include "online/Profile.h"
#include "online/ProfileWindow.h"
#include "progress/GarageController.h"

#include <QShortcut>

namespace tesmi {

ProfileController::ProfileController(AppContext &context, TopBar &topBar, const GarageController &garage,
                                     QWidget *window)
    : QObject(window), context_(context), topBar_(topBar), window_(window)
{
    // The profile's settings are read at start-up; its window is made when first shown.
    context_.accessSwitch.load(context_.db);
    connect(topBar.usernameLabel(), &ClickableLabel::clicked, this, &ProfileController::UsernameClick);
    connect(&garage, &GarageController::ownedCarChanged, this, &ProfileController::setCarPicture);
    new QShortcut(QKeySequence(Qt::Key_F10), window, this, &ProfileController::UsernameClick);
}

void ProfileController::UsernameClick()
{
    if (UserLogin(context_.db).isEmpty()) {
        // A refused prompt changes nothing.
        if (const std::optional<QString> login = AskForLogin(context_.db, context_.platform.prompts))
            changeLogin(*login);
        return;
    }
    if (!ProfileOpens(context_.db)) {
        context_.platform.prompts.message(kProfileLevelMessage);
        return;
    }
    profile().exec();
}

void ProfileController::setCarPicture(const QPixmap &car)
{
    car_ = car;
    if (profile_)
        profile_->setCarPicture(car);
}

void ProfileController::changeLogin(const QString &login)
{
    context_.login = login;
    topBar_.setLogin(login);
    emit loginChanged(login);
}

ProfileWindow &ProfileController::profile()
{
    if (!profile_) {
        // Parented to the main window, so the dialog lives as long as it and is reused by every
        // later opening.
        profile_ = new ProfileWindow(context_, window_);
        profile_->setCarPicture(car_);
        connect(profile_, &ProfileWindow::loginChanged, this, &ProfileController::changeLogin);
    }
    return *profile_;
}

} // namespace tesmi
