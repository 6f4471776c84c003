#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;

namespace tesmi {

struct AppContext;
class GarageController;
class ProfileWindow;
class TopBar;

// The profile's part in the main window: the Username label and F10, which ask
// for a login while there is none and otherwise open the profile from level 1.
// A new login relabels the top bar; the userbar shows the owned car.
class ProfileController : public QObject {
    Q_OBJECT
public:
    ProfileController(AppContext &context, TopBar &topBar, const GarageController &garage, QWidget *window);

    // UsernameClick.
    void UsernameClick();

signals:
    // After the top bar shows the new login.
    void loginChanged(const QString &login);

private:
    void setCarPicture(const QPixmap &car);
    void changeLogin(const QString &login);
    ProfileWindow &profile();

    AppContext &context_;
    TopBar &topBar_;
    QWidget *window_;
    QPixmap car_;
    ProfileWindow *profile_ = nullptr;
};

} // namespace tesmi
