/*
 * Builds the top panel. The mode label sits at a fixed spot with the summary strip below it, and a
 * toolbar sized to its buttons sits just past the fixed mode slot. The right-hand link and rank
 * labels are positioned from outside. The owner reads their caption sizes through measure into
 * FrameMetrics, works out a FrameGeometry and hands it back to place, so this file lays out none
 * of the right side itself. Mode figures flow through showSummary to the strip, the rank label and
 * the level badge. Each addToolButton call re-places the toolbar so that it stays centred on the
 * mode label.
 */
#include "app/TopBar.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "progress/LevelBadge.h"
#include "progress/ModeSummary.h"
#include "progress/SummaryStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace tesmi {

namespace {

// Shared hint; setModeName puts it under the full name when the shown name was shortened.
const QString kModeLabelHint = QStringLiteral("Сменить режим");

ClickableLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new ClickableLabel(text, parent);
    label->setObjectName(name);
    return label;
}

ClickableLabel *linkLabel(const QString &name, const QString &text, QWidget *parent)
{
    ClickableLabel *link = label(name, text, parent);
    link->setLinkColours(colours::kLink, colours::kHover);
    return link;
}

// Measured from the size hint, that is from text and font, so a caption changed since the last
// layout is measured by its new text before place resizes the label.
QSize captionSize(const QLabel *label)
{
    return label->sizeHint();
}

} // namespace

TopBar::TopBar(QWidget *parent)
    : QWidget(parent), modeLabel_(label(QStringLiteral("Label39"), QString(), this)), summary_(new SummaryStrip(this)),
      garage_(linkLabel(QStringLiteral("Garaj"), QStringLiteral("Гараж"), this)),
      mail_(linkLabel(QStringLiteral("Label45"), QStringLiteral("Почта"), this)),
      about_(linkLabel(QStringLiteral("menu"), QStringLiteral("О программе"), this)),
      username_(linkLabel(QStringLiteral("Username"), QString(), this)), rankName_(new QLabel(this)),
      levelStrip_(new LevelBadge(this))
{
    setObjectName(QStringLiteral("Panel1"));
    // Children that set no colour or font of their own take this 12-pixel text look from the
    // panel.
    SetTextLook(*this, colours::kText, 12);
    // The mode label takes its colour from the mode.
    SetFontLook(*modeLabel_, 21, true);
    rankName_->setObjectName(QStringLiteral("Rangname"));
    SetTextLook(*rankName_, colours::kRank, 12, true);
    modeLabel_->setToolTip(kModeLabelHint);
    // Fixed position; placeToolbar centres the toolbar on this label's top and hinted height.
    modeLabel_->move(16, 8);
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbarLayout_ = new QHBoxLayout(toolbar_);
    toolbarLayout_->setContentsMargins(0, 0, 0, 0);
    toolbarLayout_->setSpacing(4);
    // The bar is as wide as its shown buttons: a button hidden in one mode
    // would otherwise leave its room to be shared out among the others.
    toolbarLayout_->setSizeConstraint(QLayout::SetFixedSize);
    // Fixed position; measure reports the right edge of this strip to the layout.
    summary_->move(18, 38);
    // Gives the username label its "Войти" caption and hint before anything logs in, so the first
    // measure has text to size.
    setLogin(QString());
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, colours::kPanel);
    shade.setColorAt(1, QColor(0xed, 0xf1, 0xf6));
    painter.fillRect(rect(), shade);
    painter.setPen(colours::kFrame);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// The mode name has a slot of its own, so the toolbar after it stays put from
// mode to mode; a name longer than the slot is shortened with an ellipsis.
void TopBar::setModeName(const QString &name)
{
    // A name wider than 250 pixels in the label's font is cut at the right and ends in an
    // ellipsis.
    const QString shown = modeLabel_->fontMetrics().elidedText(name, Qt::ElideRight, kModeSlotWidth);
    modeLabel_->setText(shown);
    // When shortened, the tooltip holds the full name on one line and the hint on the next.
    modeLabel_->setToolTip(shown == name ? kModeLabelHint : name + QStringLiteral("\n") + kModeLabelHint);
    modeLabel_->adjustSize();
}

void TopBar::setLogin(const QString &login)
{
    username_->setText(login.isEmpty() ? QStringLiteral("Войти") : login);
    username_->setToolTip(login.isEmpty() ? QStringLiteral("Указать логин") : QStringLiteral("Вход в профиль"));
}

void TopBar::setRankName(const QString &rank)
{
    rankName_->setText(rank);
}

void TopBar::showSummary(const SummaryView &view)
{
    summary_->showSummary(view);
    setRankName(view.Rangname);
    // Without a level, the badge keeps whatever level it showed last.
    if (view.level)
        levelStrip_->showLevel(*view.level);
}

void TopBar::measure(FrameMetrics &metrics) const
{
    metrics.about = captionSize(about_);
    metrics.mail = captionSize(mail_);
    metrics.garage = captionSize(garage_);
    metrics.username = captionSize(username_);
    metrics.rankName = captionSize(rankName_);
    metrics.levelStrip = levelStrip_->size();
    // QRect::right() is left plus width minus 1, so adding 1 gives the first pixel past the strip.
    metrics.mileageCaptionRight = summary_->geometry().right() + 1;
    // Its hint, not its size: a button shown just now has not resized it yet.
    metrics.toolbarRight = toolbar_->x() + toolbar_->sizeHint().width();
}

void TopBar::place(const FrameGeometry &geometry)
{
    about_->setGeometry(geometry.about);
    mail_->setGeometry(geometry.mail);
    garage_->setGeometry(geometry.garage);
    username_->setGeometry(geometry.username);
    rankName_->setGeometry(geometry.rankName);
    levelStrip_->setGeometry(geometry.levelStrip);
}

void TopBar::setSidePartsVisible(bool visible)
{
    // Each pointer is cast to QWidget * so the braced list has one element type.
    for (QWidget *part :
         {static_cast<QWidget *>(rankName_), static_cast<QWidget *>(garage_), static_cast<QWidget *>(mail_),
          static_cast<QWidget *>(about_), static_cast<QWidget *>(username_)})
        part->setVisible(visible);
}

QToolButton *TopBar::addToolButton(const QString &name, const QString &symbol, const QString &hint)
{
    auto *button = new QToolButton(toolbar_);
    button->setObjectName(name);
    button->setText(symbol);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    toolbarLayout_->addWidget(button);
    // The fixed-size layout grows with each button, so the toolbar is resized and re-centred each
    // time.
    placeToolbar();
    return button;
}

void TopBar::placeToolbar()
{
    toolbar_->adjustSize();
    const int middle = modeLabel_->y() + modeLabel_->sizeHint().height() / 2;
    // With the mode label at x 16, the toolbar starts at 16 + 250 + 20 = 286. For example, a label
    // hinted 30 high gives a middle of 8 + 15 = 23, and a 24-pixel toolbar then goes to y 11.
    toolbar_->move(modeLabel_->x() + kModeSlotWidth + 20, middle - toolbar_->height() / 2);
}

} // namespace tesmi
