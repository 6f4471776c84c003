#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;

namespace tesmi {

struct AppContext;
class ClickableLabel;
class ProfileWindow;

// The profile's part in the main window: the Username label and F10, which ask
// for a login while there is none and otherwise open the profile from level 1.
class ProfileController : public QObject {
    Q_OBJECT
public:
    ProfileController(AppContext &context, ClickableLabel &username, QWidget *window);

    // UsernameClick.
    void UsernameClick();
    // The owned car, for the userbar.
    void setCarPicture(const QPixmap &car);

signals:
    void loginChanged(const QString &login);

private:
    ProfileWindow &profile();

    AppContext &context_;
    QWidget *window_;
    QPixmap car_;
    ProfileWindow *profile_ = nullptr;
};

} // namespace tesmi
