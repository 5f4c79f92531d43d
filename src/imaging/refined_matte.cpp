#include "imaging/refined_matte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Below this cube distance from the light behind it a pixel is backdrop.
constexpr float kBackdropShare = 0.03f;
// A pixel as far from the backdrop as this share of the subject nearby is fully subject.
constexpr float kSubjectShare = 0.85f;
// Pixels this near the backdrop get their alpha from the cube distance.
constexpr int kNearBackdrop = 32;
// Subject colours are measured this far inside the subject, away from mixed edge pixels.
constexpr int kInnerDistance = 6;

using Rgb = std::array<float, 3>;

Rgb rgbOf(QRgb pixel) {
    return {static_cast<float>(qRed(pixel)), static_cast<float>(qGreen(pixel)),
            static_cast<float>(qBlue(pixel))};
}

float lumaOf(const Rgb& c) {
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

// Blue and red difference of YCbCr (BT.601).
std::array<float, 2> chromaOf(const Rgb& c) {
    return {-0.1687f * c[0] - 0.3313f * c[1] + 0.5f * c[2],
            0.5f * c[0] - 0.4187f * c[1] - 0.0813f * c[2]};
}

float chromaDistance(const Rgb& a, const Rgb& b) {
    const auto ca = chromaOf(a);
    const auto cb = chromaOf(b);
    return std::hypot(ca[0] - cb[0], ca[1] - cb[1]);
}

// A colour that changes slowly across the photo, measured from chosen pixels: the mean of the
// chosen pixels in each block, blocks without enough of them filled in from their neighbours,
// read between block centres.
class BlockColourMap {
public:
    static constexpr int kBlock = 16;

    // `chosen` marks the pixels to measure (one byte a pixel, rows top down); with none chosen
    // anywhere the map is `fallback` everywhere and empty() is true.
    BlockColourMap(const QImage& rgb, const std::vector<std::uint8_t>& chosen, const Rgb& fallback,
                   bool brightestOnly) {
        columns_ = (rgb.width() + kBlock - 1) / kBlock;
        rows_ = (rgb.height() + kBlock - 1) / kBlock;
        blocks_.assign(static_cast<std::size_t>(columns_) * rows_, Rgb{-1, -1, -1});
        average(rgb, chosen, brightestOnly);
        fillGaps(fallback);
    }

    bool empty() const { return empty_; }

    Rgb at(int x, int y) const {
        const float fx = std::clamp((x + 0.5f) / kBlock - 0.5f, 0.0f, columns_ - 1.0f);
        const float fy = std::clamp((y + 0.5f) / kBlock - 0.5f, 0.0f, rows_ - 1.0f);
        const int x0 = static_cast<int>(fx);
        const int y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, columns_ - 1);
        const int y1 = std::min(y0 + 1, rows_ - 1);
        const float wx = fx - x0;
        const float wy = fy - y0;
        Rgb result{};
        for (int i = 0; i < 3; ++i) {
            const float top = block(x0, y0)[i] * (1 - wx) + block(x1, y0)[i] * wx;
            const float bottom = block(x0, y1)[i] * (1 - wx) + block(x1, y1)[i] * wx;
            result[i] = top * (1 - wy) + bottom * wy;
        }
        return result;
    }

private:
    // With `brightestOnly`, a block's mean takes only the chosen pixels near its brightest: a
    // faint dark strand over the backdrop looks much like a shadow on it, and must not darken
    // the light measured behind it.
    void average(const QImage& rgb, const std::vector<std::uint8_t>& chosen, bool brightestOnly) {
        const int width = rgb.width();
        std::vector<float> brightest(blocks_.size(), brightestOnly ? -1.0f : -1000.0f);
        const auto forChosen = [&](auto&& visit) {
            for (int y = 0; y < rgb.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                const std::uint8_t* marks = chosen.data() + static_cast<std::size_t>(y) * width;
                for (int x = 0; x < width; ++x)
                    if (marks[x])
                        visit(rgbOf(row[x]), index(x / kBlock, y / kBlock));
            }
        };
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

    // Each empty block takes the mean of its known neighbours, ring by ring.
    void fillGaps(const Rgb& fallback) {
        empty_ =
            std::none_of(blocks_.begin(), blocks_.end(), [](const Rgb& c) { return c[0] >= 0; });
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
                    if (block(bx, by)[0] < 0 && !fillFromNeighbours(bx, by, next[index(bx, by)]))
                        gaps = true;
            blocks_ = std::move(next);
        }
    }

    bool fillFromNeighbours(int bx, int by, Rgb& filled) const {
        Rgb sum{};
        int count = 0;
        for (int ny = std::max(0, by - 1); ny <= std::min(rows_ - 1, by + 1); ++ny)
            for (int nx = std::max(0, bx - 1); nx <= std::min(columns_ - 1, bx + 1); ++nx) {
                if (block(nx, ny)[0] < 0)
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

    std::size_t index(int bx, int by) const { return static_cast<std::size_t>(by) * columns_ + bx; }
    const Rgb& block(int bx, int by) const { return blocks_[index(bx, by)]; }

    int columns_ = 0;
    int rows_ = 0;
    bool empty_ = true;
    std::vector<Rgb> blocks_;
};

// Surely backdrop: the key's chroma once the key is brought to the pixel's brightness, so a
// shadow on the backdrop still counts.
std::vector<std::uint8_t> surelyBackdrop(const QImage& rgb, const Rgb& key) {
    const float keyLuma = std::max(1.0f, lumaOf(key));
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const Rgb pixel = rgbOf(row[x]);
            const float ratio = lumaOf(pixel) / keyLuma;
            const Rgb lit{key[0] * ratio, key[1] * ratio, key[2] * ratio};
            marks[static_cast<std::size_t>(y) * rgb.width() + x] =
                ratio > 0.5f && ratio < 1.6f && chromaDistance(pixel, lit) < 8.0f;
        }
    }
    return marks;
}

// How far each pixel is from the nearest surely-backdrop pixel, in steps of one pixel across or
// diagonally, up to `limit`.
std::vector<std::uint8_t> backdropDistance(const std::vector<std::uint8_t>& backdrop, int width,
                                           int height, int limit) {
    std::vector<std::uint8_t> distance(backdrop.size());
    for (std::size_t i = 0; i < backdrop.size(); ++i)
        distance[i] = backdrop[i] ? 0 : static_cast<std::uint8_t>(limit);
    const auto relax = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            return;
        auto& here = distance[static_cast<std::size_t>(y) * width + x];
        here = std::min<int>(here, distance[static_cast<std::size_t>(ny) * width + nx] + 1);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            relax(x, y, -1, 0);
            relax(x, y, -1, -1);
            relax(x, y, 0, -1);
            relax(x, y, 1, -1);
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            relax(x, y, 1, 0);
            relax(x, y, 1, 1);
            relax(x, y, 0, 1);
            relax(x, y, -1, 1);
        }
    return distance;
}

// Alpha from the chroma distance to the backdrop behind the pixel: 0 at or below the key
// threshold, 255 at or above the subject's, linear between.
std::vector<std::uint8_t> rampAlpha(const QImage& rgb, const BlockColourMap& light,
                                    MatteThresholds thresholds) {
    const int width = rgb.width();
    const float low = static_cast<float>(std::max(0, thresholds.key));
    const float span = static_cast<float>(std::max(1, thresholds.subject - thresholds.key));
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* out = alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const float distance = chromaDistance(rgbOf(row[x]), light.at(x, y));
            out[x] = static_cast<std::uint8_t>(
                std::clamp((distance - low) * 255.0f / span + 0.5f, 0.0f, 255.0f));
        }
    }
    return alpha;
}

// How far the pixel lies from the backdrop behind it toward the edge of the colour cube, from 0
// (the backdrop) to 1 (as far as any colour can go that way): the least share a subject colour
// must have to make the pixel, whatever that colour is.
float cubeDistance(const Rgb& pixel, const Rgb& backdrop) {
    float share = 0;
    for (int i = 0; i < 3; ++i) {
        const float room = pixel[i] >= backdrop[i] ? 255.0f - backdrop[i] : backdrop[i];
        if (room > 0.5f)
            share = std::max(share, std::abs(pixel[i] - backdrop[i]) / room);
    }
    return share;
}

// Backdrop for good: within `low` of the light measured behind the pixel, by cube distance.
std::vector<std::uint8_t> backdropByLight(const QImage& rgb, const BlockColourMap& light,
                                          float low) {
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            marks[static_cast<std::size_t>(y) * rgb.width() + x] =
                cubeDistance(rgbOf(row[x]), light.at(x, y)) < low;
    }
    return marks;
}

// Near the backdrop (hair, outlines, see-through edges) the alpha follows the cube distance,
// which tells a faint dark strand and a faint bright one alike; further in it stays as the ramp
// made it, so a subject colour close to the backdrop's does not turn see-through.
void refineNearBackdrop(std::vector<std::uint8_t>& alpha, const QImage& rgb,
                        const BlockColourMap& light, const BlockColourMap& subject,
                        const std::vector<std::uint8_t>& distance) {
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (distance[at] == 0) {
                alpha[at] = 0;
                continue;
            }
            if (distance[at] > kNearBackdrop)
                continue;
            const Rgb back = light.at(x, y);
            const float share = cubeDistance(rgbOf(row[x]), back);
            // The subject nearby fixes how far a fully opaque pixel would be.
            const float full =
                subject.empty()
                    ? kSubjectShare
                    : std::max(0.3f, cubeDistance(subject.at(x, y), back) * kSubjectShare);
            const float ramp = (share - kBackdropShare) / (full - kBackdropShare);
            alpha[at] = static_cast<std::uint8_t>(std::clamp(ramp * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

// The 1-2-1 blur in both directions, only where the alpha jumps from one end to the other
// between neighbours: a hard step of the ramp gets a one-pixel soft edge, while strands and
// see-through parts, soft already, keep their values.
std::vector<std::uint8_t> edgeBlurred(const std::vector<std::uint8_t>& alpha, int width,
                                      int height) {
    std::vector<std::uint8_t> result = alpha;
    const auto at = [&](int x, int y) {
        return static_cast<int>(
            alpha[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width +
                  std::clamp(x, 0, width - 1)]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int here = at(x, y);
            if (here != 0 && here != 255)
                continue;
            int low = here;
            int high = here;
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int value = at(x + dx, y + dy);
                    low = std::min(low, value);
                    high = std::max(high, value);
                    sum += value * (2 - std::abs(dx)) * (2 - std::abs(dy));
                }
            if (high - low >= 224)
                result[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint8_t>((sum + 8) / 16);
        }
    return result;
}

// Which channel (0 red, 1 green, 2 blue) carries the key, or -1 when no channel leads clearly
// (a grey or white key has no cast to pull out).
int spillChannel(Colour key) {
    const std::array<int, 3> c{redOf(key), greenOf(key), blueOf(key)};
    const auto strongest = static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin());
    const int others = std::max(c[(strongest + 1) % 3], c[(strongest + 2) % 3]);
    return c[strongest] - others >= 40 ? strongest : -1;
}

// The subject's premultiplied colour at one pixel: the photo less the backdrop's share, each
// channel within 0..alpha, the spill channel held to the larger of the other two.
QRgb unmixed(QRgb pixel, int alpha, const Rgb& backdrop, int spill) {
    const Rgb seen = rgbOf(pixel);
    const float rest = (255 - alpha) / 255.0f;
    std::array<int, 3> c{};
    for (int i = 0; i < 3; ++i)
        c[i] = std::clamp(static_cast<int>(std::lround(seen[i] - backdrop[i] * rest)), 0, alpha);
    if (spill >= 0)
        c[spill] = std::min(c[spill], std::max(c[(spill + 1) % 3], c[(spill + 2) % 3]));
    return qRgba(c[0], c[1], c[2], alpha);
}

} // namespace

QImage refineMatte(const QImage& photo, Colour keyColour, MatteThresholds thresholds) {
    if (photo.isNull())
        return {};
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const Rgb key = rgbOf(qRgb(redOf(keyColour), greenOf(keyColour), blueOf(keyColour)));
    const BlockColourMap light(rgb, surelyBackdrop(rgb, key), key, true);
    const std::vector<std::uint8_t> backdrop = backdropByLight(rgb, light, kBackdropShare);
    std::vector<std::uint8_t> ramp = rampAlpha(rgb, light, thresholds);
    const std::vector<std::uint8_t> distance = backdropDistance(backdrop, width, height, 255);
    std::vector<std::uint8_t> inner(ramp.size());
    for (std::size_t i = 0; i < ramp.size(); ++i)
        inner[i] = ramp[i] == 255 && distance[i] > kInnerDistance;
    const BlockColourMap subject(rgb, inner, key, false);
    refineNearBackdrop(ramp, rgb, light, subject, distance);
    const std::vector<std::uint8_t> alpha = edgeBlurred(ramp, width, height);
    const int spill = spillChannel(keyColour);
    QImage matte(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(matte.scanLine(y));
        const std::uint8_t* a = alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            to[x] = a[x] == 0 ? 0 : unmixed(from[x], a[x], light.at(x, y), spill);
    }
    return matte;
}
