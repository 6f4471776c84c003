#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace tesmi {

// videopanel: the 460 × 60 banner a user shows elsewhere — the car, "Я печатаю",
// the login and "со скоростью N зн/мин".
class UserbarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{460, 60};

    explicit UserbarPanel(QWidget *parent = nullptr);

    void setCarPicture(const QPixmap &car);
    void setLogin(const QString &login);
    void setSpeed(int speed);
    // The panel as it is drawn on screen, pixel for pixel.
    QImage capture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *car_;
    QLabel *login_;
    QLabel *speed_;
};

} // namespace tesmi
