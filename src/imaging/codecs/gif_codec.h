#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// Encodes the image as a single-frame GIF through giflib. A picture of at most 256 colours keeps
// them exactly; more are reduced to Qt's 256-colour palette with dithering. Empty for a null image
// or when the encoder fails.
std::vector<std::uint8_t> encodeGif(const QImage& image);
