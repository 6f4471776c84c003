// The program's emblem, a keyboard key carrying a racing car: the logo, the
// window icon and the icon the desktop shows at every size.
#include "pictures.h"
#include "vehicles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace carsgen {
namespace {

const Paint kEmblemRed = {QColor(0xff, 0x72, 0x60), QColor(0xd8, 0x22, 0x1c), QColor(0x8c, 0x12, 0x0e), QColor(0x52, 0x0a, 0x08)};
const QColor kSkirtTop(0xb8, 0xc2, 0xd0);
const QColor kSkirtBottom(0x6a, 0x76, 0x88);
const QColor kKeyEdge(0x3a, 0x44, 0x54);
const QColor kFaceTop(0xff, 0xff, 0xff);
const QColor kFaceBottom(0xd6, 0xde, 0xea);

// Below this size the garage car blurs into a red smear; a bolder, simpler car
// with whole-pixel strokes takes its place.
constexpr int kDetailedFrom = 48;

void fillKey(QPainter& painter, const QRectF& key, qreal radius, qreal edgeWidth)
{
    QLinearGradient skirt(key.topLeft(), key.bottomLeft());
    skirt.setColorAt(0, kSkirtTop);
    skirt.setColorAt(1, kSkirtBottom);
    painter.setPen(QPen(kKeyEdge, edgeWidth));
    painter.setBrush(skirt);
    painter.drawRoundedRect(key, radius, radius);
}

QBrush faceBrush(const QRectF& face)
{
    QLinearGradient gradient(face.topLeft(), face.bottomRight());
    gradient.setColorAt(0, kFaceTop);
    gradient.setColorAt(1, kFaceBottom);
    return gradient;
}

// The emblem on a 16-unit grid, for icons of 16 to 32 pixels: a low coupe
// filling the key's face, and at 24 pixels and up its window and hubs.
void drawBoldEmblem(QPainter& painter, int size)
{
    const qreal pixel = 16.0 / size;
    painter.scale(1 / pixel, 1 / pixel);
    fillKey(painter, QRectF(0.5, 0.5, 15, 15), 3, pixel);
    const QRectF face(1.5, 1.5, 13, 10.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faceBrush(face));
    painter.drawRoundedRect(face, 2, 2);

    const QPolygonF body({{2.3, 10}, {2.3, 7.9}, {5.2, 7}, {7.4, 5.3}, {9.8, 5.3}, {12, 6.9}, {13.7, 7.6}, {13.7, 10}});
    painter.setPen(QPen(kEmblemRed.line, 0.7 * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kEmblemRed.base);
    painter.drawPolygon(body);
    const bool detailed = size >= 24;
    painter.setPen(Qt::NoPen);
    if (detailed) {
        painter.setBrush(QColor(0x9c, 0xd0, 0xf0));
        painter.drawPolygon(QPolygonF({{6.4, 7}, {7.7, 5.9}, {9.5, 5.9}, {10.9, 7}}));
    }
    for (const qreal x : {5.0, 11.0}) {
        painter.setBrush(QColor(0x1a, 0x1a, 0x1e));
        painter.drawEllipse(QPointF(x, 10), 1.7, 1.7);
        if (detailed) {
            painter.setBrush(QColor(0xb0, 0xb4, 0xbc));
            painter.drawEllipse(QPointF(x, 10), 0.7, 0.7);
        }
    }
}

} // namespace

void drawEmblem(QPainter& painter, const QRectF& key)
{
    // A keycap: the darker skirt below, the lighter dished top above.
    const qreal radius = key.width() * 0.12;
    fillKey(painter, key, radius, key.width() * 0.012);
    const QRectF top = key.adjusted(key.width() * 0.08, key.height() * 0.05, -key.width() * 0.08, -key.height() * 0.16);
    painter.setPen(QPen(QColor(0x8a, 0x96, 0xa8), key.width() * 0.008));
    painter.setBrush(faceBrush(top));
    painter.drawRoundedRect(top, radius * 0.8, radius * 0.8);

    // Speed streaks and a red sports car racing across the key.
    painter.save();
    const qreal scale = top.width() * 0.92 / kVehicleWidth;
    painter.translate(top.center() - QPointF(kVehicleWidth * scale / 2, kVehicleHeight * scale * 0.55));
    painter.scale(scale, scale);
    painter.setPen(QPen(QColor(0x3a, 0x6a, 0xc8), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (const qreal y : {24.0, 31.0, 38.0})
        painter.drawLine(QPointF(-4, y), QPointF(1.5, y));
    render(painter, carDesign(QStringLiteral("Bugatti_Veyron")), kEmblemRed);
    painter.restore();
}

QImage appIcon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (size < kDetailedFrom)
        drawBoldEmblem(painter, size);
    else
        drawEmblem(painter, QRectF(size / 32.0, size / 16.0, size * 15 / 16.0, size * 7 / 8.0));
    return image;
}

} // namespace carsgen
