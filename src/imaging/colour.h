#pragma once

#include <cstdint>

#include <QColor>
#include <QRgb>

// A colour as the program stores it: red + green * 256 + blue * 65536 (red in the low byte).
using Colour = std::uint32_t;

constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFFu); }
constexpr int greenOf(Colour c) { return static_cast<int>((c & 0xFF00u) / 256u); }
constexpr int blueOf(Colour c) { return static_cast<int>((c & 0xFF0000u) / 65536u); }

constexpr Colour colourFromRgb(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The default face colour of windows and controls.
constexpr Colour kFaceColour = colourFromRgb(240, 240, 240);
constexpr Colour kBlack = 0;
constexpr Colour kWhite = colourFromRgb(255, 255, 255);

inline QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
inline Colour colourFromQRgb(QRgb rgb) { return colourFromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
inline Colour colourFromQColor(const QColor& c) { return colourFromRgb(c.red(), c.green(), c.blue()); }
