#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// Encodes the image as a single-frame GIF through giflib. A picture of at most 256 colours keeps
// them exactly; more are reduced to a palette of 256 made for the picture (median cut), dithered
// so gradients show no bands (see indexedForGif). Empty for a null image or when the encoder fails.
std::vector<std::uint8_t> encodeGif(const QImage& image);
