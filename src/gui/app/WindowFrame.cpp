#include "app/WindowFrame.h"

#include "app/BottomBar.h"
#include "app/Style.h"
#include "app/TopBar.h"
#include "modes/SettingsPanel.h"
#include "progress/GarageView.h"
#include "progress/ResultPanel.h"
#include "race/TypingArea.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace tesmi {

namespace {

constexpr int kArrowsWidth = 14;
constexpr int kWheelPixelsPerNotch = 4;
constexpr int kLargestNotePixels = 13;
constexpr int kSmallestNotePixels = 10;

QLabel *makeExerciseNote(QWidget &window)
{
    auto *note = new QLabel(&window);
    note->setObjectName(QStringLiteral("Hrust"));
    DecoratePanel(*note, {QColor(0xff, 0xfb, 0xe8), QColor(0xe8, 0xdc, 0xa8), 6});
    SetTextLook(*note, QColor(0x4a, 0x40, 0x20));
    note->setFont(QFont(QStringLiteral("DejaVu Sans Condensed")));
    note->setContentsMargins(4, 6, 4, 6);
    // The exercise notes line their columns up with spaces: never wrapped.
    note->setWordWrap(false);
    note->hide();
    return note;
}

// A full-height strip, not a glyph floating in the gap.
QToolButton *makeCollapseStrip(QWidget &window)
{
    auto *strip = new QToolButton(&window);
    strip->setObjectName(QStringLiteral("arrows"));
    strip->setFocusPolicy(Qt::NoFocus);
    PaintButton(*strip, {QColor(0xdd, 0xe4, 0xec), QColor(0xcf, 0xd9, 0xe4), QColor(0xc2, 0xce, 0xdb), colours::kFrame,
                         colours::kMuted, colours::kHeading, 3});
    SetFontLook(*strip, 0, true);
    return strip;
}

} // namespace

WindowFrame::WindowFrame(QWidget &window, const FrameAreas &areas)
    : QObject(&window), window_(window), areas_(areas), hrust_(makeExerciseNote(window)),
      arrows_(makeCollapseStrip(window)), scrollBar_(new QScrollBar(Qt::Vertical, &window))
{
    scrollBar_->setObjectName(QStringLiteral("VertScrollBar"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setSingleStep(kWheelPixelsPerNotch);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, &WindowFrame::placeScrolledAreas);
    // The scrolled areas pass beneath the bars, the strip and the scroll bar.
    for (QWidget *fixed : {static_cast<QWidget *>(areas_.topBar), static_cast<QWidget *>(areas_.bottomBar),
                           static_cast<QWidget *>(arrows_), static_cast<QWidget *>(scrollBar_)})
        fixed->raise();
    setCollapsed(false);
}

void WindowFrame::setGarage(GarageView *garage)
{
    garage_ = garage;
    // Made after the bars, it still passes beneath them.
    garage_->stackUnder(areas_.topBar);
    placeScrolledAreas();
}

// The notes line their columns up with spaces, so they are never wrapped: each
// gets the largest of these sizes at which its widest line fits the panel.
void WindowFrame::setExerciseNote(const QString &note)
{
    hrust_->setText(note);
    for (int pixels = kLargestNotePixels; !note.isEmpty() && pixels >= kSmallestNotePixels; --pixels) {
        SetFontLook(*hrust_, pixels);
        if (hrust_->sizeHint().width() <= SettingsPanel::kWidth)
            break;
    }
    hrust_->setVisible(!collapsed_ && !note.isEmpty());
}

void WindowFrame::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    arrows_->setText(collapsed ? QStringLiteral("<") : QStringLiteral(">"));
    arrows_->setToolTip(collapsed ? QStringLiteral("Развернуть панель настроек")
                                  : QStringLiteral("Скрыть панель настроек"));
    areas_.settingsPanel->setVisible(!collapsed);
    hrust_->setVisible(!collapsed && !hrust_->text().isEmpty());
    areas_.topBar->setSidePartsVisible(!collapsed);
}

FrameMetrics WindowFrame::measure() const
{
    FrameMetrics metrics;
    metrics.client = window_.size();
    metrics.collapsed = collapsed_;
    metrics.topBarHeight = TopBar::kHeight;
    metrics.bottomBarHeight = BottomBar::kHeight;
    metrics.typingArea = QSize(TypingArea::kNaturalWidth, 0);
    areas_.raceButtons->adjustSize();
    metrics.errorWorkButton = areas_.raceButtons->size();
    metrics.resultPanel = areas_.resultPanel->isHidden() ? QSize() : areas_.resultPanel->sizeHint();
    metrics.settingsPanel = areas_.settingsPanel->size();
    // Measuring a hidden label would load its font for nothing.
    metrics.hrustHeight = hrust_->isHidden() ? 0 : hrust_->sizeHint().height();
    metrics.arrowsWidth = kArrowsWidth;
    areas_.topBar->measure(metrics);
    return metrics;
}

// The text wraps at the width the typing area gets, and that decides its height.
// A finished race keeps every control in sight: the text box gives up height
// before the result panel would push past the bottom bar.
FrameGeometry WindowFrame::place(FrameMetrics metrics) const
{
    const FrameGeometry first = LayOutFrame(metrics);
    const int width = first.typingArea.width();
    metrics.typingArea.setHeight(areas_.typingArea->naturalHeight(width));
    const FrameGeometry placed = LayOutFrame(metrics);
    if (placed.resultPanel.isEmpty())
        return placed;
    const int resultOverflow = placed.resultPanel.bottom() + 1 + kAreaBottomGap - placed.bottomBar.top();
    if (resultOverflow <= 0)
        return placed;
    metrics.typingArea.rheight() -= std::min(resultOverflow, areas_.typingArea->spareTextHeight(width));
    return LayOutFrame(metrics);
}

void WindowFrame::layOut()
{
    FrameMetrics metrics = measure();
    geometry_ = place(metrics);
    if (geometry_.overflow > 0) {
        metrics.scrollBarWidth = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBar_);
        geometry_ = place(metrics);
    }
    const FrameGeometry &g = geometry_;
    areas_.topBar->setGeometry(g.topBar);
    areas_.topBar->place(g);
    areas_.bottomBar->setGeometry(g.bottomBar);
    arrows_->setGeometry(g.arrows);
    scrollBar_->setGeometry(g.scrollBar);
    scrollBar_->setRange(0, g.overflow);
    scrollBar_->setPageStep(g.scrollBar.height());
    scrollBar_->setVisible(metrics.scrollBarWidth > 0);
    placeScrolledAreas();
}

void WindowFrame::placeScrolledAreas()
{
    const FrameGeometry &g = geometry_;
    const auto scrolled = [offset = scrollBar_->value()](const QRect &rect) { return rect.translated(0, -offset); };
    areas_.typingArea->setGeometry(scrolled(g.typingArea));
    areas_.raceButtons->setGeometry(scrolled(g.errorWorkButton));
    areas_.resultPanel->move(scrolled(g.resultPanel).topLeft()); // it sizes itself to its captions
    areas_.settingsPanel->setGeometry(scrolled(g.settingsPanel));
    hrust_->setGeometry(scrolled(g.hrust));
    if (garage_)
        garage_->setGeometry(scrolled(g.garageBox));
}

void WindowFrame::scrollByWheel(const QWheelEvent &event)
{
    const int eighths = event.angleDelta().y();
    // A turn towards the user (negative) moves the view down.
    if (scrollBar_->isVisible())
        scrollBar_->setValue(scrollBar_->value() - eighths * kWheelPixelsPerNotch / 120);
    if (garage_ && garage_->isVisible())
        garage_->scrollByNotches(eighths / 120);
}

void WindowFrame::revealResult()
{
    const QRect &result = geometry_.resultPanel;
    if (result.isEmpty())
        return;
    const int needed = result.bottom() + 1 + kAreaBottomGap - geometry_.bottomBar.top();
    scrollBar_->setValue(std::max(scrollBar_->value(), needed));
}

void WindowFrame::scrollToTop()
{
    scrollBar_->setValue(0);
}

} // namespace tesmi
