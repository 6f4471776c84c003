/*
 * A line edit with two small arrow buttons stacked beside it. The arrows and the Up and Down keys
 * all go through stepBy, which moves the number one step within the range; until then, typed text
 * is left exactly as typed.
 */
#include "modes/NumberBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

QToolButton *arrow(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    // Auto-repeat keeps stepping while an arrow is held down.
    button->setAutoRepeat(true);
    // The arrows take no focus, so clicking one leaves the keyboard in the number field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 12);
    return button;
}

} // namespace

NumberBox::NumberBox(int minimum, int maximum, int step, QWidget *parent)
    : QWidget(parent), edit_(new QLineEdit(this)), minimum_(minimum), maximum_(maximum), step_(step)
{
    edit_->setObjectName(QStringLiteral("Edit2"));
    edit_->setFixedWidth(60);
    // eventFilter takes the edit's Up and Down keys before the edit sees them.
    edit_->installEventFilter(this);
    auto *spinner = new QWidget(this);
    spinner->setObjectName(QStringLiteral("UpDown1"));
    auto *up = arrow(Qt::UpArrow, spinner);
    auto *down = arrow(Qt::DownArrow, spinner);
    auto *arrows = new QVBoxLayout(spinner);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(spinner);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString NumberBox::text() const
{
    return edit_->text();
}

void NumberBox::setNumber(const QString &number)
{
    edit_->setText(number);
}

void NumberBox::setDigitsOnly()
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The validator belongs to the edit. The pattern also lets the box be empty.
    edit_->setValidator(new QRegularExpressionValidator(digits, edit_));
}

// From what the box holds, within the range; a box that holds no number steps
// from the nearest end.
void NumberBox::stepBy(int steps)
{
    bool ok = false;
    const int current = edit_->text().toInt(&ok);
    // Text that is not a number starts one step beyond the nearest end, so the first step lands on
    // that end: with range 1 to 1000 and step 50, Up from an empty box gives 1 - 50 + 50 = 1, and
    // Down gives 1000.
    const int start = ok ? current : (steps > 0 ? minimum_ - step_ : maximum_ + step_);
    // A number outside the range is brought back into it: with maximum 1000, Up from 5000 gives
    // 1000. std::clamp requires minimum_ to be no greater than maximum_.
    edit_->setText(QString::number(std::clamp(start + steps * step_, minimum_, maximum_)));
}

bool NumberBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is used up here, so the edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tesmi
