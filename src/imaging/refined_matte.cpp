#include "imaging/refined_matte.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/colour_field.h"
#include "imaging/refined_matte_kernels.h"

namespace {

namespace mk = matte_kernels;

// Below this cube distance from the light behind it a pixel is backdrop.
constexpr float kBackdropShare = 0.03f;
// Compression noise: a pixel within this chroma distance of the light and this much of its
// brightness is backdrop too (JPEG ringing around the subject would otherwise print as specks).
constexpr float kNoiseChroma = 9.0f;
constexpr float kNoiseShade = 20.0f;
// Pixels this near the backdrop get their alpha from the cube distance.
constexpr int kNearBackdrop = 32;
// Solid subject: at least this far from the backdrop, fully subject by the chroma ramp and at
// least this far from the light toward the cube's edge (see-through parts over the backdrop,
// a scarf's ends, fall short of it). Solid pixels are opaque, and the subject's colours are
// measured from them.
constexpr int kSolidDistance = 16;
constexpr float kSolidCube = 0.3f;

// A plane of values, not filled in when made: every pass writes all of it.
template <typename T> class Buffer {
public:
    explicit Buffer(std::size_t size) : values_(std::make_unique_for_overwrite<T[]>(size)) {}
    T* data() { return values_.get(); }
    const T* data() const { return values_.get(); }
    T& operator[](std::size_t i) { return values_[i]; }
    const T& operator[](std::size_t i) const { return values_[i]; }

private:
    std::unique_ptr<T[]> values_;
};

using Plane = Buffer<std::uint8_t>;
using Floats = Buffer<float>;

// A picture as three float planes.
struct Planes {
    Planes(int w, int h) : width(w), height(h), red(count()), green(count()), blue(count()) {}
    std::size_t count() const { return static_cast<std::size_t>(width) * height; }
    mk::ColourPlanes view() const { return {red.data(), green.data(), blue.data()}; }

    int width;
    int height;
    Floats red;
    Floats green;
    Floats blue;
};

Planes planesOf(const QImage& rgb) {
    Planes planes(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * rgb.width();
        mk::unpack(reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y)), rgb.width(),
                   planes.red.data() + at, planes.green.data() + at, planes.blue.data() + at);
    }
    return planes;
}

// The cube distance that counts as wholly subject at each pixel: how far the subject measured
// nearby lies from the light, worked out per block and read between block centres.
Floats fullShares(const ColourField& subject, const ColourField& light, int width, int height) {
    std::vector<float> grid(static_cast<std::size_t>(subject.columns()) * subject.rows());
    for (int by = 0; by < subject.rows(); ++by)
        for (int bx = 0; bx < subject.columns(); ++bx) {
            const Rgb& f = subject.block(bx, by);
            const Rgb& back = light.block(bx, by);
            float share = 0;
            for (int i = 0; i < 3; ++i) {
                const float room = f[i] >= back[i] ? 255.0f - back[i] : back[i];
                share = std::max(share, std::abs(f[i] - back[i]) / std::max(room, 0.5f));
            }
            grid[static_cast<std::size_t>(by) * subject.columns() + bx] =
                subject.empty() ? 1.0f : std::max(0.3f, share);
        }
    Floats full(static_cast<std::size_t>(width) * height);
    ColourField::expandGrid(grid.data(), subject.columns(), subject.rows(), width, height,
                            full.data());
    return full;
}

// The one-pixel blur of hard steps, a row at a time with the edge pixels repeated.
Plane edgeBlurred(const Plane& alpha, int width, int height) {
    Plane result(static_cast<std::size_t>(width) * height);
    std::array<std::vector<std::uint8_t>, 3> padded;
    const auto pad = [&](int y, std::vector<std::uint8_t>& row) {
        const std::uint8_t* from =
            alpha.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width;
        row.clear();
        row.push_back(from[0]);
        row.insert(row.end(), from, from + width);
        row.push_back(from[width - 1]);
    };
    pad(-1, padded[0]);
    pad(0, padded[1]);
    for (int y = 0; y < height; ++y) {
        pad(y + 1, padded[(y + 2) % 3]);
        mk::blurSteps(padded[y % 3].data(), padded[(y + 1) % 3].data(), padded[(y + 2) % 3].data(),
                      width, 224, result.data() + static_cast<std::size_t>(y) * width);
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

} // namespace

QImage refineMatte(const QImage& photo, Colour keyColour, MatteThresholds thresholds) {
    if (photo.isNull())
        return {};
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const Planes picture = planesOf(rgb);
    const std::size_t count = picture.count();
    const float key[3] = {static_cast<float>(redOf(keyColour)),
                          static_cast<float>(greenOf(keyColour)),
                          static_cast<float>(blueOf(keyColour))};

    Plane marks(count);
    mk::markShadedKey(picture.view(), count, key, 8.0f, marks.data());
    const ColourField lightField(picture.view(), width, height, marks.data(),
                                 {key[0], key[1], key[2]}, true);
    Planes light(width, height);
    lightField.expand(light.red.data(), light.green.data(), light.blue.data());

    const float low = static_cast<float>(std::max(0, thresholds.key));
    const float span = static_cast<float>(std::max(1, thresholds.subject - thresholds.key));
    Plane ramp(count);
    Floats cube(count);
    Plane backdrop(count);
    mk::measure(
        picture.view(), light.view(), count,
        {lumaOf(Rgb{key[0], key[1], key[2]}), low, span, kBackdropShare, kNoiseChroma, kNoiseShade},
        ramp.data(), cube.data(), backdrop.data());

    Plane solid(count);
    mk::dilate(backdrop.data(), width, height, kSolidDistance, solid.data());
    for (std::size_t i = 0; i < count; ++i)
        solid[i] = (ramp[i] == 255) & !solid[i] & (cube[i] >= kSolidCube);
    const ColourField subject(picture.view(), width, height, solid.data(), {key[0], key[1], key[2]},
                              false);
    const Floats full = fullShares(subject, lightField, width, height);

    Plane near(count);
    mk::dilate(backdrop.data(), width, height, kNearBackdrop, near.data());
    Plane alpha(count);
    mk::blendAlpha(
        {ramp.data(), cube.data(), full.data(), backdrop.data(), near.data(), solid.data()}, count,
        kBackdropShare, alpha.data());
    alpha = edgeBlurred(alpha, width, height);

    QImage matte(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width;
        const mk::ColourPlanes pictureRow{picture.red.data() + at, picture.green.data() + at,
                                          picture.blue.data() + at};
        const mk::ColourPlanes lightRow{light.red.data() + at, light.green.data() + at,
                                        light.blue.data() + at};
        mk::unmix(pictureRow, lightRow, alpha.data() + at, width, key, spillChannel(keyColour),
                  reinterpret_cast<std::uint32_t*>(matte.scanLine(y)));
    }
    return matte;
}

// The backdrop fills the photo's border: the median of each channel over the outermost
// twentieth on every side.
Colour findBackdropColour(const QImage& photo) {
    if (photo.isNull())
        return 0;
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    const int band = std::max(1, std::min(rgb.width(), rgb.height()) / 20);
    std::array<std::vector<int>, 3> channels;
    const int step = std::max(1, (rgb.width() + rgb.height()) / 400);
    for (int y = 0; y < rgb.height(); y += step) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const bool edgeRow = y < band || y >= rgb.height() - band;
        for (int x = 0; x < rgb.width(); x += edgeRow ? step : 1) {
            if (!edgeRow && x >= band && x < rgb.width() - band)
                x = rgb.width() - band;
            channels[0].push_back(qRed(row[x]));
            channels[1].push_back(qGreen(row[x]));
            channels[2].push_back(qBlue(row[x]));
        }
    }
    std::array<int, 3> median{};
    for (int i = 0; i < 3; ++i) {
        auto& c = channels[i];
        std::nth_element(c.begin(), c.begin() + c.size() / 2, c.end());
        median[i] = c[c.size() / 2];
    }
    return colourFromRgb(median[0], median[1], median[2]);
}

QImage keySubject(const QImage& photo, const MatteOptions& options) {
    if (photo.isNull())
        return {};
    return refineMatte(photo, options.keyColour.value_or(findBackdropColour(photo)));
}
