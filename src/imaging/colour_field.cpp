#include "imaging/colour_field.h"

#include <algorithm>

namespace {

constexpr Rgb kUnknown{-1, -1, -1};

bool known(const Rgb& c) {
    return c[0] >= 0;
}

} // namespace

ColourField::ColourField(const QImage& rgb, const std::vector<std::uint8_t>& chosen,
                         const Rgb& fallback, bool brightestOnly) {
    columns_ = (rgb.width() + kBlock - 1) / kBlock;
    rows_ = (rgb.height() + kBlock - 1) / kBlock;
    blocks_.assign(static_cast<std::size_t>(columns_) * rows_, kUnknown);
    average(rgb, chosen, brightestOnly);
    fillGaps(fallback);
    expand(rgb.width(), rgb.height());
}

// A faint dark strand over a backdrop looks much like a shadow on it: taking only the brightest
// chosen pixels keeps it from darkening the light measured behind it.
void ColourField::average(const QImage& rgb, const std::vector<std::uint8_t>& chosen,
                          bool brightestOnly) {
    const int width = rgb.width();
    const auto forChosen = [&](auto&& visit) {
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            const std::uint8_t* marks = chosen.data() + static_cast<std::size_t>(y) * width;
            const std::size_t blockRow = index(0, y / kBlock);
            for (int x = 0; x < width; ++x)
                if (marks[x])
                    visit(rgbOf(row[x]), blockRow + x / kBlock);
        }
    };
    std::vector<float> brightest(blocks_.size(), -1000.0f);
    if (brightestOnly)
        forChosen([&](const Rgb& pixel, std::size_t at) {
            brightest[at] = std::max(brightest[at], lumaOf(pixel));
        });
    std::vector<Rgb> sums(blocks_.size(), Rgb{});
    std::vector<int> counts(blocks_.size(), 0);
    forChosen([&](const Rgb& pixel, std::size_t at) {
        if (lumaOf(pixel) < brightest[at] - 12.0f)
            return;
        for (int i = 0; i < 3; ++i)
            sums[at][i] += pixel[i];
        ++counts[at];
    });
    // A block counts when a sixteenth of it was chosen: a few stray pixels say little.
    for (std::size_t at = 0; at < blocks_.size(); ++at)
        if (counts[at] >= kBlock * kBlock / 16)
            for (int i = 0; i < 3; ++i)
                blocks_[at][i] = sums[at][i] / counts[at];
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

// Bilinear between block centres, a row at a time: the two block rows mixed once per row, then
// each pixel between two block columns.
void ColourField::expand(int width, int height) {
    pixels_.resize(static_cast<std::size_t>(width) * height);
    std::vector<Rgb> mixedRow(columns_);
    for (int y = 0; y < height; ++y) {
        const float fy = std::clamp((y + 0.5f) / kBlock - 0.5f, 0.0f, rows_ - 1.0f);
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, rows_ - 1);
        const float wy = fy - y0;
        for (int bx = 0; bx < columns_; ++bx)
            for (int i = 0; i < 3; ++i)
                mixedRow[bx][i] = block(bx, y0)[i] * (1 - wy) + block(bx, y1)[i] * wy;
        Rgb* out = pixels_.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((x + 0.5f) / kBlock - 0.5f, 0.0f, columns_ - 1.0f);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, columns_ - 1);
            const float wx = fx - x0;
            for (int i = 0; i < 3; ++i)
                out[x][i] = mixedRow[x0][i] * (1 - wx) + mixedRow[x1][i] * wx;
        }
    }
}
