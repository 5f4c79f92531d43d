#pragma once

#include <array>
#include <cstddef>
#include <vector>

// A colour as three float channels: red, green, blue, 0 to 255.
using Rgb = std::array<float, 3>;

// A colour that changes slowly across a picture (the light on a backdrop, the colours of a
// subject), known from the means of chosen pixels in square blocks: blocks with too few of them
// are filled from their neighbours ring by ring, and the field is read between block centres.
class ColourField {
public:
    // A field over a `width` x `height` picture in blocks `block` pixels square.
    ColourField(int width, int height, int block);

    int block() const { return block_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Adds one chosen pixel to the block of picture column `bx` (in blocks) and row `by`.
    void add(int bx, int by, float red, float green, float blue) {
        Sum& s = sums_[index(bx, by)];
        s[0] += red;
        s[1] += green;
        s[2] += blue;
        s[3] += 1;
    }

    // Drops what was added to a block.
    void forget(int bx, int by) { sums_[index(bx, by)] = Sum{}; }

    // Ends the measuring: blocks with at least `least` chosen pixels keep their mean, the others
    // are filled from their neighbours. Returns false (the field then `fallback` everywhere) when
    // no block had enough.
    bool finish(float least, const Rgb& fallback);

    const Rgb& at(int bx, int by) const { return values_[index(bx, by)]; }
    Rgb& at(int bx, int by) { return values_[index(bx, by)]; }

    // The field along picture row `y`, bilinear between block centres, one array a channel.
    void row(int y, float* red, float* green, float* blue) const;

private:
    using Sum = std::array<float, 4>;
    std::size_t index(int bx, int by) const { return static_cast<std::size_t>(by) * columns_ + bx; }
    bool fillFromNeighbours(int bx, int by, const std::vector<char>& known, Rgb& filled) const;
    void expandRow(const float* mixed, float* out) const;

    int width_;
    int height_;
    int block_;
    int columns_;
    int rows_;
    std::vector<Sum> sums_;
    std::vector<Rgb> values_;
};
