#include "imaging/refined_matte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/colour_field.h"

namespace {

// Below this cube distance from the light behind it a pixel is backdrop.
constexpr float kBackdropShare = 0.03f;
// A pixel as far from the backdrop as this share of the subject nearby is fully subject.
constexpr float kSubjectShare = 0.85f;
// Pixels this near the backdrop get their alpha from the cube distance.
constexpr int kNearBackdrop = 32;
// Subject colours are measured this far inside the subject, away from mixed edge pixels.
constexpr int kInnerDistance = 6;

using Plane = std::vector<std::uint8_t>;

// Blue and red difference of YCbCr (BT.601).
std::array<float, 2> chromaOf(const Rgb& c) {
    return {-0.1687f * c[0] - 0.3313f * c[1] + 0.5f * c[2],
            0.5f * c[0] - 0.4187f * c[1] - 0.0813f * c[2]};
}

float chromaDistance(const Rgb& a, const Rgb& b) {
    const auto ca = chromaOf(a);
    const auto cb = chromaOf(b);
    const float blue = ca[0] - cb[0];
    const float red = ca[1] - cb[1];
    return std::sqrt(blue * blue + red * red);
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

std::uint8_t alphaByte(float share) {
    return static_cast<std::uint8_t>(std::clamp(share * 255.0f + 0.5f, 0.0f, 255.0f));
}

// The photo's pixels as float colours, rows top down.
std::vector<Rgb> pixelsOf(const QImage& rgb) {
    std::vector<Rgb> pixels(static_cast<std::size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        Rgb* out = pixels.data() + static_cast<std::size_t>(y) * rgb.width();
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = rgbOf(row[x]);
    }
    return pixels;
}

// Surely backdrop: the key's chroma once the key is brought to the pixel's brightness, so a
// shadow on the backdrop still counts.
Plane surelyBackdrop(const std::vector<Rgb>& pixels, const Rgb& key) {
    const float keyLuma = std::max(1.0f, lumaOf(key));
    Plane marks(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const float ratio = lumaOf(pixels[i]) / keyLuma;
        const Rgb lit{key[0] * ratio, key[1] * ratio, key[2] * ratio};
        marks[i] = ratio > 0.5f && ratio < 1.6f && chromaDistance(pixels[i], lit) < 8.0f;
    }
    return marks;
}

// Backdrop for good: within kBackdropShare of the light measured behind the pixel.
Plane backdropByLight(const std::vector<Rgb>& pixels, const ColourField& light) {
    Plane marks(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        marks[i] = cubeDistance(pixels[i], light.at(i)) < kBackdropShare;
    return marks;
}

// How far each pixel is from the nearest backdrop pixel, in steps of one pixel across or
// diagonally, up to 255.
Plane backdropDistance(const Plane& backdrop, int width, int height) {
    Plane distance(backdrop.size());
    for (std::size_t i = 0; i < backdrop.size(); ++i)
        distance[i] = backdrop[i] ? 0 : 255;
    const auto at = [&](int x, int y) -> std::uint8_t& {
        return distance[static_cast<std::size_t>(y) * width + x];
    };
    const auto nearer = [](std::uint8_t& here, std::uint8_t there) {
        here = static_cast<std::uint8_t>(std::min<int>(here, there + 1));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t& here = at(x, y);
            if (x > 0)
                nearer(here, at(x - 1, y));
            if (y > 0) {
                nearer(here, at(x, y - 1));
                if (x > 0)
                    nearer(here, at(x - 1, y - 1));
                if (x + 1 < width)
                    nearer(here, at(x + 1, y - 1));
            }
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            std::uint8_t& here = at(x, y);
            if (x + 1 < width)
                nearer(here, at(x + 1, y));
            if (y + 1 < height) {
                nearer(here, at(x, y + 1));
                if (x + 1 < width)
                    nearer(here, at(x + 1, y + 1));
                if (x > 0)
                    nearer(here, at(x - 1, y + 1));
            }
        }
    return distance;
}

// Alpha from the chroma distance to the backdrop behind the pixel: 0 at or below the key
// threshold, 255 at or above the subject's, linear between.
Plane rampAlpha(const std::vector<Rgb>& pixels, const ColourField& light,
                MatteThresholds thresholds) {
    const float low = static_cast<float>(std::max(0, thresholds.key));
    const float span = static_cast<float>(std::max(1, thresholds.subject - thresholds.key));
    Plane alpha(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        alpha[i] = alphaByte((chromaDistance(pixels[i], light.at(i)) - low) / span);
    return alpha;
}

// Backdrop pixels are clear. Near the backdrop (hair, outlines, see-through edges) the alpha
// follows the cube distance against that of the subject nearby, which tells a faint dark strand
// and a faint bright one alike; further in it stays as the ramp made it, so a subject colour
// close to the backdrop's does not turn see-through.
void refineNearBackdrop(Plane& alpha, const std::vector<Rgb>& pixels, const ColourField& light,
                        const ColourField& subject, const Plane& distance) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (distance[i] == 0) {
            alpha[i] = 0;
            continue;
        }
        if (distance[i] > kNearBackdrop)
            continue;
        const Rgb& back = light.at(i);
        const float full = subject.empty()
                               ? kSubjectShare
                               : std::max(0.3f, cubeDistance(subject.at(i), back) * kSubjectShare);
        alpha[i] =
            alphaByte((cubeDistance(pixels[i], back) - kBackdropShare) / (full - kBackdropShare));
    }
}

// The 1-2-1 blur in both directions, only where the alpha jumps from one end to the other
// between neighbours: a hard step gets a one-pixel soft edge, while strands and see-through
// parts, soft already, keep their values.
Plane edgeBlurred(const Plane& alpha, int width, int height) {
    Plane result = alpha;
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
QRgb unmixed(const Rgb& seen, int alpha, const Rgb& backdrop, int spill) {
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
    const std::vector<Rgb> pixels = pixelsOf(rgb);
    const Rgb key = rgbOf(qRgb(redOf(keyColour), greenOf(keyColour), blueOf(keyColour)));
    const ColourField light(rgb, surelyBackdrop(pixels, key), key, true);
    Plane alpha = rampAlpha(pixels, light, thresholds);
    const Plane distance = backdropDistance(backdropByLight(pixels, light), width, height);
    Plane inner(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i)
        inner[i] = alpha[i] == 255 && distance[i] > kInnerDistance;
    const ColourField subject(rgb, inner, key, false);
    refineNearBackdrop(alpha, pixels, light, subject, distance);
    alpha = edgeBlurred(alpha, width, height);

    const int spill = spillChannel(keyColour);
    QImage matte(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<QRgb*>(matte.scanLine(y));
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = row + x;
            to[x] = alpha[i] == 0 ? 0 : unmixed(pixels[i], alpha[i], light.at(i), spill);
        }
    }
    return matte;
}
