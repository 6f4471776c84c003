#include "app/Style.h"

#include "platform/CarsPack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QWidget>

namespace tesmi {

namespace {

// Paints the panel's background when it is asked to paint, then lets the
// widget paint itself over it.
class PanelPainter : public QObject {
public:
    PanelPainter(QWidget &panel, const PanelLook &look) : QObject(&panel), look_(look)
    {
        panel.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *panel = static_cast<QWidget *>(watched);
            QPainter painter(panel);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(look_.frame);
            painter.setBrush(look_.fill);
            painter.drawRoundedRect(QRectF(panel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.radius, look_.radius);
        }
        return false;
    }

private:
    PanelLook look_;
};

// Paints the whole button instead of the style, which would draw its own
// bevel over any background.
class ButtonPainter : public QObject {
public:
    ButtonPainter(QAbstractButton &button, const ButtonLook &look) : QObject(&button), look_(look)
    {
        button.setAttribute(Qt::WA_Hover); // repainted as the mouse comes and goes
        button.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        const bool hovered = button->underMouse();
        QPainter painter(button);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(look_.frame);
        painter.setBrush(button->isDown() ? look_.pressedFill : hovered ? look_.hoverFill : look_.fill);
        painter.drawRoundedRect(QRectF(button->rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.radius, look_.radius);
        painter.setPen(hovered ? look_.hoverText : look_.text);
        painter.drawText(button->rect(), Qt::AlignCenter, button->text());
        return true;
    }

private:
    ButtonLook look_;
};

// Fusion, except that a spin box's arrows leave its number unselected: the
// selection stayed highlighted in every box whose arrows had been used.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_SpinBox_SelectOnStep)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ApplyStyle(QApplication &app)
{
    app.setStyle(new ProgramStyle);
    QFont font = QApplication::font();
    font.setFamily(InstalledFamily(font.family()));
    QApplication::setFont(font);
    app.setWindowIcon(QIcon(BuiltinPicture(QStringLiteral("icon"))));
}

QString InstalledFamily(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}

void SetTextLook(QWidget &widget, const QColor &colour, int pixelSize, bool bold)
{
    QPalette palette = widget.palette();
    // Disabled controls keep the style's grey, so that they look disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    }
    widget.setPalette(palette);
    if (pixelSize > 0 || bold)
        SetFontLook(widget, pixelSize, bold);
}

void SetFontLook(QWidget &widget, int pixelSize, bool bold)
{
    QFont font = widget.font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget.setFont(font);
}

void SetBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void StyleRaceButton(QPushButton &button)
{
    const QColor text(0x7a, 0x4a, 0x0c);
    const QColor hover(0xff, 0xe7, 0xbf);
    PaintButton(button, {QColor(0xff, 0xf4, 0xe0), hover, hover, QColor(0xe3, 0xb7, 0x78), text, text, 4});
    // The text with 10 pixels either side, 3 above and below, and the frame.
    const QFontMetrics metrics(button.font());
    button.setFixedSize(metrics.horizontalAdvance(button.text()) + 2 * 10 + 2, metrics.height() + 2 * 3 + 2);
    button.setFocusPolicy(Qt::NoFocus);
}

void PaintButton(QAbstractButton &button, const ButtonLook &look)
{
    new ButtonPainter(button, look);
}

void DecoratePanel(QWidget &widget, const PanelLook &look)
{
    new PanelPainter(widget, look);
}

} // namespace tesmi
