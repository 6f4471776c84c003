/*
 * Shows at most one of six medal pictures in a 10-pixel square. A PictureStack holds the pictures
 * at one place.
 */
#include "progress/MedalPicture.h"

#include "progress/Badges.h"

#include <QLabel>

namespace tesmi {

MedalPicture::MedalPicture(QWidget *parent)
    : QWidget(parent), medals_(*this, {QStringLiteral("i300"), QStringLiteral("i1000"), QStringLiteral("i2000"),
                                       QStringLiteral("i5000"), QStringLiteral("i10000"), QStringLiteral("i20000")})
{
    setFixedSize(kSize, kSize);
    medals_.setGeometry(QRect(0, 0, kSize, kSize));
}

void MedalPicture::showMedal(const MedalView &medal)
{
    // Only when the stack returns a label does it get the medal's hint as its tooltip.
    if (QLabel *picture = medals_.show(medal.picture))
        picture->setToolTip(medal.hint);
}

} // namespace tesmi
