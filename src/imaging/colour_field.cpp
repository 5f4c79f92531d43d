#include "imaging/colour_field.h"

#include <algorithm>

namespace {

constexpr Rgb kUnknown{-1, -1, -1};

bool known(const Rgb& c) {
    return c[0] >= 0;
}

// Running sums of one block's chosen pixels.
struct BlockSum {
    float red = 0;
    float green = 0;
    float blue = 0;
    float count = 0;
};

} // namespace

ColourField::ColourField(matte_kernels::ColourPlanes picture, int width, int height,
                         const std::uint8_t* chosen, const Rgb& fallback, bool brightestOnly)
    : width_(width), height_(height) {
    columns_ = (width + kBlock - 1) / kBlock;
    rows_ = (height + kBlock - 1) / kBlock;
    blocks_.assign(static_cast<std::size_t>(columns_) * rows_, kUnknown);
    average(picture, chosen, brightestOnly);
    fillGaps(fallback);
}

// A faint dark strand over a backdrop looks much like a shadow on it: taking only the brightest
// chosen pixels keeps it from darkening the light measured behind it. A slow field needs no
// more than every other pixel of every other row; each such row is weighed once without
// branches and then summed a block at a time, so the loops vectorise.
void ColourField::average(matte_kernels::ColourPlanes picture, const std::uint8_t* chosen,
                          bool brightestOnly) {
    const int samples = (width_ + 1) / 2;
    std::vector<float> red(samples), green(samples), blue(samples), luma(samples), take(samples);
    std::vector<float> brightest(blocks_.size(), -1000.0f);
    std::vector<BlockSum> sums(blocks_.size());
    const auto sample = [&](int y) {
        const std::size_t row = static_cast<std::size_t>(y) * width_;
        for (int s = 0; s < samples; ++s) {
            const std::size_t i = row + 2 * s;
            red[s] = picture.red[i];
            green[s] = picture.green[i];
            blue[s] = picture.blue[i];
            luma[s] = 0.299f * red[s] + 0.587f * green[s] + 0.114f * blue[s];
            take[s] = chosen[i] ? 1.0f : 0.0f;
        }
    };
    constexpr int kSpan = kBlock / 2; // samples a block wide
    for (int y = 0; y < height_; y += 2) {
        sample(y);
        const std::size_t blockRow = index(0, y / kBlock);
        if (brightestOnly)
            for (int bx = 0; bx < columns_; ++bx) {
                float top = brightest[blockRow + bx];
                for (int s = bx * kSpan; s < std::min(samples, (bx + 1) * kSpan); ++s)
                    top = std::max(top, take[s] > 0 ? luma[s] : -1000.0f);
                brightest[blockRow + bx] = top;
            }
    }
    for (int y = 0; y < height_; y += 2) {
        sample(y);
        const std::size_t blockRow = index(0, y / kBlock);
        for (int bx = 0; bx < columns_; ++bx) {
            const float least = brightestOnly ? brightest[blockRow + bx] - 12.0f : -1000.0f;
            BlockSum row;
            for (int s = bx * kSpan; s < std::min(samples, (bx + 1) * kSpan); ++s) {
                const float weight = luma[s] >= least ? take[s] : 0.0f;
                row.red += weight * red[s];
                row.green += weight * green[s];
                row.blue += weight * blue[s];
                row.count += weight;
            }
            BlockSum& sum = sums[blockRow + bx];
            sum.red += row.red;
            sum.green += row.green;
            sum.blue += row.blue;
            sum.count += row.count;
        }
    }
    // A block counts when a sixteenth of its samples were chosen: a few strays say little.
    for (std::size_t at = 0; at < blocks_.size(); ++at)
        if (sums[at].count >= kSpan * kSpan / 16)
            blocks_[at] = {sums[at].red / sums[at].count, sums[at].green / sums[at].count,
                           sums[at].blue / sums[at].count};
}

void ColourField::fillGaps(const Rgb& fallback) {
    empty_ = std::none_of(blocks_.begin(), blocks_.end(), known);
    if (empty_) {
        std::fill(blocks_.begin(), blocks_.end(), fallback);
        return;
    }
    bool gaps = true;
    while (gaps) {
        gaps = false;
        std::vector<Rgb> next = blocks_;
        for (int by = 0; by < rows_; ++by)
            for (int bx = 0; bx < columns_; ++bx)
                if (!known(block(bx, by)) && !fillFromNeighbours(bx, by, next[index(bx, by)]))
                    gaps = true;
        blocks_ = std::move(next);
    }
}

bool ColourField::fillFromNeighbours(int bx, int by, Rgb& filled) const {
    Rgb sum{};
    int count = 0;
    for (int ny = std::max(0, by - 1); ny <= std::min(rows_ - 1, by + 1); ++ny)
        for (int nx = std::max(0, bx - 1); nx <= std::min(columns_ - 1, bx + 1); ++nx) {
            if (!known(block(nx, ny)))
                continue;
            for (int i = 0; i < 3; ++i)
                sum[i] += block(nx, ny)[i];
            ++count;
        }
    if (count == 0)
        return false;
    filled = {sum[0] / count, sum[1] / count, sum[2] / count};
    return true;
}

void ColourField::expand(float* red, float* green, float* blue) const {
    std::vector<float> grid(blocks_.size());
    float* planes[3] = {red, green, blue};
    for (int channel = 0; channel < 3; ++channel) {
        for (std::size_t at = 0; at < blocks_.size(); ++at)
            grid[at] = blocks_[at][channel];
        expandGrid(grid.data(), columns_, rows_, width_, height_, planes[channel]);
    }
}

// A row at a time: the two block rows mixed once per row, then each run of pixels between two
// block centres as a straight line from one to the other.
void ColourField::expandGrid(const float* grid, int columns, int rows, int width, int height,
                             float* out) {
    std::vector<float> weight(kBlock);
    for (int x = 0; x < kBlock; ++x)
        weight[x] = (x + 0.5f) / kBlock;
    std::vector<float> mixed(columns);
    for (int y = 0; y < height; ++y) {
        const float fy = std::clamp((y + 0.5f) / kBlock - 0.5f, 0.0f, rows - 1.0f);
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, rows - 1);
        const float wy = fy - y0;
        const float* top = grid + static_cast<std::size_t>(y0) * columns;
        const float* bottom = grid + static_cast<std::size_t>(y1) * columns;
        for (int bx = 0; bx < columns; ++bx)
            mixed[bx] = top[bx] + (bottom[bx] - top[bx]) * wy;
        float* row = out + static_cast<std::size_t>(y) * width;
        // Before the first centre and after the last the field is flat.
        const int half = kBlock / 2;
        std::fill(row, row + std::min(width, half), mixed[0]);
        for (int bx = 0; bx + 1 < columns; ++bx) {
            const int start = bx * kBlock + half;
            const int length = std::min(kBlock, width - start);
            const float from = mixed[bx];
            const float step = mixed[bx + 1] - from;
            float* run = row + start;
            for (int x = 0; x < length; ++x)
                run[x] = from + step * weight[x];
        }
        const int lastCentre = (columns - 1) * kBlock + half;
        if (lastCentre < width)
            std::fill(row + lastCentre, row + width, mixed[columns - 1]);
    }
}
