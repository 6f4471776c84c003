/*
 * The bottom panel of the main window: key hints at the left, and at the right the donation link
 * with the chat switch before it. The constructor only sets names, tooltips and looks. layOut
 * places the widgets by hand on each resize and on each change of the link's visibility.
 */
#include "app/BottomBar.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "progress/ModeSummary.h"

#include <QCheckBox>

namespace tesmi {

namespace {
constexpr int kHintsPixelSize = 12;
} // namespace

BottomBar::BottomBar(QWidget *parent)
    : QWidget(parent), keyHints_(new ClickableLabel(kRaceKeysHint, this)),
      donate_(new ClickableLabel(QStringLiteral("Поддержать проект"), this)),
      chatOpen_(new QCheckBox(QStringLiteral("Чат"), this))
{
    // The object names are kept as they are; other code may look the widgets up by them.
    setObjectName(QStringLiteral("Panel7"));
    SetBackground(*this, colours::kBar);
    SetFontLook(*this, kHintsPixelSize);
    keyHints_->setObjectName(QStringLiteral("StaticText1"));
    keyHints_->setToolTip(QStringLiteral("Щелкните для начала игры"));
    keyHints_->setLinkColours(colours::kBarText, Qt::white);
    donate_->setObjectName(QStringLiteral("StaticText2"));
    donate_->setToolTip(QStringLiteral("Поддержать проект материально"));
    SetTextLook(*donate_, colours::kDonate, 12, true);
    chatOpen_->setObjectName(QStringLiteral("ChatOpen"));
    chatOpen_->setFocusPolicy(Qt::NoFocus); // the race keeps the keyboard
    SetTextLook(*chatOpen_, colours::kBarText);
}

void BottomBar::setDonationVisible(bool visible)
{
    donate_->setVisible(visible);
    layOut();
}

void BottomBar::resizeEvent(QResizeEvent *)
{
    layOut();
}

// The link keeps its place at the right with the chat switch before it; the
// hints take a smaller size, down to 9 pixels, rather than run under them in a
// narrow window.
void BottomBar::layOut()
{
    const int margin = 12;
    int right = width() - margin;
    // Widgets are placed right to left, donation link first, with 16 pixels between them. A hidden
    // link gives its place to the chat switch.
    for (QWidget *atRight : std::initializer_list<QWidget *>{donate_, chatOpen_}) {
        if (atRight->isHidden())
            continue;
        atRight->adjustSize();
        atRight->move(right - atRight->width(), (height() - atRight->height()) / 2);
        right = atRight->x() - 16;
    }
    QFont font = keyHints_->font();
    // Tries 12, 11, 10, then 9 pixels and stops at the first size whose text ends before the
    // right-hand widgets. If none fits, the loop leaves 9 pixels and the hints may run under them.
    for (int size = kHintsPixelSize; size >= 9; --size) {
        font.setPixelSize(size);
        if (margin + QFontMetrics(font).horizontalAdvance(keyHints_->text()) <= right)
            break;
    }
    keyHints_->setFont(font);
    keyHints_->adjustSize();
    keyHints_->move(margin, (height() - keyHints_->height()) / 2);
}

} // namespace tesmi
