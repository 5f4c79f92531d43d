#pragma once

#include <cmath>

#include <QSize>
#include <QSizeF>

// Printed pictures are made at 300 dots per inch; sizes on paper are given in millimetres.
inline constexpr int kPrintDpi = 300;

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
