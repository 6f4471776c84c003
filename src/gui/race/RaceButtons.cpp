#include "race/RaceButtons.h"

#include "app/Style.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tesmi {

RaceButtons::RaceButtons(QWidget *parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)),
      errorWork_(new QPushButton(QStringLiteral("Работа над ошибками"), this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    errorWork_->setObjectName(QStringLiteral("SpeedButton6"));
    add(errorWork_);
    // The row stays while every button is hidden: the result keeps its place.
    layout_->addStrut(errorWork_->minimumHeight());
}

void RaceButtons::add(QPushButton *button)
{
    StyleRaceButton(*button);
    button->hide();
    layout_->addWidget(button);
}

} // namespace tesmi
