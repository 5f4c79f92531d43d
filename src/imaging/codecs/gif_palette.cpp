/*
 * Reduces a picture to an indexed image of at most 256 colours. indexedForGif first tries
 * fewColours and exactIndexed, which lose nothing; a picture with more colours goes through
 * medianCutPalette and then ditherToPalette. The palette is built from a histogram of cells: large
 * plain areas become fixed entries, medianCut divides the remaining cells into boxes, and refine
 * shifts the boxes' means. Fixed entries stand first in the palette, and refine and the dithering
 * both rely on that order. NearestColour serves both of them as the search for the closest entry.
 */
#include "imaging/codecs/gif_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

// The histogram keeps 6 bits of each channel; each cell sums the full colours that fall in it, so
// the palette's colours are exact means, not cell centres.
constexpr int kCellBits = 6;
constexpr int kCellShift = 8 - kCellBits;
// 2^18 = 262144 cells, 64 steps for each channel.
constexpr std::size_t kCellCount = std::size_t{1} << (3 * kCellBits);
// A cell filled by one exact colour covering at least this share of the picture keeps that colour.
constexpr std::int64_t kDominantShare = 400; // 1/400 of the pixels
constexpr int kMaxDominant = 64;
constexpr int kRefineRounds = 2;

// Count, sums and sum of squares are enough to get the mean and the squared error of any group of
// cells without going back to the pixels. `sumSquares` runs over all three channels together.
struct Cell {
    std::uint32_t count = 0;
    std::array<std::int64_t, 3> sum{};
    std::int64_t sumSquares = 0;
    QRgb first = 0;
    bool uniform = true; // every pixel of the cell is `first`
};

std::array<int, 3> channels(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

// Red takes the top 6 bits, green the middle and blue the low ones. The colour (255, 0, 4) gives
// 63, 0 and 1, so cell 63 * 4096 + 1 = 258049.
std::size_t cellIndex(QRgb c) {
    return (std::size_t(qRed(c) >> kCellShift) << (2 * kCellBits)) |
           (std::size_t(qGreen(c) >> kCellShift) << kCellBits) |
           std::size_t(qBlue(c) >> kCellShift);
}

std::vector<Cell> histogram(const QImage& rgb) {
    std::vector<Cell> cells(kCellCount);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte is set so that colours equal in red, green and blue also compare equal
            // as whole values.
            const QRgb c = row[x] | 0xFF000000u;
            Cell& cell = cells[cellIndex(c)];
            if (cell.count == 0)
                cell.first = c;
            else if (cell.first != c)
                cell.uniform = false;
            ++cell.count;
            const std::array<int, 3> v = channels(c);
            for (int i = 0; i < 3; ++i) {
                cell.sum[std::size_t(i)] += v[std::size_t(i)];
                cell.sumSquares += std::int64_t(v[std::size_t(i)]) * v[std::size_t(i)];
            }
        }
    }
    // Later steps divide by a cell's count, so cells without pixels must not remain.
    std::erase_if(cells, [](const Cell& cell) { return cell.count == 0; });
    return cells;
}

// Sums over a run of cells.
struct Totals {
    std::int64_t count = 0;
    std::array<std::int64_t, 3> sum{};
    std::int64_t sumSquares = 0;

    void add(const Cell& cell) {
        count += cell.count;
        for (std::size_t i = 0; i < 3; ++i)
            sum[i] += cell.sum[i];
        sumSquares += cell.sumSquares;
    }
    // The squared distance of every pixel to the mean.
    double error() const {
        if (count == 0)
            return 0;
        double squaredSum = 0;
        for (const std::int64_t s : sum)
            squaredSum += double(s) * double(s);
        return double(sumSquares) - squaredSum / double(count);
    }
    // Half the count is added before dividing, which rounds to the nearest value: a sum of 10 over
    // 4 pixels gives (10 + 2) / 4 = 3. For an empty group the divisor is raised to 1 and the
    // result is black.
    QRgb mean() const {
        const auto channel = [this](std::size_t i) {
            return int((sum[i] + count / 2) / std::max<std::int64_t>(count, 1));
        };
        return qRgb(channel(0), channel(1), channel(2));
    }
};

// A run [begin, end) of the shared cell vector with its sums. The boxes of one medianCut never
// overlap and together cover all the cells.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    Totals totals;
    double error = 0;
};

Box makeBox(const std::vector<Cell>& cells, std::size_t begin, std::size_t end) {
    Box box{begin, end, {}, 0};
    for (std::size_t i = begin; i < end; ++i)
        box.totals.add(cells[i]);
    // A box of one cell counts as free of error even when its pixels differ, because it cannot be
    // divided; medianCut therefore never hands it to split.
    box.error = end - begin > 1 ? box.totals.error() : 0;
    return box;
}

// The channel along which the box's pixels spread most.
std::size_t widestChannel(const std::vector<Cell>& cells, const Box& box) {
    std::array<double, 3> spread{};
    const QRgb mean = box.totals.mean();
    const std::array<int, 3> m = channels(mean);
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (std::size_t c = 0; c < 3; ++c) {
            // Each cell stands for its pixels by its mean, weighted by its count; the spread
            // inside a cell is left out.
            const double d = double(cells[i].sum[c]) / cells[i].count - m[c];
            spread[c] += d * d * cells[i].count;
        }
    return std::size_t(std::max_element(spread.begin(), spread.end()) - spread.begin());
}

// Splits the box along its widest channel where the two halves' error is least.
std::pair<Box, Box> split(std::vector<Cell>& cells, const Box& box) {
    const std::size_t axis = widestChannel(cells, box);
    // Only the box's own run is reordered, so the index ranges of the other boxes stay valid. The
    // order is by the cells' means along the axis, compared by cross-multiplying instead of
    // dividing: a.sum / a.count < b.sum / b.count.
    std::sort(cells.begin() + std::ptrdiff_t(box.begin), cells.begin() + std::ptrdiff_t(box.end),
              [axis](const Cell& a, const Cell& b) {
                  return a.sum[axis] * b.count < b.sum[axis] * a.count;
              });
    Totals left;
    double best = std::numeric_limits<double>::max();
    std::size_t cut = box.begin + 1;
    // The left half grows by one cell at a time and the right half is the box's total less the
    // left, so each cut is tried without summing again. Stopping one cell before the end keeps
    // both halves non-empty.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        left.add(cells[i]);
        Totals right = box.totals;
        right.count -= left.count;
        right.sumSquares -= left.sumSquares;
        for (std::size_t c = 0; c < 3; ++c)
            right.sum[c] -= left.sum[c];
        const double error = left.error() + right.error();
        if (error < best) {
            best = error;
            cut = i + 1;
        }
    }
    return {makeBox(cells, box.begin, cut), makeBox(cells, cut, box.end)};
}

// Splits the box with the largest error until `wanted` boxes exist or no box has any error left,
// then returns one mean per box. The order of `cells` changes on the way.
std::vector<QRgb> medianCut(std::vector<Cell>& cells, int wanted) {
    std::vector<Box> boxes;
    if (!cells.empty())
        boxes.push_back(makeBox(cells, 0, cells.size()));
    while (int(boxes.size()) < wanted) {
        const auto worst =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0)
            break;
        // The halves come back as values, and `*worst` is overwritten before push_back, which may
        // move the boxes and leave the iterator dangling.
        auto [first, second] = split(cells, *worst);
        *worst = first;
        boxes.push_back(second);
    }
    std::vector<QRgb> colours;
    for (const Box& box : boxes)
        colours.push_back(box.totals.mean());
    return colours;
}

// Nearest-colour search over a palette sorted by the sum of the channels: the scan walks outward
// from the nearest sum and stops once the sum's difference alone rules out anything nearer
// (a squared distance is at least a third of the squared difference of the sums).
class NearestColour {
public:
    explicit NearestColour(const QList<QRgb>& palette) {
        for (qsizetype i = 0; i < palette.size(); ++i) {
            const std::array<int, 3> rgb = channels(palette[i]);
            // The position in the palette is kept with the entry, since sorting by sum loses it
            // and callers need it as the pixel value.
            entries_.push_back({rgb, rgb[0] + rgb[1] + rgb[2], int(i)});
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.sum < b.sum; });
    }

    // Both walks share `best`, so what the upward walk finds shortens the downward one. With a
    // best squared distance of 12, an entry whose sum differs by 6 is ruled out, as 36 >= 3 * 12,
    // and so is everything beyond it in that direction. On equal distances the entry met first
    // wins.
    int find(int r, int g, int b) const {
        const int sum = r + g + b;
        const auto start =
            std::lower_bound(entries_.begin(), entries_.end(), sum,
                             [](const Entry& e, int wanted) { return e.sum < wanted; });
        int best = std::numeric_limits<int>::max();
        int index = 0;
        const auto consider = [&](const Entry& e) {
            const int dr = e.rgb[0] - r, dg = e.rgb[1] - g, db = e.rgb[2] - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                index = e.index;
            }
        };
        // In 64 bits: before the first match `best` is INT_MAX.
        const auto ruledOut = [&](const Entry& e) {
            const std::int64_t ds = e.sum - sum;
            return ds * ds >= 3 * std::int64_t{best};
        };
        for (auto up = start; up != entries_.end() && !ruledOut(*up); ++up)
            consider(*up);
        for (auto down = start; down != entries_.begin();) {
            --down;
            if (ruledOut(*down))
                break;
            consider(*down);
        }
        return index;
    }

    // find, remembered in a small direct-mapped table: neighbouring pixels ask for the same
    // colours again and again.
    int cachedFind(int r, int g, int b) {
        // The channels must lie in 0 to 255, or they would run into each other's bits in the key.
        const auto key = std::uint32_t((r << 16) | (g << 8) | b);
        // The multiplication wraps at 32 bits and the top 16 bits of the product pick one of 65536
        // slots. Colours that share a slot replace each other; the stored key tells them apart, so
        // a clash costs a new search but gives no wrong index.
        Remembered& slot = cache_[(key * 2654435761u) >> (32 - kCacheBits)];
        if (slot.key != key) {
            slot.key = key;
            slot.index = find(r, g, b);
        }
        return slot.index;
    }

private:
    static constexpr int kCacheBits = 16;
    struct Remembered {
        // Keys of real colours use 24 bits at most, so this value matches none of them and an
        // unused slot always leads to a search.
        std::uint32_t key = 0xFFFFFFFFu; // no colour
        int index = 0;
    };
    std::vector<Remembered> cache_ = std::vector<Remembered>(std::size_t{1} << kCacheBits);

    struct Entry {
        std::array<int, 3> rgb;
        int sum;
        int index;
    };
    std::vector<Entry> entries_;
};

// Moves each free palette colour to the mean of the cells nearest to it; fixed colours stay.
void refine(std::vector<QRgb>& palette, std::size_t fixedCount, const std::vector<Cell>& cells) {
    for (int round = 0; round < kRefineRounds; ++round) {
        // Built anew in each round because the palette has moved. Fixed colours take part in the
        // search and so draw the cells nearest to them, though they do not move themselves.
        const NearestColour nearest(QList<QRgb>(palette.begin(), palette.end()));
        std::vector<Totals> groups(palette.size());
        for (const Cell& cell : cells) {
            const auto mean = [&cell](std::size_t c) { return int(cell.sum[c] / cell.count); };
            groups[std::size_t(nearest.find(mean(0), mean(1), mean(2)))].add(cell);
        }
        // A colour that no cell is nearest to keeps its value, as there is no mean to move it to.
        for (std::size_t i = fixedCount; i < palette.size(); ++i)
            if (groups[i].count > 0)
                palette[i] = groups[i].mean();
    }
}

// The colours of the picture when it has at most 256, else empty.
std::vector<QRgb> fewColours(const QImage& rgb) {
    // Colours are listed in the order they first appear. The 257th distinct colour ends the scan,
    // and since a non-null picture has at least one pixel, an empty result can only mean too many
    // colours.
    std::vector<QRgb> colours;
    std::unordered_map<QRgb, bool> seen;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = row[x] | 0xFF000000u;
            if (seen.emplace(c, true).second) {
                if (colours.size() == 256)
                    return {};
                colours.push_back(c);
            }
        }
    }
    return colours;
}

// `colours` must hold every colour of `rgb`, as the list from fewColours does: at() throws for a
// missing one. With at most 256 entries each index fits a uchar.
QImage exactIndexed(const QImage& rgb, const std::vector<QRgb>& colours) {
    std::unordered_map<QRgb, uchar> index;
    for (std::size_t i = 0; i < colours.size(); ++i)
        index.emplace(colours[i], uchar(i));
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = index.at(row[x] | 0xFF000000u);
    }
    return indexed;
}

} // namespace

GifPalette medianCutPalette(const QImage& picture, int maxColours) {
    if (picture.isNull())
        return {};
    maxColours = std::clamp(maxColours, 1, 256);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<Cell> cells = histogram(rgb);
    const std::int64_t pixels = std::int64_t(rgb.width()) * rgb.height();
    // Plain areas keep their exact colour; the rest share the remaining entries.
    std::vector<QRgb> palette;
    std::vector<Cell> rest;
    // The largest cells come first, so when there are more plain areas than places the biggest
    // ones get them.
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.count > b.count; });
    for (const Cell& cell : cells) {
        // Multiplying avoids a rounded threshold: in a picture of 1000 x 1000 pixels a cell needs
        // 2500 of them, as 2500 * 400 = 1000000. Of 256 colours at most 64 become fixed, of 10 at
        // most 5, and of a single one none.
        const bool dominant = cell.uniform && std::int64_t(cell.count) * kDominantShare >= pixels &&
                              int(palette.size()) < std::min(kMaxDominant, maxColours / 2);
        if (dominant)
            palette.push_back(cell.first);
        else
            rest.push_back(cell);
    }
    const std::size_t fixedCount = palette.size();
    // Fixed colours take at most half of the entries, so at least one is left here; with 64 fixed
    // out of 256, the cut may use 192.
    const std::vector<QRgb> cut = medianCut(rest, maxColours - int(fixedCount));
    palette.insert(palette.end(), cut.begin(), cut.end());
    refine(palette, fixedCount, rest);
    return {QList<QRgb>(palette.begin(), palette.end()), int(fixedCount)};
}

QImage ditherToPalette(const QImage& picture, const GifPalette& reduced) {
    const QList<QRgb>& palette = reduced.colours;
    if (picture.isNull() || palette.isEmpty())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    NearestColour nearest(palette);
    // Exact source colours that skip the dithering, mapped to their palette index.
    std::unordered_map<QRgb, uchar> plain;
    for (qsizetype i = 0; i < std::min<qsizetype>(reduced.plainCount, palette.size()); ++i)
        plain.emplace(palette[i] | 0xFF000000u, uchar(i));
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // The error still to place, one pixel of margin on each side.
    using Error = std::array<float, 3>;
    // Pixel x uses slot x + 1, so spreading to the left of the first pixel or to the right of the
    // last lands in the margin and needs no bounds check. `current` belongs to the row being
    // drawn, `next` to the one below.
    std::vector<Error> current(std::size_t(width) + 2), next(std::size_t(width) + 2);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        // Even rows run left to right and odd rows back; `step` mirrors the error weights to
        // match, so error always moves on to pixels not yet drawn.
        const bool rightward = y % 2 == 0;
        const int step = rightward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = rightward ? i : width - 1 - i;
            const std::size_t at = std::size_t(x) + 1;
            const QRgb source = row[x] | 0xFF000000u;
            // The lookup uses the source colour without the error gathered for it, and that error
            // is dropped here rather than passed on.
            if (const auto hit = plain.find(source); hit != plain.end()) {
                out[x] = hit->second;
                continue;
            }
            const std::array<int, 3> original = channels(source);
            std::array<float, 3> wanted{};
            // Clamping keeps the rounded values within the 0 to 255 that cachedFind needs, and
            // limits how far the gathered error can push a pixel.
            for (std::size_t c = 0; c < 3; ++c)
                wanted[c] = std::clamp(float(original[c]) + current[at][c], 0.0f, 255.0f);
            const int index = nearest.cachedFind(int(wanted[0] + 0.5f), int(wanted[1] + 0.5f),
                                                 int(wanted[2] + 0.5f));
            out[x] = uchar(index);
            const std::array<int, 3> got = channels(palette[index]);
            for (std::size_t c = 0; c < 3; ++c) {
                // The weights 7, 3, 5 and 1 add up to 16, so the whole error is handed on. An
                // error of 32 becomes 2 here and spreads as 14 ahead, 6 below and behind, 10 below
                // and 2 below and ahead.
                const float error = (wanted[c] - float(got[c])) / 16.0f;
                current[std::size_t(int(at) + step)][c] += error * 7;
                next[std::size_t(int(at) - step)][c] += error * 3;
                next[at][c] += error * 5;
                next[std::size_t(int(at) + step)][c] += error;
            }
        }
        // The errors gathered for the row below become current, and the used row is zeroed before
        // it collects for the one after.
        std::swap(current, next);
        std::fill(next.begin(), next.end(), Error{});
    }
    return indexed;
}

QImage indexedForGif(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Counted on the converted picture, the same pixels exactIndexed looks up afterwards.
    const std::vector<QRgb> colours = fewColours(rgb);
    if (!colours.empty())
        return exactIndexed(rgb, colours);
    return ditherToPalette(rgb, medianCutPalette(rgb));
}
