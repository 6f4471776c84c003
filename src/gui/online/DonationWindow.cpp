/*
 * Builds the borderless, modal donation dialog: a heading, two payment groups whose picture
 * buttons both emit pageClicked, a note, and a row with a digits-only field and the "Сделано!" and
 * "Нет, спасибо..." buttons, which emit doneClicked and declineClicked. The dialog acts on none of
 * these clicks itself. Before each showing, prepare empties and focuses the field and moves the
 * window to the owner's lower right corner. digits() reads the field afterwards. paintEvent draws
 * the outline that the missing window frame would otherwise give.
 */
#include "online/DonationWindow.h"

#include "app/Style.h"
#include "platform/CarsPack.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

const QString kHeading = QStringLiteral("Спасибо, что заглянули! ");
const QString kInvitation = QStringLiteral("Вы можете помочь проекту в развитии одним из двух способов. ");
const QString kNote = QStringLiteral("Если вы поддержали проект, то обязательно введите последние 4 цифры своего "
                                     "телефона либо кошелька (откуда был произведен платеж), и нажмите кнопку "
                                     "\"Сделано!\"");

// Word wrap lets the long invitation and note break over several lines inside the fixed window
// width, where a single line would be cut off.
QLabel *wrappedText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

DonationWindow::DonationWindow(const CarsPack &cars, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), digits_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TDonate"));
    setModal(true);
    // The size is fixed, so prepare can place the window by its known width and height.
    setFixedSize(kSize);
    SetBackground(*this, Qt::white);
    SetTextLook(*this, colours::kText, 12);

    auto *heading = new QLabel(kHeading, this);
    SetTextLook(*heading, colours::kHeading, 15, true);
    auto *payments = new QHBoxLayout;
    // The lambda takes `cars` and `payments` by reference; this is only valid because it runs
    // inside the constructor.
    const auto payment = [&](const QString &caption, const char *name, const QString &picture) {
        auto *group = new QGroupBox(caption, this);
        // On the white window the style's own frame all but vanishes.
        group->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid #c9d3de; border-radius: 4px; margin-top: 8px; padding-top: 4px; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; color: #1c3a5c; }"));
        auto *button = new QToolButton(group);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(cars.picture(picture));
        button->setIconSize(QSize(136, 36));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(QStringLiteral("Открыть страницу пожертвований"));
        // Both payment buttons emit the same signal, so a listener cannot tell which of the two
        // was pressed.
        connect(button, &QToolButton::clicked, this, &DonationWindow::pageClicked);
        auto *layout = new QVBoxLayout(group);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(button, 0, Qt::AlignCenter);
        payments->addWidget(group);
    };
    payment(QStringLiteral(" WebMoney "), "WebMoneyButton", QStringLiteral("donate_webmoney"));
    payment(QStringLiteral(" Яндекс.Деньги "), "YandexButton", QStringLiteral("donate_yandex"));

    digits_->setObjectName(QStringLiteral("Edit1"));
    // The pattern accepts an empty field and any number of digits, so the length is not limited
    // here. The validator is a child of the field and is deleted with it.
    digits_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), digits_));
    auto *done = new QPushButton(QStringLiteral("Сделано!"), this);
    done->setObjectName(QStringLiteral("SpeedButton1"));
    // As the default button, it is the one that Enter presses in the dialog.
    done->setDefault(true);
    auto *decline = new QPushButton(QStringLiteral("Нет, спасибо..."), this);
    decline->setObjectName(QStringLiteral("SpeedButton2"));
    connect(done, &QPushButton::clicked, this, &DonationWindow::doneClicked);
    connect(decline, &QPushButton::clicked, this, &DonationWindow::declineClicked);
    auto *answers = new QHBoxLayout;
    answers->addWidget(digits_, 1);
    answers->addWidget(done);
    answers->addWidget(decline);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(wrappedText(kInvitation, this));
    layout->addLayout(payments);
    layout->addWidget(wrappedText(kNote, this));
    // The stretch takes up any spare height, so the answers row stays at the bottom edge.
    layout->addStretch();
    layout->addLayout(answers);
}

QString DonationWindow::digits() const
{
    return digits_->text();
}

void DonationWindow::prepare(const QRect &frame)
{
    digits_->clear();
    digits_->setFocus();
    // Example: with a frame at left 100, width 800, top 50 and height 600, the window goes to x =
    // 100 + 800 − 330 − 10 = 560 and y = 50 + 600 − 277 − 30 = 343.
    move(frame.left() + frame.width() - width() - 10, frame.top() + frame.height() - height() - 30);
}

// Without a frame of its own, a line keeps the window apart from what lies beneath.
void DonationWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(colours::kFrame);
    // A rectangle drawn with a 1-pixel pen covers its right and bottom edges, so shrinking it by
    // one pixel keeps the whole outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tesmi
