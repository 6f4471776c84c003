/*
 * Builds the garage panel: a header with the owned car, the colour box, the leave button and the
 * price line, and below it one card per car, made on the first open. Every widget is placed by
 * absolute geometry inside content_, which the scroll area holds. fitContentWidth widens the
 * header to the viewport on each resize. OpenGarage fills the cards for the current colour. Each
 * buy button is a clickable label whose picture and "usable" property follow the points. The wheel
 * handler replaces the scroll area's own scrolling.
 */
#include "progress/GarageView.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "platform/CarsPack.h"
#include "progress/Garage.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace tesmi {

namespace {

// The four columns of cards with a margin either side; a wider view spreads
// the header over its width.
constexpr int kContentWidth = 3 * 180 + 165 + 2 * 9;
constexpr int kNotch = 40;

QLabel *headerLabel(const QString &name, const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // The size is in pixels, so the header keeps the same size whatever the screen's DPI.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// content_ starts with no parent and passes to the scroll area at setWidget. price_ and warning_
// stay null until buildHeader makes them.
GarageView::GarageView(const CarsPack &cars, QWidget *parent)
    : QScrollArea(parent), cars_(cars), content_(new QWidget), ownedCar_(new QLabel(content_)),
      colours_(new QComboBox(content_)), leave_(new QPushButton(QStringLiteral("Выйти из гаража"), content_)),
      bevel_(new QFrame(content_)), price_(nullptr), warning_(nullptr)
{
    setObjectName(QStringLiteral("Panel8"));
    setFrameShape(QFrame::NoFrame);
    DecoratePanel(*this);
    setViewportMargins(2, 2, 2, 2); // inside the frame's rounded corners
    SetBackground(*viewport(), colours::kPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_->setObjectName(QStringLiteral("garageContent"));
    SetBackground(*content_, colours::kPanel);
    // The header is built and sized before setWidget hands content_ to the scroll area.
    buildHeader();
    setWidget(content_);
    // The panel stays hidden until OpenGarage shows it.
    hide();
}

void GarageView::buildHeader()
{
    auto *yourCar = headerLabel(QStringLiteral("Label40"), QStringLiteral("Ваш\nавтомобиль"), 16, true, content_);
    yourCar->setGeometry(9, 12, 110, 44);
    ownedCar_->setObjectName(QStringLiteral("mycar"));
    ownedCar_->setGeometry(124, 9, 100, 50);
    auto *colourCaption =
        headerLabel(QStringLiteral("Label41"), QStringLiteral("Цвет\nавтомобиля"), 16, true, content_);
    colourCaption->setGeometry(260, 12, 110, 44);
    // A choice among the six colours only: typed text has no picture.
    colours_->setObjectName(QStringLiteral("ComboBox3"));
    colours_->setEditable(false);
    colours_->addItems(ColourNames());
    colours_->setGeometry(374, 22, 130, 26);
    // activated fires only on the user's choice, not on setCurrentIndex, so setColour never sends
    // colourChosen back.
    connect(colours_, &QComboBox::activated, this, &GarageView::colourChosen);
    leave_->setObjectName(QStringLiteral("SpeedButton8"));
    connect(leave_, &QPushButton::clicked, this, &GarageView::leaveClicked);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameShape(QFrame::HLine);
    bevel_->setFrameShadow(QFrame::Sunken);
    price_ = headerLabel(QStringLiteral("Label42"), kCarPriceCaption, 24, true, content_);
    price_->setAlignment(Qt::AlignCenter);
    warning_ = headerLabel(QStringLiteral("Label43"),
                           QStringLiteral("Уменьшение количества очков уменьшает ваш уровень"), 16, false, content_);
    warning_->setAlignment(Qt::AlignCenter);
    // 141 pixels is the header alone. BuildGarageCards later makes content_ taller to hold the
    // cards.
    content_->resize(kContentWidth, 141);
    fitContentWidth();
}

// The header spans the view, the leave button at its right end: nothing is cut
// when the view is narrower than the four columns with their margins.
void GarageView::fitContentWidth()
{
    // kContentWidth is 3·180 + 165 + 18 = 723. A 600-pixel viewport still gives 723, with the
    // leave button at x 563 and a bevel 705 wide, 9 pixels in from each side.
    const int width = std::max(viewport()->width(), kContentWidth);
    content_->resize(width, content_->height());
    leave_->setGeometry(width - 160, 20, 150, 30);
    bevel_->setGeometry(9, 66, width - 18, 4);
    price_->setGeometry(0, 74, width, 32);
    warning_->setGeometry(0, 106, width, 24);
}

void GarageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // This runs after the base class, so viewport() already has its new width.
    fitContentWidth();
}

void GarageView::BuildGarageCards()
{
    // The cards are made only once. Later opens only refill them.
    if (cardsBuilt())
        return;
    // Cards are numbered from 1, and card n lives at cards_[n - 1].
    for (int n = 1; n <= kCarCount; ++n) {
        auto *card = new QFrame(content_);
        card->setObjectName(QStringLiteral("carp%1").arg(n));
        card->setGeometry(QRect(CardPosition(n), QSize(165, 97)));
        auto *name = headerLabel(QStringLiteral("carname%1").arg(n), QString(), 11, true, card);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setGeometry(0, 0, 165, 13);
        auto *picture = new QLabel(card);
        picture->setObjectName(QStringLiteral("car%1").arg(n));
        picture->setGeometry(31, 15, 100, 50);
        auto *buy = new ClickableLabel(QString(), card);
        buy->setObjectName(QStringLiteral("take%1").arg(n));
        buy->setGeometry(37, 70, 90, 28);
        buy->setScaledContents(true);
        // n is captured by value, so each button sends its own 1-based card number.
        connect(buy, &ClickableLabel::clicked, this, [this, n] { emit buyClicked(n); });
        card->show();
        cards_.append({name, picture, buy});
    }
    const QPoint last = CardPosition(kCarCount);
    // content_ grows to the bottom of the last card plus 20 pixels. A last card at y 900 gives a
    // height of 1017.
    content_->resize(content_->width(), last.y() + 97 + 20);
}

void GarageView::OpenGarage(qint64 points, const QString &carId, const QString &ownedPicture)
{
    BuildGarageCards();
    price_->setText(kCarPriceCaption);
    // The colour comes from the combo box, and each picture name is the car's name followed by the
    // colour's suffix.
    const QString suffix = ColourSuffix(colour());
    for (int n = 1; n <= kCarCount; ++n) {
        const Card &card = cards_[n - 1];
        // A picture missing from the pack leaves its card without one.
        card.picture->setPixmap(cars_.picture(CarNames()[n - 1] + suffix));
        card.name->setText(CarDisplayName(CarNames()[n - 1]));
        // Every card first gets a button state from the points alone. showOwnedCar then locks the
        // owned car's card.
        setBuyButton(n, points >= kCarPrice);
    }
    showOwnedCar(carId, ownedPicture);
    show();
}

void GarageView::showOwnedCar(const QString &carId, const QString &picture)
{
    ownedCar_->setPixmap(cars_.picture(picture));
    // indexOf gives -1 for an id not in the list, such as an empty one. That turns into 0 here,
    // and no card is locked.
    const int owned = int(CarNames().indexOf(carId)) + 1;
    // setBuyButton indexes cards_, so it is skipped while the cards do not exist yet.
    if (owned > 0 && cardsBuilt())
        setBuyButton(owned, false);
}

void GarageView::setUsableButtons(const QList<bool> &usable)
{
    // A shorter list leaves the remaining cards unchanged, and entries past kCarCount are ignored.
    for (int n = 1; n <= std::min<int>(kCarCount, int(usable.size())); ++n)
        setBuyButton(n, usable[n - 1]);
}

void GarageView::setBuyButton(int card, bool usable)
{
    // card is 1-based, like the numbers buyClicked sends.
    ClickableLabel *buy = cards_[card - 1].buy;
    buy->setPixmap(cars_.picture(BuyButtonPicture(usable)));
    buy->setProperty("usable", usable);
}

void GarageView::setColour(int colour)
{
    // This is clamped like the controller's colour, and it emits nothing.
    colours_->setCurrentIndex(std::clamp(colour, 0, int(ColourNames().size()) - 1));
}

int GarageView::colour() const
{
    return colours_->currentIndex();
}

void GarageView::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

void GarageView::scrollByNotches(int notches)
{
    // QScrollBar keeps the value within its range.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * kNotch);
}

void GarageView::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units of angleDelta. A turn down of -240 gives -2 notches, so the value
    // rises by 80. Deltas under 120, as small touchpad steps give, divide to 0 and do not scroll.
    // Accepting the event keeps it from reaching the parent widgets.
    scrollByNotches(event->angleDelta().y() / 120);
    event->accept();
}

} // namespace tesmi
