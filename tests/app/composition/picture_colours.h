#pragma once

#include "imaging/colour.h"

// The colours the finished-picture tests paint with: the backdrop's key, the person, the scene.
namespace picture_colours {

inline const Colour kKey = colourFromRgb(20, 176, 42);
inline const Colour kRed = colourFromRgb(230, 20, 20);
inline const Colour kBlue = colourFromRgb(10, 30, 200);

} // namespace picture_colours
