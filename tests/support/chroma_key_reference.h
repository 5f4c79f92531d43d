#pragma once

#include <cstdint>

#include "imaging/image_bytes.h"

// The chroma key written the plain way, byte by byte, with the blend in double precision: the
// yardstick the fast paths must match byte for byte (and the baseline they are measured against).
ImageBytes referenceKeyMask(const ImageBytes& subject, int columns, int rows,
                            std::uint32_t keyColour, int tolerance);
ImageBytes referenceBlend(const ImageBytes& background, const ImageBytes& foreground,
                          const ImageBytes& mask);
