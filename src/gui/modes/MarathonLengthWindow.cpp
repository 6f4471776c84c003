/*
 * A modal choice of a marathon race's length among six radio buttons, from 5 to 30 minutes. Each
 * button's id in the group is its number of minutes, so neither check nor minutes needs to convert
 * anything: check selects a button by id, and minutes reads back the id of the checked one.
 */
#include "modes/MarathonLengthWindow.h"

#include "app/Style.h"
#include "modes/EditorWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

constexpr int kPresetMinutes = 20;

} // namespace

MarathonLengthWindow::MarathonLengthWindow(QWidget *parent) : QDialog(parent), choices_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Продолжительность заезда"));
    setModal(true);
    SetBackground(*this, colours::kPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 12);
    // Ids equal the minutes and names count the buttons: 15 minutes, for example, gets id 15 and
    // the name RadioButton3.
    for (int minutes = 5; minutes <= 30; minutes += 5) {
        auto *choice = new QRadioButton(QStringLiteral("%1 минут").arg(minutes), this);
        choice->setObjectName(QStringLiteral("RadioButton%1").arg(minutes / 5));
        choices_->addButton(choice, minutes);
        layout->addWidget(choice);
    }
    // 20 is one of the ids made in the loop, so button() finds a button here.
    choices_->button(kPresetMinutes)->setChecked(true);
    auto *save = NamedButton("BitBtn1", QStringLiteral("Сохранить"), this);
    auto *cancel = NamedButton("BitBtn2", QStringLiteral("Отмена"), this);
    connect(save, &QPushButton::clicked, this, &MarathonLengthWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &MarathonLengthWindow::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Fixed at the size the layout asks for once every widget is in place.
    setFixedSize(sizeHint());
}

void MarathonLengthWindow::check(std::optional<int> minutes)
{
    // The value must be one of the ids 5 to 30 in steps of 5, since those are the only buttons
    // button() can find.
    if (minutes)
        choices_->button(*minutes)->setChecked(true);
}

int MarathonLengthWindow::minutes() const
{
    // The preset check and the group's exclusive checking keep one button checked, so this is
    // always one of the six minute values.
    return choices_->checkedId();
}

} // namespace tesmi
