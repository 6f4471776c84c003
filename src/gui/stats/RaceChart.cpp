/*
 * Draws a line chart of per-race or per-day values and their running averages, through a
 * horizontal window of up to kVisibleRaces points that the right mouse button drags. setRaces
 * stores both lines and the date labels, derives a rounded value scale and moves the window to the
 * newest points. showWindow clamps the window and repaints. paintEvent draws the grid, the value
 * and date captions, both lines clipped to the plot and, if enabled, each visible race's value.
 * The window's length comes from the date labels, so callers pass one label per point.
 */
#include "stats/RaceChart.h"

#include "util/Formatting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tesmi {

namespace {

const QColor kRaceColour(90, 90, 90);
const QColor kAverageColour(224, 118, 14);
const QColor kGrid(0xe6, 0xe6, 0xe6);
const QColor kAxis(0xb4, 0xb4, 0xb4);
const QColor kCaption(0x50, 0x50, 0x50);
constexpr int kDateLabels = 8;
constexpr int kValueSteps = 4;

// 1, 2 or 5 times a power of ten: a step people read at a glance.
double niceStep(double range, int steps)
{
    // With a range of 440 in 4 steps: raw 110, magnitude 100, fraction 1.1, which rounds up to 2,
    // giving a step of 200.
    const double raw = range / steps;
    // setRaces passes at least 1 here, so the logarithm always sees a positive value.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    return (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude;
}

QString valueText(double value)
{
    return FormatShort(value);
}

void drawAxes(QPainter &painter, const QRectF &plot)
{
    painter.setPen(kAxis);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

} // namespace

RaceChart::RaceChart(const QString &name, const QString &raceLineName, const QString &averageLineName, QWidget *parent)
    : QWidget(parent), races_{raceLineName, kRaceColour, {}}, averages_{averageLineName, kAverageColour, {}}
{
    setObjectName(name);
    setToolTip(QStringLiteral("Сдвигается правой кнопкой мыши"));
    // paintEvent fills its whole rectangle with white itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(120);
}

void RaceChart::setRaces(const QList<QPointF> &values, const QList<QPointF> &averages, const QStringList &dateLabels)
{
    races_.points = values;
    averages_.points = averages;
    dateLabels_ = dateLabels;
    // Starting at 1 keeps the scale above zero when every value is 0 or below, or when there are
    // none.
    double highest = 1;
    for (const QPointF &point : values)
        highest = std::max(highest, point.y());
    // Adds 10 % headroom; a ceiling caps it only when no value goes past the ceiling. Accuracy
    // with highest 96 and ceiling 100 gives 105.6, cut to 100, then step 50 and top 100.
    double shown = highest * 1.1;
    if (ceiling_ > 0 && highest <= ceiling_)
        shown = std::min(shown, ceiling_);
    step_ = niceStep(shown, kValueSteps);
    // The top is rounded up to a whole number of steps, so the last grid line lies at the top.
    top_ = std::ceil(shown / step_) * step_;
    // Starts the window so the newest kVisibleRaces points are in view; with fewer points it
    // starts at 0.
    showWindow(std::max<double>(0, double(values.size()) - kVisibleRaces));
}

void RaceChart::setValueMarksVisible(bool visible)
{
    valueMarks_ = visible;
    update();
}

void RaceChart::scrollRaces(double races)
{
    showWindow(first_ + races);
}

void RaceChart::showWindow(double first)
{
    // The window is kVisibleRaces points wide, but never more than the distance from the first
    // label to the last. It is never under 1, so toScreen never divides by zero.
    const double last = std::max<double>(0, double(dateLabels_.size()) - 1);
    span_ = std::max<double>(1, std::min<double>(kVisibleRaces, last));
    // Keeps the first shown position between 0 and the point where the window reaches the last
    // label.
    first_ = std::clamp(first, 0.0, std::max(0.0, last - span_));
    // A single race stands in the middle, clear of the value axis.
    if (dateLabels_.size() == 1)
        first_ = -0.5;
    update();
}

QList<int> RaceChart::labelledRaces() const
{
    QList<int> races;
    if (dateLabels_.isEmpty())
        return races;
    // Only whole race positions inside the window get a date; ceil and floor drop a partly shown
    // edge.
    const int from = int(std::ceil(first_));
    const int to = std::min<int>(int(dateLabels_.size()) - 1, int(std::floor(lastShown())));
    // Spreads about kDateLabels dates over the view: races 0 to 30 give a step of 30/8 = 3, so
    // eleven labels.
    const int step = std::max(1, (to - from) / kDateLabels);
    for (int race = from; race <= to; race += step)
        races << race;
    return races;
}

QRectF RaceChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    // The left margin fits the top value's caption, plus 12 pixels.
    const int left = metrics.horizontalAdvance(valueText(top_)) + 12;
    // Room for half a date under the last race.
    const int right = metrics.horizontalAdvance(QStringLiteral("00.00.00.")) / 2 + 4;
    // One text line is left above the plot and one and a half below it for the date captions.
    return QRectF(left, metrics.height(), width() - left - right, height() - 2.5 * metrics.height());
}

QPointF RaceChart::toScreen(const QPointF &point, const QRectF &plot) const
{
    // x counts races from first_, span_ races filling the plot width; y runs from 0 at the bottom
    // to top_ at the top.
    return {plot.left() + (point.x() - first_) / span_ * plot.width(),
            plot.bottom() - point.y() / top_ * plot.height()};
}

void RaceChart::drawLine(QPainter &painter, const Line &line, const QRectF &plot) const
{
    // Only the races in view and their neighbours, however long the history.
    const qsizetype from = std::max<qsizetype>(0, qsizetype(std::floor(first_)) - 1);
    // One point past each edge is included, so the line runs on to the clip edge instead of
    // stopping at the last whole race inside.
    const qsizetype to = std::min<qsizetype>(line.points.size() - 1, qsizetype(std::ceil(lastShown())) + 1);
    QPolygonF shown;
    for (qsizetype i = from; i <= to; ++i)
        shown << toScreen(line.points[i], plot);
    painter.setPen(QPen(line.colour, 1.5));
    if (shown.size() == 1) {
        // A line of one race would draw nothing: the race shows as a dot.
        painter.setBrush(line.colour);
        painter.drawEllipse(shown.front(), 3, 3);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    painter.drawPolyline(shown);
}

void RaceChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot = plotArea();
    const qreal lineHeight = fontMetrics().height();
    if (races_.points.isEmpty()) {
        // A value axis of nothing would show made-up steps.
        drawAxes(painter, plot);
        painter.setPen(kCaption);
        painter.drawText(plot, Qt::AlignCenter, kNoFiguresYet);
        return;
    }

    // The half-step slack keeps rounding in the repeated additions from skipping the top grid
    // line.
    for (double value = 0; value <= top_ + step_ / 2; value += step_) {
        // Only y is used, and it depends on the value alone.
        const qreal y = toScreen({first_, value}, plot).y();
        painter.setPen(kGrid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kCaption);
        painter.drawText(QRectF(0, y - lineHeight / 2, plot.left() - 6, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         valueText(value));
    }
    for (int race : labelledRaces()) {
        const qreal x = toScreen({double(race), 0}, plot).x();
        painter.setPen(kGrid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(kCaption);
        painter.drawText(QRectF(x - 60, plot.bottom() + 4, 120, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         dateLabels_[race]);
    }
    drawAxes(painter, plot);

    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping to the plot, widened 2 pixels for the pen, hides the neighbouring points drawLine
    // adds beyond the window.
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
    drawLine(painter, races_, plot);
    drawLine(painter, averages_, plot);
    if (!valueMarks_)
        return;
    // Value captions may rise above the plot's top edge, so clipping is switched off for them.
    painter.setClipping(false);
    painter.setPen(kCaption);
    const qsizetype from = qsizetype(std::ceil(first_));
    const qsizetype to = std::min<qsizetype>(races_.points.size() - 1, qsizetype(std::floor(lastShown())));
    for (qsizetype i = from; i <= to; ++i) {
        const QPointF at = toScreen(races_.points[i], plot);
        const QString text = valueText(races_.points[i].y());
        // Centred over its race, but never out over the value axis or its numbers.
        const qreal width = fontMetrics().horizontalAdvance(text) + 4;
        const qreal left =
            std::clamp(at.x() - width / 2, plot.left() + 2, std::max(plot.left() + 2, plot.right() - width));
        // Each caption sits one text line plus 2 pixels above its point.
        painter.drawText(QRectF(left, at.y() - lineHeight - 2, width, lineHeight), Qt::AlignCenter, text);
    }
}

void RaceChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        dragX_ = int(event->position().x());
    QWidget::mousePressEvent(event);
}

void RaceChart::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::RightButton) {
        const int x = int(event->position().x());
        // Converts pixels to races at the current plot width. A 40-pixel drag right on a 400-pixel
        // plot showing 20 races moves the window 2 races back, toward older ones; showWindow
        // clamps the result.
        scrollRaces(-(x - dragX_) / (plotArea().width() / span_));
        // The new position becomes the reference, so each move scrolls only by its own distance.
        dragX_ = x;
    }
    QWidget::mouseMoveEvent(event);
}

} // namespace tesmi
