#pragma once

#include <cmath>

#include <QSize>
#include <QSizeF>

// Printed pictures are made at 300 dots per inch; sizes on paper are given in millimetres.
inline constexpr int kPrintDpi = 300;
// The JPEG quality sheets are saved and shared at.
inline constexpr int kSheetJpegQuality = 92;

inline int pixelsForMillimetres(double millimetres) {
    return static_cast<int>(std::lround(millimetres / 25.4 * kPrintDpi));
}

inline QSize pixelsForMillimetres(QSizeF millimetres) {
    return {pixelsForMillimetres(millimetres.width()), pixelsForMillimetres(millimetres.height())};
}

// Dots per metre for QImage's resolution fields.
inline int printDotsPerMetre() {
    return static_cast<int>(std::lround(kPrintDpi / 0.0254));
}

// The photo papers the booth prints on, defined once for every sheet: 5-inch paper is 5 x 3.5
// inches, 6-inch paper 6 x 4 inches.
enum class PhotoPaper { FiveInch, SixInch };

inline constexpr double kMillimetresPerInch = 25.4;

// The paper lying across (landscape) or upright, in millimetres and in pixels at 300 dpi.
inline QSizeF paperMillimetres(PhotoPaper paper, bool across) {
    const QSizeF inches = paper == PhotoPaper::FiveInch ? QSizeF(5, 3.5) : QSizeF(6, 4);
    const QSizeF laid = across ? inches : inches.transposed();
    return laid * kMillimetresPerInch;
}

inline QSize paperPixels(PhotoPaper paper, bool across) {
    return pixelsForMillimetres(paperMillimetres(paper, across));
}
