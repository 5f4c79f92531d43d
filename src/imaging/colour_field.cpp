/*
 * Turns colour sums gathered in blocks into a smooth field that is read one picture row at a time.
 * The order is add and forget, then finish, then row, since finish makes the block values that row
 * reads. A row is first blended between two rows of blocks and then stretched across the picture's
 * width.
 */
#include "imaging/colour_field.h"

#include <algorithm>

// Partial blocks at the right and bottom count as whole ones: 100 pixels in blocks of 16 give (100
// + 15) / 16 = 7 columns.
ColourField::ColourField(int width, int height, int block)
    : width_(width), height_(height), block_(block), columns_((width + block - 1) / block),
      rows_((height + block - 1) / block), sums_(static_cast<std::size_t>(columns_) * rows_, Sum{}),
      values_(sums_.size()) {}

bool ColourField::finish(float least, const Rgb& fallback) {
    std::vector<char> known(sums_.size(), 0);
    for (std::size_t i = 0; i < sums_.size(); ++i)
        if (sums_[i][3] >= least) {
            const float count = sums_[i][3];
            values_[i] = {sums_[i][0] / count, sums_[i][1] / count, sums_[i][2] / count};
            known[i] = 1;
        }
    // With no known block there is nothing to spread, and the loop below would never end.
    if (std::none_of(known.begin(), known.end(), [](char k) { return k != 0; })) {
        std::fill(values_.begin(), values_.end(), fallback);
        return false;
    }
    bool gaps = true;
    while (gaps) {
        gaps = false;
        std::vector<char> next = known;
        for (int by = 0; by < rows_; ++by)
            for (int bx = 0; bx < columns_; ++bx) {
                if (known[index(bx, by)])
                    continue;
                if (fillFromNeighbours(bx, by, known, values_[index(bx, by)]))
                    next[index(bx, by)] = 1;
                else
                    gaps = true;
            }
        known = std::move(next);
    }
    return true;
}

// The mean of the known blocks among the eight around; blocks filled in this ring are not read
// until the next one, so the fill spreads evenly.
bool ColourField::fillFromNeighbours(int bx, int by, const std::vector<char>& known,
                                     Rgb& filled) const {
    Rgb sum{};
    int count = 0;
    for (int ny = std::max(0, by - 1); ny <= std::min(rows_ - 1, by + 1); ++ny)
        for (int nx = std::max(0, bx - 1); nx <= std::min(columns_ - 1, bx + 1); ++nx) {
            if (!known[index(nx, ny)])
                continue;
            for (int i = 0; i < 3; ++i)
                sum[i] += at(nx, ny)[i];
            ++count;
        }
    if (count == 0)
        return false;
    filled = {sum[0] / count, sum[1] / count, sum[2] / count};
    return true;
}

void ColourField::row(int y, float* red, float* green, float* blue) const {
    // Measured in blocks from the first centre: with blocks of 16, row 24 gives 24.5 / 16 - 0.5 =
    // 1.03, about 97% of block row 1 and 3% of row 2. The clamp keeps the field flat beyond the
    // outer centres.
    const float fy = std::clamp((y + 0.5f) / block_ - 0.5f, 0.0f, rows_ - 1.0f);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, rows_ - 1);
    const float wy = fy - y0;
    std::vector<float> mixed(columns_);
    float* out[3] = {red, green, blue};
    for (int channel = 0; channel < 3; ++channel) {
        for (int bx = 0; bx < columns_; ++bx) {
            const float top = at(bx, y0)[channel];
            mixed[bx] = top + (at(bx, y1)[channel] - top) * wy;
        }
        expandRow(mixed.data(), out[channel]);
    }
}

// Flat before the first centre and after the last, a straight line between two centres.
void ColourField::expandRow(const float* mixed, float* out) const {
    const int half = block_ / 2;
    std::fill(out, out + std::min(width_, half), mixed[0]);
    const float over = 1.0f / block_;
    for (int bx = 0; bx + 1 < columns_; ++bx) {
        const int start = bx * block_ + half;
        // The last run stops at the picture's edge: 20 pixels in blocks of 16 give one run from 8,
        // cut from 16 to 12. The last centre, 24, is then outside and the final fill is skipped.
        const int length = std::min(block_, width_ - start);
        const float from = mixed[bx];
        const float step = (mixed[bx + 1] - from) * over;
        float* run = out + start;
        for (int x = 0; x < length; ++x)
            run[x] = from + step * (x + 0.5f);
    }
    const int lastCentre = (columns_ - 1) * block_ + half;
    if (lastCentre < width_)
        std::fill(out + lastCentre, out + width_, mixed[columns_ - 1]);
}
