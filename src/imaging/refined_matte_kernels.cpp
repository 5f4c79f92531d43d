#include "imaging/refined_matte_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/vector_clones.h"

// Built without errno from maths functions, so that square roots vectorise.

namespace matte_kernels {

namespace {

// Blue and red difference of YCbCr (BT.601).
inline float blueDifference(float r, float g, float b) {
    return -0.1687f * r - 0.3313f * g + 0.5f * b;
}
inline float redDifference(float r, float g, float b) {
    return 0.5f * r - 0.4187f * g - 0.0813f * b;
}
inline float lumaOf(float r, float g, float b) {
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// Share of the way from the light to the cube's edge in one channel.
inline float channelShare(float value, float light) {
    const float difference = value - light;
    return std::max(difference / std::max(255.0f - light, 0.5f),
                    -difference / std::max(light, 0.5f));
}

inline std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// The unmixing for a key whose cast lies in channel S; S < 0 takes no cast out.
template <int S>
inline void unmixWith(ColourPlanes picture, ColourPlanes light, const std::uint8_t* alpha,
                      std::size_t count, const float key[3], std::uint32_t* __restrict out) {
    constexpr int O1 = S < 0 ? 0 : (S + 1) % 3;
    constexpr int O2 = S < 0 ? 0 : (S + 2) % 3;
    const float over1 = S < 0 ? 1.0f : 1.0f / (key[S < 0 ? 0 : S] - key[O1]);
    const float over2 = S < 0 ? 1.0f : 1.0f / (key[S < 0 ? 0 : S] - key[O2]);
    const float k0 = key[0], k1 = key[1], k2 = key[2];
    for (std::size_t i = 0; i < count; ++i) {
        const float a = alpha[i];
        const float rest = 1.0f - a * (1.0f / 255.0f);
        float c[3] = {std::clamp(picture.red[i] - light.red[i] * rest, 0.0f, a),
                      std::clamp(picture.green[i] - light.green[i] * rest, 0.0f, a),
                      std::clamp(picture.blue[i] - light.blue[i] * rest, 0.0f, a)};
        if constexpr (S >= 0) {
            const float share =
                std::max(0.0f, std::min((c[S] - c[O1]) * over1, (c[S] - c[O2]) * over2));
            // The key's light took the place of that share of the subject's own: what is left
            // is brought back up by it.
            const float restore = a / std::max(a - 255.0f * share, 0.5f * a + 0.5f);
            c[0] = std::min(a, std::max(0.0f, c[0] - share * k0) * restore);
            c[1] = std::min(a, std::max(0.0f, c[1] - share * k1) * restore);
            c[2] = std::min(a, std::max(0.0f, c[2] - share * k2) * restore);
            c[S] = std::min(c[S], std::max(c[O1], c[O2]));
        }
        out[i] = (static_cast<std::uint32_t>(alpha[i]) << 24) |
                 (static_cast<std::uint32_t>(c[0] + 0.5f) << 16) |
                 (static_cast<std::uint32_t>(c[1] + 0.5f) << 8) |
                 static_cast<std::uint32_t>(c[2] + 0.5f);
    }
}

} // namespace

LUMIVEX_CLONES
void unpack(const std::uint32_t* pixels, std::size_t count, float* __restrict red,
            float* __restrict green, float* __restrict blue) {
    for (std::size_t i = 0; i < count; ++i) {
        red[i] = static_cast<float>((pixels[i] >> 16) & 0xFFu);
        green[i] = static_cast<float>((pixels[i] >> 8) & 0xFFu);
        blue[i] = static_cast<float>(pixels[i] & 0xFFu);
    }
}

LUMIVEX_CLONES
void markShadedKey(ColourPlanes picture, std::size_t count, const float key[3], float limit,
                   std::uint8_t* __restrict marks) {
    const float overLuma = 1.0f / std::max(1.0f, lumaOf(key[0], key[1], key[2]));
    const float keyBlue = blueDifference(key[0], key[1], key[2]);
    const float keyRed = redDifference(key[0], key[1], key[2]);
    for (std::size_t i = 0; i < count; ++i) {
        const float r = picture.red[i], g = picture.green[i], b = picture.blue[i];
        const float ratio = lumaOf(r, g, b) * overLuma;
        const float db = blueDifference(r, g, b) - keyBlue * ratio;
        const float dr = redDifference(r, g, b) - keyRed * ratio;
        marks[i] = (ratio > 0.5f) & (ratio < 1.6f) & (db * db + dr * dr < limit * limit);
    }
}

LUMIVEX_CLONES
void measure(ColourPlanes picture, ColourPlanes light, std::size_t count, const Measures& m,
             std::uint8_t* __restrict ramp, float* __restrict cube,
             std::uint8_t* __restrict backdrop) {
    const float overSpan = 255.0f / m.span;
    const float low = m.low, least = m.share, noise = m.noise, shadeLimit = m.shade;
    const float keyLuma = m.keyLuma;
    for (std::size_t i = 0; i < count; ++i) {
        const float r = picture.red[i], g = picture.green[i], b = picture.blue[i];
        const float lr = light.red[i], lg = light.green[i], lb = light.blue[i];
        const float db = blueDifference(r - lr, g - lg, b - lb);
        const float dr = redDifference(r - lr, g - lg, b - lb);
        const float chroma = std::sqrt(db * db + dr * dr);
        // In the key's own light: a dim part of the backdrop has less chroma to lose.
        const float lit = std::min(4.0f, keyLuma / std::max(lumaOf(lr, lg, lb), 1.0f));
        ramp[i] = toByte((chroma * lit - low) * overSpan);
        const float share =
            std::max(std::max(channelShare(r, lr), channelShare(g, lg)), channelShare(b, lb));
        cube[i] = share;
        const float shade = std::abs(lumaOf(r - lr, g - lg, b - lb));
        backdrop[i] = (share < least) | ((chroma < noise) & (shade < shadeLimit));
    }
}

LUMIVEX_CLONES
void blendAlpha(const AlphaSources& from, std::size_t count, float share,
                std::uint8_t* __restrict alpha) {
    const std::uint8_t* ramp = from.ramp;
    const float* cube = from.cube;
    const float* full = from.full;
    for (std::size_t i = 0; i < count; ++i) {
        const float byCube = (cube[i] - share) * 255.0f / (full[i] - share);
        const std::uint8_t soft = from.near[i] ? toByte(byCube) : ramp[i];
        const std::uint8_t subject = from.solid[i] ? 255 : soft;
        alpha[i] = from.backdrop[i] ? 0 : subject;
    }
}

namespace {

// In place: each value becomes the OR of itself and the one `distance` further on.
inline void orWithFurther(std::uint8_t* values, std::size_t count, std::size_t distance) {
    for (std::size_t i = 0; i + distance < count; ++i)
        values[i] |= values[i + distance];
}

} // namespace

// The square window (2 radius + 1 wide) is ORed together from windows doubling in width, first
// along each row, then down the columns, a whole row of bytes at a time; the margins are zero.
LUMIVEX_CLONES
void dilate(const std::uint8_t* mask, int width, int height, int radius, std::uint8_t* out) {
    const std::size_t window = 2 * static_cast<std::size_t>(radius) + 1;
    std::size_t reach = 1;
    while (reach * 2 <= window)
        reach *= 2;
    const std::size_t columns = width;
    const std::size_t paddedWidth = columns + 2 * radius;
    std::vector<std::uint8_t> row(paddedWidth, 0);
    std::vector<std::uint8_t> rows((static_cast<std::size_t>(height) + 2 * radius) * columns, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = mask + static_cast<std::size_t>(y) * columns;
        for (std::size_t x = 0; x < columns; ++x)
            row[radius + x] = from[x] != 0;
        for (std::size_t span = 1; span < reach; span *= 2)
            orWithFurther(row.data(), paddedWidth, span);
        std::uint8_t* to = rows.data() + (static_cast<std::size_t>(y) + radius) * columns;
        const std::uint8_t* tail = row.data() + (window - reach);
        for (std::size_t x = 0; x < columns; ++x)
            to[x] = row[x] | tail[x];
        std::fill(row.begin(), row.end(), 0);
    }
    for (std::size_t span = 1; span < reach; span *= 2)
        orWithFurther(rows.data(), rows.size(), span * columns);
    const std::size_t tail = (window - reach) * columns;
    for (std::size_t i = 0; i < static_cast<std::size_t>(height) * columns; ++i)
        out[i] = rows[i] | rows[i + tail];
}

LUMIVEX_CLONES
void blurSteps(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
               int width, int jump, std::uint8_t* __restrict out) {
    for (int x = 0; x < width; ++x) {
        const int a0 = above[x], a1 = above[x + 1], a2 = above[x + 2];
        const int r0 = row[x], r1 = row[x + 1], r2 = row[x + 2];
        const int b0 = below[x], b1 = below[x + 1], b2 = below[x + 2];
        const int low = std::min(std::min(std::min(a0, a1), std::min(a2, r0)),
                                 std::min(std::min(r1, r2), std::min(std::min(b0, b1), b2)));
        const int high = std::max(std::max(std::max(a0, a1), std::max(a2, r0)),
                                  std::max(std::max(r1, r2), std::max(std::max(b0, b1), b2)));
        const int sum = a0 + 2 * a1 + a2 + 2 * (r0 + 2 * r1 + r2) + b0 + 2 * b1 + b2;
        const bool step = ((r1 == 0) | (r1 == 255)) & (high - low >= jump);
        out[x] = static_cast<std::uint8_t>(step ? (sum + 8) >> 4 : r1);
    }
}

LUMIVEX_CLONES
void unmix(ColourPlanes picture, ColourPlanes light, const std::uint8_t* alpha, std::size_t count,
           const float key[3], int spill, std::uint32_t* out) {
    switch (spill) {
    case 0:
        unmixWith<0>(picture, light, alpha, count, key, out);
        break;
    case 1:
        unmixWith<1>(picture, light, alpha, count, key, out);
        break;
    case 2:
        unmixWith<2>(picture, light, alpha, count, key, out);
        break;
    default:
        unmixWith<-1>(picture, light, alpha, count, key, out);
    }
}

} // namespace matte_kernels
