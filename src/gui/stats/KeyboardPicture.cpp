/*
 * Draws a keyboard layout with each key filled from a red-to-green scale, with a legend under it.
 * showFigures stores the layout, the per-character tallies and the colouring, finds the slowest
 * and fastest nonzero speed among the layout's keys, and repaints. placeKeys derives every key's
 * rectangle from the current widget size; paintEvent and the tooltip lookup both use it, so the
 * key under the mouse is the key drawn there. Accuracy colouring maps 85–100 % onto the scale, and
 * speed colouring maps the slowest key to the fastest.
 */
#include "stats/KeyboardPicture.h"

#include "app/Style.h"
#include "stats/KeyStatistics.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tesmi {

namespace {

// Key widths are in these units, and each row is laid out from one left edge that assumes fifteen
// units in total.
constexpr double kRowUnits = 15; // every row is fifteen keys wide
constexpr int kRows = 5;
constexpr double kLegendKeys = 0.9;    // the legend's height, in keys
constexpr double kLowestAccuracy = 85; // the red end of the accuracy scale
const QColor kUntyped(0xf2, 0xf4, 0xf7);
const QColor kNoCharacter(0xdf, 0xe4, 0xea);

// Red through yellow to green.
QColor scaleColour(double position)
{
    // Hue runs from 0 to a third of the circle: 0 gives red, 0.5 gives yellow at 60°, and 1 gives
    // green at 120°. Positions outside 0..1 are clamped first.
    return QColor::fromHsvF(float(std::clamp(position, 0.0, 1.0) / 3.0), 0.55f, 0.95f);
}

} // namespace

KeyboardPicture::KeyboardPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboardPicture"));
    setMouseTracking(true);
}

void KeyboardPicture::showFigures(const KeyboardLayout &layout, const QHash<QChar, CharTally> &chars,
                                  Colouring colouring)
{
    layout_ = layout;
    chars_ = chars;
    colouring_ = colouring;
    slowest_ = 0;
    fastest_ = 0;
    for (const QList<KeyCap> &row : layout_.rows) {
        for (const KeyCap &key : row) {
            // Keys with no speed figure are left out, so untimed keys do not drag the slow end of
            // the scale down to zero.
            const int speed = SpeedEquivalent(KeyTally(key, chars_));
            if (speed == 0)
                continue;
            // A slowest_ of 0 means nothing has been found yet, so the first measured key seeds
            // it.
            slowest_ = slowest_ == 0 ? speed : std::min(slowest_, speed);
            fastest_ = std::max(fastest_, speed);
        }
    }
    update();
}

double KeyboardPicture::scaleOf(const CharTally &tally) const
{
    if (colouring_ == Colouring::Accuracy)
        return (Accuracy(tally) - kLowestAccuracy) / (100 - kLowestAccuracy);
    // When all measured keys share one speed, or none is measured, the range is zero; the green
    // end is returned instead of dividing by it.
    if (fastest_ == slowest_)
        return 1;
    // For example, with slowest 200 and fastest 400, a key at 300 zn/min gives 0.5.
    return double(SpeedEquivalent(tally) - slowest_) / double(fastest_ - slowest_);
}

QColor KeyboardPicture::colourOf(const KeyCap &key) const
{
    if (key.chars.isEmpty())
        return kNoCharacter;
    const CharTally tally = KeyTally(key, chars_);
    // Accuracy counts a key as measured when anything was typed on it, speed only when it has
    // timed strokes. A key typed only without timings therefore stays neutral under speed
    // colouring.
    const bool measured = colouring_ == Colouring::Accuracy ? tally.typed() > 0 : tally.timed > 0;
    return measured ? scaleColour(scaleOf(tally)) : kUntyped;
}

QString KeyboardPicture::scaleLow() const
{
    return colouring_ == Colouring::Accuracy ? QStringLiteral("%1% и ниже").arg(int(kLowestAccuracy))
                                             : QStringLiteral("%1 зн/мин").arg(slowest_);
}

QString KeyboardPicture::scaleHigh() const
{
    return colouring_ == Colouring::Accuracy ? QStringLiteral("100%") : QStringLiteral("%1 зн/мин").arg(fastest_);
}

double KeyboardPicture::keySize() const
{
    // The key side must fit fifteen units across and, down, the five rows, the legend and a
    // 0.3-key gap. At 600×260 this is min(40, 260/6.2 ≈ 41.9), so 40 pixels.
    return std::min(width() / kRowUnits, height() / (kRows + kLegendKeys + 0.3));
}

QList<KeyboardPicture::PlacedKey> KeyboardPicture::placeKeys() const
{
    QList<PlacedKey> placed;
    const double size = keySize();
    // Centres the fifteen-unit block horizontally; the rows start at the top edge.
    const double left = (width() - size * kRowUnits) / 2;
    for (qsizetype row = 0; row < layout_.rows.size(); ++row) {
        double x = left;
        for (const KeyCap &key : layout_.rows[row]) {
            // A key without a label still takes up its width but is neither drawn nor hovered,
            // which leaves a gap.
            if (!key.label.isEmpty())
                placed << PlacedKey{QRectF(x, double(row) * size, key.width * size, size).adjusted(2, 2, -2, -2), key};
            x += key.width * size;
        }
    }
    return placed;
}

QString KeyboardPicture::figuresAt(const QPointF &point) const
{
    for (const PlacedKey &placed : placeKeys()) {
        if (!placed.rect.contains(point) || placed.key.chars.isEmpty())
            continue;
        const CharTally tally = KeyTally(placed.key, chars_);
        // The first placed key that contains the point decides. A key with characters but nothing
        // typed gives an empty text, which hides the tooltip.
        return tally.typed() > 0 ? KeyFiguresText(placed.key.label, tally) : QString();
    }
    return {};
}

void KeyboardPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // The label font is 30 % of the key side but never under 9 pixels: 40-pixel keys get 12.
    font.setPixelSize(std::max(9, int(keySize() * 0.3)));
    painter.setFont(font);
    for (const PlacedKey &placed : placeKeys()) {
        painter.setPen(colours::kFrame);
        painter.setBrush(colourOf(placed.key));
        painter.drawRoundedRect(placed.rect, 4, 4);
        painter.setPen(placed.key.chars.isEmpty() ? colours::kFaint : colours::kText);
        painter.drawText(placed.rect, Qt::AlignCenter, placed.key.label);
    }
    const double size = keySize();
    // The legend spans the key block's width, starts 0.2 key below the fifth row and is 0.9 key
    // high.
    drawLegend(painter, QRectF((width() - size * kRowUnits) / 2, kRows * size + size * 0.2, size * kRowUnits,
                               size * kLegendKeys));
}

void KeyboardPicture::drawLegend(QPainter &painter, const QRectF &area) const
{
    const QString low = scaleLow();
    const QString high = scaleHigh();
    const QFontMetricsF metrics(painter.font());
    const double lowWidth = metrics.horizontalAdvance(low) + 8;
    const double highWidth = metrics.horizontalAdvance(high) + 8;
    // The gradient bar takes half the legend width less both captions; the rest holds the untyped
    // swatch and its caption.
    const QRectF bar(area.left() + lowWidth, area.top() + area.height() / 4, area.width() / 2 - lowWidth - highWidth,
                     area.height() / 2);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    for (double stop : {0.0, 0.5, 1.0})
        gradient.setColorAt(stop, scaleColour(stop));
    painter.setPen(colours::kFrame);
    painter.setBrush(gradient);
    painter.drawRoundedRect(bar, 3, 3);
    painter.setPen(colours::kText);
    painter.drawText(QRectF(area.left(), area.top(), lowWidth - 4, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                     low);
    painter.drawText(QRectF(bar.right() + 4, area.top(), highWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     high);
    // A swatch in the untyped colour, 1.6 times as wide as the bar is tall, placed 24 pixels past
    // the high caption.
    const QRectF untyped(bar.right() + highWidth + 24, bar.top(), bar.height() * 1.6, bar.height());
    painter.setPen(colours::kFrame);
    painter.setBrush(kUntyped);
    painter.drawRoundedRect(untyped, 3, 3);
    painter.setPen(colours::kText);
    painter.drawText(QRectF(untyped.right() + 6, area.top(), area.right() - untyped.right() - 6, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("не набиралась"));
}

bool KeyboardPicture::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // Each tooltip request looks up the key under the pointer afresh, so the text follows the
    // figures last shown.
    const QString text = figuresAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    // True marks the event handled even when the tooltip is hidden, so QWidget's own tooltip
    // handling does not run.
    return true;
}

QSize KeyboardPicture::sizeHint() const
{
    return {600, 260};
}

QSize KeyboardPicture::minimumSizeHint() const
{
    return {450, 200};
}

} // namespace tesmi
