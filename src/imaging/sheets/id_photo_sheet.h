#pragma once

#include <vector>

#include <QImage>
#include <QLine>
#include <QRect>
#include <QSizeF>

#include "imaging/sheets/print_sizes.h"

// The papers ID photos are printed on, laid out across (landscape): on 5-inch paper eight
// one-inch photos, on 6-inch paper eight one-inch photos and a strip of two two-inch photos.
using IdPaper = PhotoPaper;

// Where each photo goes on the paper, in pixels at 300 dpi, and the thin lines to cut along.
struct IdSheetLayout {
    QSizeF paperMillimetres; // as printed: width x height, landscape
    QSize sheet;             // the paper in pixels
    std::vector<QRect> oneInch;
    std::vector<QRect> twoInch;
    std::vector<QLine> guides; // every one inside the paper, in the gaps between photos
};

IdSheetLayout idSheetLayout(IdPaper paper);

// The sheet: white paper, `oneInch` (a one-inch photo) and `twoInch` (the same photo as a
// two-inch one, scaled to fit when it is another size) at their places, light grey cut guides.
// Marked 300 dpi.
QImage idPhotoSheet(IdPaper paper, const QImage& oneInch, const QImage& twoInch);
