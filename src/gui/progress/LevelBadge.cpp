#include "progress/LevelBadge.h"

#include "app/Style.h"
#include "progress/Badges.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tesmi {

namespace {

QLabel *picture(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(0, 0, LevelBadge::kSize, LevelBadge::kSize);
    ShowBuiltinPicture(*label, true);
    return label;
}

QStringList stepNames()
{
    QStringList names;
    for (int step = 1; step <= kLevelSteps; ++step)
        names << QStringLiteral("l%1").arg(step);
    return names;
}

} // namespace

LevelBadge::LevelBadge(QWidget *parent)
    : QWidget(parent), background_(picture(QStringLiteral("level_fon"), this)), steps_(*this, stepNames()),
      numberPanel_(new QWidget(this)), number_(new QLabel(numberPanel_))
{
    setObjectName(QStringLiteral("RzPanel7"));
    setFixedSize(kSize, kSize);
    steps_.setGeometry(QRect(0, 0, kSize, kSize));
    numberPanel_->setObjectName(QStringLiteral("RzPanel8"));
    numberPanel_->setGeometry(0, 0, kSize, kSize);
    number_->setObjectName(QStringLiteral("level_l"));
    SetTextLook(*number_, Qt::white);
    number_->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(numberPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(number_);
    numberPanel_->raise();
}

void LevelBadge::showLevel(const LevelView &level)
{
    number_->setText(level.text);
    // "max" is drawn smaller to fit the ring. The sizes are those of the mode
    // name and the summary figures, so the badge needs no font of its own.
    SetFontLook(*number_, level.max ? 12 : 21, true);
    steps_.show(QStringLiteral("l%1").arg(level.step));
    numberPanel_->raise(); // over a step picture made just now
    number_->setToolTip(level.hint);
    numberPanel_->setToolTip(level.hint);
}

} // namespace tesmi
