#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>

#include "imaging/refined_matte_kernels.h"

// A colour as three float channels: red, green, blue, 0 to 255.
using Rgb = std::array<float, 3>;

inline Rgb rgbOf(QRgb pixel) {
    return {static_cast<float>(qRed(pixel)), static_cast<float>(qGreen(pixel)),
            static_cast<float>(qBlue(pixel))};
}

inline float lumaOf(const Rgb& c) {
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

// A colour that changes slowly across a picture (the light on a backdrop, the colours of a
// subject), measured from chosen pixels: the mean of the chosen pixels in each 16 x 16 block,
// blocks without enough of them filled in from their neighbours ring by ring, and read at every
// pixel between block centres.
class ColourField {
public:
    static constexpr int kBlock = 16;

    // `chosen` marks the pixels to measure (one byte a pixel, rows top down). With
    // `brightestOnly` a block's mean takes only the chosen pixels near its brightest. With none
    // chosen anywhere the field is `fallback` everywhere and empty() is true.
    ColourField(matte_kernels::ColourPlanes picture, int width, int height,
                const std::uint8_t* chosen, const Rgb& fallback, bool brightestOnly);

    bool empty() const { return empty_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const Rgb& block(int bx, int by) const { return blocks_[index(bx, by)]; }

    // The field at every pixel, one plane a channel.
    void expand(float* red, float* green, float* blue) const;

    // Bilinear between the centres of a grid of block values (`columns` x `rows`, rows top
    // down) at every pixel of a `width` x `height` plane.
    static void expandGrid(const float* grid, int columns, int rows, int width, int height,
                           float* out);

private:
    void average(matte_kernels::ColourPlanes picture, const std::uint8_t* chosen,
                 bool brightestOnly);
    void fillGaps(const Rgb& fallback);
    bool fillFromNeighbours(int bx, int by, Rgb& filled) const;
    std::size_t index(int bx, int by) const { return static_cast<std::size_t>(by) * columns_ + bx; }

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    bool empty_ = true;
    std::vector<Rgb> blocks_;
};
