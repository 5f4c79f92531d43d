#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "imaging/colour.h"
#include "imaging/refined_matte.h"

// ID photos: a 25:35 frame cut from the subject photo, the subject laid on a plain backdrop.

// A one-inch photo: 25 x 35 mm; a two-inch photo: 35 x 49 mm (the same shape).
inline constexpr QSize kOneInchPhoto{295, 413};
inline constexpr QSize kTwoInchPhoto{413, 579};

// The frame made to fit the photo: the 25:35 shape kept (height rounded from the width), at least
// 25 x 35 pixels, moved inside it; an empty rectangle for a photo smaller than that.
QRect clampIdCrop(QRect crop, QSize photo);

// Whether the photo holds the smallest frame (25 x 35 pixels): an ID photo can be made of it.
bool idFrameFits(QSize photo);

// The size of the small copy the subject is looked for in: 320 wide with the photo's shape, or
// 640 tall when that would be taller, at least one pixel each way. Decided before any copy is
// made, so a photo of any shape costs at most 320 x 640 pixels here.
QSize idSearchSize(QSize photo);

// A frame to start from: above the top of the subject (found by the refined matte on a small
// copy) with a margin, wide enough for the head and shoulders, centred on the head. The whole
// height of the photo, centred, when no subject stands out from the backdrop. Empty when no frame
// fits the photo. With `matte` given the subject is found by keySubject with those options instead.
QRect defaultIdCrop(const QImage& photo, Colour keyColour, const MatteOptions* matte = nullptr);

// The frame cut from the photo at `size`, the subject cut out by the refined matte and laid on
// the backdrop colour. Opaque, Format_RGB32, marked 300 dpi. With `matte` given the subject is
// cut out by keySubject with those options instead.
QImage idPhoto(const QImage& photo, QRect crop, Colour keyColour, const QColor& backdrop,
               QSize size, const MatteOptions* matte = nullptr);
