#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// The encoder's default quality (libjpeg's own default).
inline constexpr int kDefaultJpegQuality = 75;

// Encodes the image as a baseline JPEG through libjpeg-turbo (alpha dropped), with its printing
// resolution in the header when `dotsPerInch` is above 0. Empty for a null image or when the
// encoder fails.
std::vector<std::uint8_t> encodeJpeg(const QImage& image, int quality = kDefaultJpegQuality,
                                     int dotsPerInch = 0);
