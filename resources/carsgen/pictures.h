// The two picture sets the build packs: the picture pack that lies beside the
// program and the program's own compiled-in pictures; and the program's icon.
#pragma once

#include "picture_set.h"

#include <QRectF>

class QPainter;

namespace carsgen {

PictureSet packPictures();
PictureSet builtinPictures();

// The holiday vehicles shown instead of the owned car.
PictureSet holidayPictures();

// The mail's envelopes and the donation window's payment buttons.
PictureSet mailPictures();

// The program's emblem, a keyboard key carrying a racing car, shared by the logo and the icons.
void drawEmblem(QPainter& painter, const QRectF& key);

// The emblem as a square icon of `size` pixels, simplified where the size asks for it.
QImage appIcon(int size);

} // namespace carsgen
