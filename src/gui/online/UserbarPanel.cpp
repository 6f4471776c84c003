/*
 * Draws a fixed-size banner: a gradient background, a car picture, fixed captions, the login and a
 * large speed number. The setters only change a label's text or pixmap. capture renders the whole
 * widget, child labels included, into an image of the panel's size.
 */
#include "online/UserbarPanel.h"

#include "app/Style.h"

#include <QLabel>
#include <QPainter>

namespace tesmi {

namespace {

const QColor kLoginColour(0x00, 0x80, 0x80); // teal
const QColor kSpeedColour(0x80, 0x00, 0x80); // purple
const QColor kCaptionColour(0x1c, 0x2a, 0x3a);

// Puts a label at a fixed point and sizes it to its text; the captions made with it are kept only
// by their parent.
QLabel *placedLabel(QWidget *parent, const QString &name, const QString &text, QPoint at, int pixelSize)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    SetTextLook(*label, kCaptionColour, pixelSize);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

UserbarPanel::UserbarPanel(QWidget *parent)
    : QWidget(parent), car_(new QLabel(this)),
      login_(placedLabel(this, QStringLiteral("Label6"), QString(), {112, 42}, 13)), speed_(new QLabel(this))
{
    setObjectName(QStringLiteral("videopanel"));
    setFixedSize(kSize);
    car_->setObjectName(QStringLiteral("Image2"));
    car_->setGeometry(6, 5, 100, 50);
    car_->setAlignment(Qt::AlignCenter);
    placedLabel(this, QStringLiteral("Label7"), QStringLiteral("Я печатаю "), {112, 2}, 15);
    placedLabel(this, QStringLiteral("Label9"), QStringLiteral("со скоростью "), {192, 18}, 15);
    // Positions are absolute; the panel has no layout, so moving a label means changing its point
    // here.
    placedLabel(this, QStringLiteral("Label8"), QStringLiteral("зн/мин"), {397, 34}, 15);
    SetTextLook(*login_, kLoginColour, 13, true);

    speed_->setObjectName(QStringLiteral("Label10"));
    speed_->setGeometry(304, 11, 89, 49);
    speed_->setAlignment(Qt::AlignCenter);
    // InstalledFamily is asked for Verdana for the 40-pixel bold italic digits.
    QFont speedFont(InstalledFamily(QStringLiteral("Verdana")));
    speedFont.setPixelSize(40);
    speedFont.setBold(true);
    speedFont.setItalic(true);
    speed_->setFont(speedFont);
    SetTextLook(*speed_, kSpeedColour);
}

void UserbarPanel::setCarPicture(const QPixmap &car)
{
    // Scaled to the 100 × 50 label keeping proportions, so a picture of another shape leaves empty
    // room beside it.
    car_->setPixmap(car.scaled(car_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void UserbarPanel::setLogin(const QString &login)
{
    login_->setText(login);
    // Resized to the new text, since the label was sized to its empty text when made.
    login_->adjustSize();
}

void UserbarPanel::setSpeed(int speed)
{
    speed_->setText(QString::number(speed));
}

QImage UserbarPanel::capture()
{
    // RGB32 carries no alpha, so the image holds the painted background and labels as drawn.
    QImage picture(kSize, QImage::Format_RGB32);
    render(&picture);
    return picture;
}

void UserbarPanel::paintEvent(QPaintEvent *)
{
    // Image1, the background: a light sky over a road-grey strip.
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0xf4, 0xf8, 0xfd));
    sky.setColorAt(0.7, QColor(0xd6, 0xe4, 0xf3));
    sky.setColorAt(1, QColor(0xa9, 0xb8, 0xc9));
    painter.fillRect(rect(), sky);
    painter.setPen(QColor(0x7d, 0x8f, 0xa3));
    // Shrunk by one pixel so the right and bottom border lines fall inside the panel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tesmi
