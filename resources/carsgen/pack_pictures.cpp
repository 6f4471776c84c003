// The picture pack: every garage car in every colour, the holiday vehicles,
// the buy buttons, the race track, the finish flag, the logo, the mail's
// envelopes and the payment buttons.
#include "pictures.h"
#include "vehicles.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace carsgen {
namespace {

// Three gradient stops for the face from top to bottom, the outline, the caption, and the
// caption's shadow drawn 2 pixels lower.
struct ButtonLook {
    QColor top, middle, bottom, border, caption, captionShadow;
};

// The buy button, drawn large and shown at half size.
QImage buyButton(const ButtonLook& look)
{
    // The face is inset 2 pixels on each side, so half of the 3-pixel border pen (1.5 pixels)
    // still falls inside the 180 by 56 image: the right edge reaches 178 + 1.5 = 179.5.
    QImage image = transparentImage(180, 56);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(2, 2, 176, 52);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(0.5, look.middle);
    fill.setColorAt(1, look.bottom);
    painter.setPen(QPen(look.border, 3));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 14, 14);
    // Gloss over the upper half.
    QLinearGradient gloss(0, 5, 0, 28);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(QRectF(8, 5, 164, 23), 10, 10);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(28);
    painter.setFont(font);
    const QString caption = QStringLiteral("Купить");
    // The shadow is drawn first and the caption over it, so the shadow shows only as a 2-pixel rim
    // beneath the letters.
    painter.setPen(look.captionShadow);
    painter.drawText(face.translated(0, 2), Qt::AlignCenter, caption);
    painter.setPen(look.caption);
    painter.drawText(face, Qt::AlignCenter, caption);
    return image;
}

// Asphalt with white edges and a dashed centre line; the car marker runs along it.
QImage raceTrack()
{
    // A plain QImage starts with uninitialised pixels; the gradient fill below covers the whole
    // rectangle, so nothing of that shows.
    QImage image(600, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient asphalt(0, 0, 0, 24);
    asphalt.setColorAt(0, QColor(0x5c, 0x5c, 0x60));
    asphalt.setColorAt(0.5, QColor(0x70, 0x70, 0x74));
    asphalt.setColorAt(1, QColor(0x50, 0x50, 0x54));
    painter.fillRect(image.rect(), asphalt);
    // The white edge lines take rows 1–2 and 21–22, leaving one row of asphalt outside each.
    painter.fillRect(QRect(0, 1, 600, 2), QColor(0xf0, 0xf0, 0xf0));
    painter.fillRect(QRect(0, 21, 600, 2), QColor(0xf0, 0xf0, 0xf0));
    // Dashes are 18 pixels long every 30 pixels starting at x = 6: 20 dashes, the last from 576 to
    // 593, on rows 11–12 at the track's middle.
    for (int x = 6; x < 600; x += 30)
        painter.fillRect(QRect(x, 11, 18, 2), QColor(0xf8, 0xf8, 0xf8));
    return image;
}

// A chequered flag waving on a pole.
QImage finishFlag()
{
    QImage image = transparentImage(40, 50);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columns = 6;
    const int rows = 4;
    const QRectF flag(7, 4, 30, 22);
    // Shifts y by one full sine period across the flag's width with 2 pixels of amplitude; x stays
    // unchanged. At the left edge (x = 7) the offset is 0, at a quarter width (x = 14.5) it is +2,
    // and at three quarters it is −2.
    const auto wave = [&](qreal x, qreal y) {
        return QPointF(x, y + 2 * std::sin((x - flag.left()) / flag.width() * 2 * M_PI));
    };
    // Cells are 5 by 5.5 pixels.
    const qreal cellWidth = flag.width() / columns;
    const qreal cellHeight = flag.height() / rows;
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qreal x = flag.left() + column * cellWidth;
            const qreal y = flag.top() + row * cellHeight;
            // A cell is dark when row + column is even, so the top-left cell is dark.
            painter.setBrush((row + column) % 2 == 0 ? QColor(0x18, 0x18, 0x18) : QColor(0xfa, 0xfa, 0xfa));
            // Each corner goes through wave(), so the cells bend with the flag, and a corner
            // shared by neighbouring cells gets the same offset, leaving no gaps.
            painter.drawPolygon(QPolygonF({wave(x, y), wave(x + cellWidth, y), wave(x + cellWidth, y + cellHeight),
                                           wave(x, y + cellHeight)}));
        }
    }
    // The outline follows the top edge left to right and the bottom edge back in 30 steps of 1
    // pixel each. With only four corners its edges would be straight while the cells wave.
    QPainterPath edge;
    edge.moveTo(wave(flag.left(), flag.top()));
    for (int step = 1; step <= 30; ++step)
        edge.lineTo(wave(flag.left() + flag.width() * step / 30, flag.top()));
    for (int step = 30; step >= 0; --step)
        edge.lineTo(wave(flag.left() + flag.width() * step / 30, flag.bottom()));
    edge.closeSubpath();
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);

    // A horizontal gradient across the pole, light on the left and darker on the right.
    QLinearGradient pole(4, 0, 8, 0);
    pole.setColorAt(0, QColor(0xe0, 0xe0, 0xe0));
    pole.setColorAt(1, QColor(0x70, 0x74, 0x78));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.6));
    painter.setBrush(pole);
    painter.drawRoundedRect(QRectF(4.5, 3, 3, 46), 1.2, 1.2);
    // The knob is drawn after the pole, so it covers the pole's rounded top.
    painter.setBrush(QColor(0xf0, 0xc0, 0x20));
    painter.drawEllipse(QPointF(6, 2.6), 2.4, 2.4);
    return image;
}

// The emblem takes the upper 150 pixels of the square and the name the 36-pixel band below it,
// with a light copy offset by (1, 1.5) as its shadow.
QImage logo()
{
    QImage image = transparentImage(200, 200);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawEmblem(painter, QRectF(16, 6, 168, 150));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(25);
    painter.setFont(font);
    const QRectF textBox(0, 160, 200, 36);
    painter.setPen(QColor(0xd0, 0xd8, 0xe4));
    painter.drawText(textBox.translated(1, 1.5), Qt::AlignCenter, QStringLiteral("TesmiTrainer"));
    painter.setPen(QColor(0x1d, 0x3a, 0x7a));
    painter.drawText(textBox, Qt::AlignCenter, QStringLiteral("TesmiTrainer"));
    return image;
}

} // namespace

// The cars come first: one picture for each model in each body colour, named by the model's name
// followed by the colour's suffix, so their count is models × colours.
PictureSet packPictures()
{
    PictureSet pictures;
    for (const CarModel& car : allCarModels())
        for (const BodyColour& colour : bodyColours())
            pictures.push_back({car.name + colour.suffix, renderVehicle(car.design, colour.paint)});
    // The range-for keeps the returned temporary alive for the whole loop, so its pictures can be
    // handed over with std::move.
    for (Picture& holiday : holidayPictures())
        pictures.push_back(std::move(holiday));
    for (Picture& mail : mailPictures())
        pictures.push_back(std::move(mail));
    // The usable look is used for Take1; the unusable one, grey with a grey caption and a light
    // shadow, is used for Take2.
    const ButtonLook usable = {QColor(0x8e, 0xe0, 0x70), QColor(0x3c, 0xb0, 0x38), QColor(0x1e, 0x7c, 0x22),
                               QColor(0x14, 0x54, 0x16), QColor(0xff, 0xff, 0xff), QColor(0x0c, 0x40, 0x10, 200)};
    const ButtonLook unusable = {QColor(0xf0, 0xf0, 0xf0), QColor(0xcc, 0xcc, 0xcc), QColor(0xb0, 0xb0, 0xb0),
                                 QColor(0x88, 0x88, 0x88), QColor(0x94, 0x94, 0x94), QColor(0xff, 0xff, 0xff, 220)};
    pictures.push_back({QStringLiteral("Take1"), buyButton(usable)});
    pictures.push_back({QStringLiteral("Take2"), buyButton(unusable)});
    pictures.push_back({QStringLiteral("track"), raceTrack()});
    pictures.push_back({QStringLiteral("finish"), finishFlag()});
    pictures.push_back({QStringLiteral("logo"), logo()});
    return pictures;
}

} // namespace carsgen
