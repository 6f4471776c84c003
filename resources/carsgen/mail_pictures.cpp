// The mail's envelopes and the donation window's two payment buttons.
#include "design.h"
#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace carsgen {
namespace {

// In the 64 by 64 images the envelope spans x 6 to 58 and y 16 to 52, leaving room above for the
// open flap's tip and the unread mark.
const QRectF kEnvelope(6, 16, 52, 36);

void drawEnvelopeBody(QPainter &painter, const QColor &paper, const QColor &edge)
{
    QLinearGradient fill(kEnvelope.topLeft(), kEnvelope.bottomLeft());
    fill.setColorAt(0, paper.lighter(104));
    fill.setColorAt(1, paper.darker(106));
    painter.setPen(QPen(edge, 1.6));
    painter.setBrush(fill);
    painter.drawRoundedRect(kEnvelope, 3, 3);
    // The lower folds meeting under the flap.
    painter.setPen(QPen(edge.lighter(130), 1.2));
    // Both folds run from a bottom corner inset by 2 px to (32, 38), one pixel below the closed
    // flap's tip at y 37, so the folds meet under it.
    painter.drawLine(kEnvelope.bottomLeft() + QPointF(2, -2), QPointF(kEnvelope.center().x(), kEnvelope.top() + 22));
    painter.drawLine(kEnvelope.bottomRight() + QPointF(-2, -2), QPointF(kEnvelope.center().x(), kEnvelope.top() + 22));
}

// A sealed envelope; an unread one carries a red mark in its corner.
QImage closedEnvelope(bool unread)
{
    QImage image = transparentImage(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor paper = unread ? QColor(0xff, 0xf3, 0xc4) : QColor(0xf4, 0xf6, 0xf9);
    const QColor edge = unread ? QColor(0xb0, 0x80, 0x20) : QColor(0x8a, 0x98, 0xa8);
    drawEnvelopeBody(painter, paper, edge);
    // The flap path is left open; drawPath fills it as if closed, giving a triangle from (7, 17)
    // down to (32, 37) and back to (57, 17).
    QPainterPath flap;
    flap.moveTo(kEnvelope.topLeft() + QPointF(1, 1));
    flap.lineTo(kEnvelope.center().x(), kEnvelope.top() + 21);
    flap.lineTo(kEnvelope.topRight() + QPointF(-1, 1));
    painter.setPen(QPen(edge, 1.6));
    painter.setBrush(paper.darker(104));
    painter.drawPath(flap);
    // The mark is centred at (52, 15) with radius 9, spanning x 43 to 61 and y 6 to 24 over the
    // envelope's top-right corner; the white ring parts it from the paper.
    if (unread) {
        painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
        painter.setBrush(QColor(0xe0, 0x30, 0x24));
        painter.drawEllipse(QPointF(52, 15), 9, 9);
    }
    return image;
}

// An opened envelope with its letter showing above it.
QImage openEnvelope()
{
    // Flap, letter, then body: the body is drawn last and covers the letter below y 16, so of the
    // lines at y 14, 19, 24 and 29 only the first shows.
    QImage image = transparentImage(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor paper(0xf4, 0xf6, 0xf9);
    const QColor edge(0x8a, 0x98, 0xa8);
    QPainterPath flap;
    flap.moveTo(kEnvelope.topLeft() + QPointF(1, 0));
    // The tip rises to y 2, above the envelope, because the flap is open.
    flap.lineTo(kEnvelope.center().x(), 2);
    flap.lineTo(kEnvelope.topRight() + QPointF(-1, 0));
    painter.setPen(QPen(edge, 1.6));
    painter.setBrush(paper.darker(108));
    painter.drawPath(flap);
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawRect(QRectF(12, 8, 40, 30));
    painter.setPen(QPen(QColor(0xb8, 0xc4, 0xd2), 1.4));
    for (qreal y = 14; y < 32; y += 5)
        painter.drawLine(QPointF(17, y), QPointF(47, y));
    drawEnvelopeBody(painter, paper, edge);
    return image;
}

// A sealed envelope flying off with an arrow.
QImage sentEnvelope()
{
    // Starts from the read-coloured sealed envelope and paints the arrow over it.
    QImage image = closedEnvelope(false);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(36, 4);
    arrow.lineTo(50, 4);
    arrow.lineTo(50, -1);
    arrow.lineTo(62, 8);
    arrow.lineTo(50, 17);
    arrow.lineTo(50, 12);
    arrow.lineTo(36, 12);
    arrow.closeSubpath();
    // The arrow's head reaches y -1; shifting down by 2 moves it to 1 to 19, inside the image.
    painter.translate(0, 2);
    painter.setPen(QPen(QColor(0x1a, 0x6a, 0x2c), 1.4));
    painter.setBrush(QColor(0x3c, 0xb0, 0x48));
    painter.drawPath(arrow);
    return image;
}

// A payment button: a coin with the service's initial and its name beside it.
QImage paymentButton(const QString &initial, const QString &name, const QColor &coin, const QColor &ink)
{
    QImage image = transparentImage(136, 36);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The face is inset by 1 px so the 1.2 px border is not cut off at the image edge.
    const QRectF face(1, 1, 134, 34);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xe6, 0xec, 0xf2));
    painter.setPen(QPen(QColor(0xa8, 0xb6, 0xc6), 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 7, 7);
    QRadialGradient shine(QPointF(14, 13), 16);
    shine.setColorAt(0, coin.lighter(140));
    shine.setColorAt(1, coin);
    painter.setPen(QPen(coin.darker(140), 1.2));
    painter.setBrush(shine);
    // The coin's centre (18, 18) and radius 12 match the initial's box from (6, 6) to (30, 30), so
    // AlignCenter puts the letter on the coin; the shine's centre at (14, 13) lights its upper
    // left.
    painter.drawEllipse(QPointF(18, 18), 12, 12);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(6, 6, 24, 24), Qt::AlignCenter, initial);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(0x2b, 0x3f, 0x55));
    // The name is centred in the space to the right of the coin, x 32 to 134.
    painter.drawText(QRectF(32, 0, 102, 36), Qt::AlignCenter, name);
    return image;
}

} // namespace

// Each picture is paired with the name it is stored under.
PictureSet mailPictures()
{
    return {
        {QStringLiteral("mail_read"), openEnvelope()},
        {QStringLiteral("mail_unread"), closedEnvelope(true)},
        {QStringLiteral("mail_sent"), sentEnvelope()},
        {QStringLiteral("donate_webmoney"),
         paymentButton(QStringLiteral("W"), QStringLiteral("WebMoney"), QColor(0x2a, 0x7f, 0xd4), Qt::white)},
        {QStringLiteral("donate_yandex"), paymentButton(QStringLiteral("Я"), QStringLiteral("Яндекс.Деньги"),
                                                        QColor(0xff, 0xcc, 0x00), QColor(0x20, 0x20, 0x20))},
    };
}

} // namespace carsgen
