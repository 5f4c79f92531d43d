#include "imaging/refined_matte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/colour_field.h"
#include "imaging/lead_filter.h"
#include "imaging/refined_matte_kernels.h"
#include "imaging/refined_matte_ring.h"
#include "imaging/row_bands.h"

namespace {

namespace mk = matte_kernels;

// Noise margins, in standard deviations of the noise measured on the backdrop.
constexpr float kSpread = 3.0f;
// Gates of the backdrop's pixels, in robust standard deviations of their spread.
constexpr float kGate = 5.0f;
// A backdrop whose leading channel leads the others by less than this has no colour to key by.
constexpr float kLeastLead = 16.0f;
// Every tolerance step of this many moves the ramp's margins by a factor of two.
constexpr float kToleranceOctave = 15.0f;

Rgb rgbOf(std::uint32_t pixel) {
    return {static_cast<float>((pixel >> 16) & 0xFFu), static_cast<float>((pixel >> 8) & 0xFFu),
            static_cast<float>(pixel & 0xFFu)};
}

int leadingChannel(const Rgb& c) {
    return static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin());
}

float leadOf(const Rgb& c, int screen) {
    return c[screen] - std::max(c[(screen + 1) % 3], c[(screen + 2) % 3]);
}

float cosineBetween(const Rgb& a, const Rgb& b) {
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const float norms = std::sqrt((a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) *
                                  (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
    return norms > 0 ? dot / norms : 0.0f;
}

// The robust standard deviation of values centred on zero: 1.4826 times the median size.
float robustSpread(std::vector<float>& values) {
    if (values.empty())
        return 0;
    for (float& v : values)
        v = std::abs(v);
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return 1.4826f * *middle;
}

// Three arrays of a row's worth of floats.
struct RowColours {
    explicit RowColours(int width) : red(width), green(width), blue(width) {}
    mk::RowLight view() const { return {red.data(), green.data(), blue.data()}; }
    Rgb at(int x) const { return {red[x], green[x], blue[x]}; }
    std::vector<float> red;
    std::vector<float> green;
    std::vector<float> blue;
};

// The light on the backdrop behind every pixel: a slow field measured from the frame, or the
// clean plate times a slow field of gains that brings it to the photo's exposure.
class BackdropLight {
public:
    BackdropLight(ColourField field, QImage plate)
        : field_(std::move(field)), plate_(std::move(plate)) {}

    void row(int y, RowColours& out) const {
        field_.row(y, out.red.data(), out.green.data(), out.blue.data());
        if (plate_.isNull())
            return;
        const auto* plate = reinterpret_cast<const std::uint32_t*>(plate_.constScanLine(y));
        for (int x = 0; x < plate_.width(); ++x) {
            const Rgb p = rgbOf(plate[x]);
            out.red[x] *= p[0];
            out.green[x] *= p[1];
            out.blue[x] *= p[2];
        }
    }

private:
    ColourField field_;
    QImage plate_;
};

// The photo read every `stride` rows and columns: enough to measure slow fields and spreads.
class Sampler {
public:
    explicit Sampler(const QImage& rgb)
        : rgb_(rgb),
          stride_(std::max(
              2, static_cast<int>(std::sqrt(double(rgb.width()) * rgb.height() / 1.5e6)))) {}

    int stride() const { return stride_; }

    // Calls visit(x, y, colour, light) for every sample, the light read from `light`.
    template <typename Visit> void each(const BackdropLight* light, Visit visit) const {
        RowColours lit(rgb_.width());
        for (int y = 0; y < rgb_.height(); y += stride_) {
            if (light)
                light->row(y, lit);
            const auto* row = reinterpret_cast<const std::uint32_t*>(rgb_.constScanLine(y));
            for (int x = 0; x < rgb_.width(); x += stride_)
                visit(x, y, rgbOf(row[x]), light ? lit.at(x) : Rgb{});
        }
    }

private:
    const QImage& rgb_;
    int stride_;
};

int blockSize(const QImage& rgb) {
    return std::clamp(std::min(rgb.width(), rgb.height()) / 64, 8, 32);
}

// What the matte knows of the backdrop once measured.
struct Backdrop {
    int screen = -1;     // the channel that leads in it
    Rgb spread;          // robust standard deviation of its channels around the light
    BackdropLight light; // its colour behind each pixel
    bool surely(const Rgb& c, const Rgb& lit) const {
        return std::abs(c[0] - lit[0]) <= kGate * spread[0] &&
               std::abs(c[1] - lit[1]) <= kGate * spread[1] &&
               std::abs(c[2] - lit[2]) <= kGate * spread[2];
    }
};

// The angle around the key colour that holds the backdrop: the border of a portrait is mostly
// backdrop, so the median of its angles to the key and their spread bound it.
float gateCosine(const QImage& rgb, const Rgb& key, const Sampler& samples) {
    const int band = std::max(1, std::min(rgb.width(), rgb.height()) / 20);
    std::vector<float> angles;
    samples.each(nullptr, [&](int x, int y, const Rgb& c, const Rgb&) {
        if (x < band || y < band || x >= rgb.width() - band || y >= rgb.height() - band)
            angles.push_back(std::acos(std::clamp(cosineBetween(c, key), -1.0f, 1.0f)));
    });
    if (angles.empty())
        return 1.0f;
    auto middle = angles.begin() + static_cast<std::ptrdiff_t>(angles.size() / 2);
    std::nth_element(angles.begin(), middle, angles.end());
    const float median = *middle;
    for (float& a : angles)
        a -= median;
    // A floor for the 8-bit steps of dim pixels.
    const float angle = median + kGate * std::max(robustSpread(angles), 0.01f);
    return std::cos(std::min(angle, 1.5f));
}

// The least lead a pixel of the backdrop has: half the lead of the dimmest tenth of the border's
// pixels within the key's angle. Dark clothes can lie within the angle (a dark blue cloth points
// the way a blue backdrop does) but lead by far less than any part of the backdrop.
float leastBackdropLead(const QImage& rgb, const Rgb& key, float cosine, const Sampler& samples) {
    const int band = std::max(1, std::min(rgb.width(), rgb.height()) / 20);
    const int screen = leadingChannel(key);
    std::vector<float> leads;
    samples.each(nullptr, [&](int x, int y, const Rgb& c, const Rgb&) {
        if ((x < band || y < band || x >= rgb.width() - band || y >= rgb.height() - band) &&
            cosineBetween(c, key) >= cosine && leadOf(c, screen) > 0)
            leads.push_back(leadOf(c, screen));
    });
    if (leads.empty())
        return 0;
    auto tenth = leads.begin() + static_cast<std::ptrdiff_t>(leads.size() / 10);
    std::nth_element(leads.begin(), tenth, leads.end());
    return 0.5f * *tenth;
}

// The plate's noise, one standard deviation a channel: the spread of the steps between
// neighbours along rows (the light's slow changes take no part), over the square root of two.
std::array<int, 3> plateNoise(const QImage& plate) {
    std::array<std::vector<float>, 3> steps;
    const int stride = std::max(1, plate.height() / 200);
    for (int y = 0; y < plate.height(); y += stride) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(plate.constScanLine(y));
        for (int x = 0; x + 1 < plate.width(); x += 2)
            for (int c = 0; c < 3; ++c)
                steps[c].push_back(float((row[x + 1] >> (16 - 8 * c)) & 0xFFu) -
                                   float((row[x] >> (16 - 8 * c)) & 0xFFu));
    }
    std::array<int, 3> noise{};
    for (int c = 0; c < 3; ++c)
        noise[c] = static_cast<int>(std::lround(robustSpread(steps[c]) / std::sqrt(2.0f)));
    return noise;
}

// Takes the plate's own noise out: each channel becomes the mean of the pixels within
// kPlateRadius along the row, then along the column, that lie within kPlateGate of its noise
// of it. A backdrop is smooth and its noise is not; the gate keeps the plate's steps of light.
constexpr int kPlateRadius = 6;
constexpr int kPlateGate = 3;

void smoothLine(const std::uint32_t* in, std::size_t step, int count, std::array<int, 3> gate,
                std::uint32_t* out, std::size_t outStep) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t centre = in[i * step];
        std::uint32_t result = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const int v = int((centre >> shift) & 0xFFu);
            int sum = 0, n = 0;
            for (int d = std::max(0, i - kPlateRadius); d <= std::min(count - 1, i + kPlateRadius);
                 ++d) {
                const int w = int((in[d * step] >> shift) & 0xFFu);
                if (std::abs(w - v) <= gate[c])
                    sum += w, ++n;
            }
            result |= std::uint32_t((sum + n / 2) / n) << shift;
        }
        out[i * outStep] = result;
    }
}

QImage smoothedPlate(const QImage& plate) {
    std::array<int, 3> gate = plateNoise(plate);
    for (int& g : gate)
        g = std::max(1, kPlateGate * g);
    QImage across(plate.size(), QImage::Format_RGB32);
    for (int y = 0; y < plate.height(); ++y)
        smoothLine(reinterpret_cast<const std::uint32_t*>(plate.constScanLine(y)), 1, plate.width(),
                   gate, reinterpret_cast<std::uint32_t*>(across.scanLine(y)), 1);
    QImage result(plate.size(), QImage::Format_RGB32);
    const std::size_t stride = std::size_t(across.bytesPerLine()) / 4;
    for (int x = 0; x < plate.width(); ++x)
        smoothLine(reinterpret_cast<const std::uint32_t*>(across.constBits()) + x, stride,
                   plate.height(), gate, reinterpret_cast<std::uint32_t*>(result.bits()) + x,
                   std::size_t(result.bytesPerLine()) / 4);
    return result;
}

// The scaled clean plate (RGB32 of the photo's size) with its noise taken out, or null.
QImage platedTo(const QImage& plate, QSize size) {
    if (plate.isNull())
        return {};
    return smoothedPlate(plate.convertToFormat(QImage::Format_RGB32)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The field of the chosen samples: their colours, or with a plate their gains over it.
template <typename Choose>
ColourField fieldOf(const QImage& rgb, const QImage& plate, const Sampler& samples,
                    const BackdropLight* light, const Rgb& fallback, Choose choose) {
    ColourField field(rgb.width(), rgb.height(), blockSize(rgb));
    const int perBlock = field.block() / samples.stride();
    samples.each(light, [&](int x, int y, const Rgb& c, const Rgb& lit) {
        if (!choose(c, lit))
            return;
        const int bx = x / field.block();
        const int by = y / field.block();
        if (plate.isNull()) {
            field.add(bx, by, c[0], c[1], c[2]);
            return;
        }
        const Rgb p = rgbOf(reinterpret_cast<const std::uint32_t*>(plate.constScanLine(y))[x]);
        field.add(bx, by, c[0] / std::max(p[0], 1.0f), c[1] / std::max(p[1], 1.0f),
                  c[2] / std::max(p[2], 1.0f));
    });
    field.finish(std::max(2.0f, perBlock * perBlock / 8.0f),
                 plate.isNull() ? fallback : Rgb{1, 1, 1});
    return field;
}

// Measures the backdrop: first the light of the pixels within the key's angle, then the spread
// of the colours around that light, then the light again from the pixels within that spread.
Backdrop measureBackdrop(const QImage& rgb, const Rgb& key, const QImage& plate) {
    const Sampler samples(rgb);
    const float cosine = gateCosine(rgb, key, samples);
    const int screen = leadingChannel(key);
    const float least = std::max(leastBackdropLead(rgb, key, cosine, samples), 0.0f);
    const auto nearKey = [&](const Rgb& c) {
        return cosineBetween(c, key) >= cosine && leadOf(c, screen) > least;
    };
    const BackdropLight loose(fieldOf(rgb, plate, samples, nullptr, key,
                                      [&](const Rgb& c, const Rgb&) { return nearKey(c); }),
                              plate);

    std::array<std::vector<float>, 3> residuals;
    samples.each(&loose, [&](int, int, const Rgb& c, const Rgb& lit) {
        if (!nearKey(c))
            return;
        for (int i = 0; i < 3; ++i)
            residuals[i].push_back(c[i] - lit[i]);
    });
    Rgb spread{};
    for (int i = 0; i < 3; ++i)
        spread[i] = std::max(0.5f, robustSpread(residuals[i]));
    Backdrop backdrop{screen, spread, loose};
    ColourField tight =
        fieldOf(rgb, plate, samples, &loose, key, [&](const Rgb& c, const Rgb& lit) {
            return nearKey(c) && backdrop.surely(c, lit);
        });
    backdrop.light = BackdropLight(std::move(tight), plate);
    return backdrop;
}

// The standard deviation of the filtered difference on the pixels surely backdrop.
float leadNoise(const QImage& rgb, const Backdrop& backdrop, const LeadFilter& filter) {
    const Sampler samples(rgb);
    std::vector<float> leads;
    std::vector<float> filtered(rgb.width());
    RowColours lit(rgb.width());
    for (int y = 0; y < rgb.height(); y += samples.stride()) {
        filter.row(y, filtered.data());
        backdrop.light.row(y, lit);
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += samples.stride())
            if (backdrop.surely(rgbOf(row[x]), lit.at(x)))
                leads.push_back(filtered[x] - leadOf(lit.at(x), backdrop.screen));
    }
    return std::max(0.25f, robustSpread(leads));
}

float lumaOf(const Rgb& c) {
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

// The standard deviation of the luma's noise from pixel to pixel on the backdrop: the spread of
// the steps between neighbours (the light's slow changes take no part), over the square root
// of two.
float lumaNoise(const QImage& rgb, const Backdrop& backdrop) {
    const Sampler samples(rgb);
    std::vector<float> steps;
    RowColours lit(rgb.width());
    for (int y = 0; y < rgb.height(); y += samples.stride()) {
        backdrop.light.row(y, lit);
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x + 1 < rgb.width(); x += samples.stride()) {
            const Rgb here = rgbOf(row[x]);
            const Rgb next = rgbOf(row[x + 1]);
            if (backdrop.surely(here, lit.at(x)) && backdrop.surely(next, lit.at(x + 1)))
                steps.push_back(lumaOf(next) - lumaOf(here));
        }
    }
    return std::max(0.25f, robustSpread(steps) / std::sqrt(2.0f));
}

// The spread of the backdrop's luma around the light's: its noise, JPEG's ringing and what the
// slow light misses, measured on the pixels surely backdrop.
float lumaDeviation(const QImage& rgb, const Backdrop& backdrop) {
    std::vector<float> deviations;
    Sampler(rgb).each(&backdrop.light, [&](int, int, const Rgb& c, const Rgb& lit) {
        if (backdrop.surely(c, lit))
            deviations.push_back(lumaOf(c) - lumaOf(lit));
    });
    return std::max(0.5f, robustSpread(deviations));
}

// The subject's luma along its outline: opaque pixels (`least` or more) with a see-through one
// (a quarter or less) a few pixels away, spread from there: the luma of the hair its strands
// leave from, not the face's. The field's first channel holds it; none: -1e6.
ColourField rimLuma(const QImage& rgb, const std::uint8_t* alpha, std::uint8_t least) {
    const Sampler samples(rgb);
    ColourField field(rgb.width(), rgb.height(), blockSize(rgb));
    const int reach = 2 * samples.stride();
    const auto at = [&](int x, int y) {
        return alpha[std::size_t(std::clamp(y, 0, rgb.height() - 1)) * rgb.width() +
                     std::clamp(x, 0, rgb.width() - 1)];
    };
    samples.each(nullptr, [&](int x, int y, const Rgb& c, const Rgb&) {
        if (at(x, y) < least)
            return;
        if (std::min({at(x - reach, y), at(x + reach, y), at(x, y - reach), at(x, y + reach)}) <=
            64)
            field.add(x / field.block(), y / field.block(), lumaOf(c), 0.0f, 0.0f);
    });
    field.finish(1.0f, Rgb{-1e6f, 0.0f, 0.0f});
    return field;
}

// The most the subject leads by of its own: a cloth's texture spreads its lead around the mean,
// and the whole of that spread (kOwnSpread standard deviations) is the cloth's.
constexpr float kOwnSpread = 1.0f;

// Turns the field of mean and mean squared leads into the subject's own lead (first channel)
// beside its mean lead (second), block by block.
void toOwnLead(ColourField& subject) {
    for (int by = 0; by < subject.rows(); ++by)
        for (int bx = 0; bx < subject.columns(); ++bx) {
            Rgb& block = subject.at(bx, by);
            const float mean = block[0];
            const float spread = std::sqrt(std::max(block[1] - mean * mean, 0.0f));
            block = {std::max(0.0f, mean + kOwnSpread * spread), mean, 0.0f};
        }
}

// The subject's own lead (its colour difference), measured in blocks whose samples are all at
// least `least` alpha (inside the subject) and spread from there: the field holds the own lead
// (as toOwnLead) and the mean lead.
ColourField subjectLeads(const QImage& rgb, const std::uint8_t* alpha, std::uint8_t least,
                         int screen, int* opaqueBlocks) {
    const Sampler samples(rgb);
    ColourField field(rgb.width(), rgb.height(), blockSize(rgb));
    std::vector<char> seeThrough(static_cast<std::size_t>(field.columns()) * field.rows(), 0);
    samples.each(nullptr, [&](int x, int y, const Rgb& c, const Rgb&) {
        const int bx = x / field.block();
        const int by = y / field.block();
        const float lead = leadOf(c, screen);
        if (alpha[static_cast<std::size_t>(y) * rgb.width() + x] >= least)
            field.add(bx, by, lead, lead * lead, 0.0f);
        else
            seeThrough[static_cast<std::size_t>(by) * field.columns() + bx] = 1;
    });
    *opaqueBlocks = 0;
    for (int by = 0; by < field.rows(); ++by)
        for (int bx = 0; bx < field.columns(); ++bx) {
            if (seeThrough[static_cast<std::size_t>(by) * field.columns() + bx])
                field.forget(bx, by);
            else
                ++*opaqueBlocks;
        }
    field.finish(1.0f, Rgb{-1.0f, 1.0f, 0.0f});
    toOwnLead(field);
    return field;
}

// The subject's own lead along a row (none where it has none).
void ownLeadRow(const ColourField& subject, int y, RowColours& scratch, std::vector<float>& own) {
    subject.row(y, own.data(), scratch.green.data(), scratch.blue.data());
}

// Whether some of the subject leads on the mean (cloth with some of the backdrop's colour):
// only then is the alpha measured again with the subject's own lead.
bool anyOwnLead(const ColourField& subject) {
    for (int by = 0; by < subject.rows(); ++by)
        for (int bx = 0; bx < subject.columns(); ++bx)
            if (subject.at(bx, by)[1] > 0)
                return true;
    return false;
}

// A row's backdrop light and the luma of the subject's outline near it (first channel).
struct StrandRows {
    explicit StrandRows(int width) : light(width), rim(width) {}
    RowColours light;
    RowColours rim;
};

// Raises the alpha of row `y`'s strands (lumaFloorRow), reading the row's light and the
// outline's luma into `rows`.
void findStrands(const QImage& rgb, const Backdrop& backdrop, const ColourField& rim,
                 float margin, int y, StrandRows& rows, std::uint8_t* alpha) {
    const int width = rgb.width();
    backdrop.light.row(y, rows.light);
    if (width <= 2 * mk::kThinReach)
        return;
    rim.row(y, rows.rim.red.data(), rows.rim.green.data(), rows.rim.blue.data());
    const int r = mk::kThinReach;
    const auto line = [&](int at) {
        return reinterpret_cast<const std::uint32_t*>(
                   rgb.constScanLine(std::clamp(at, 0, rgb.height() - 1))) +
               r;
    };
    mk::lumaFloorRow(line(y), line(y - r), line(y + r),
                     {rows.light.red.data() + r, rows.light.green.data() + r,
                      rows.light.blue.data() + r},
                     rows.rim.red.data() + r, width - 2 * r, margin,
                     alpha + std::size_t(y) * width + r);
}

// The photo as it is, opaque: a backdrop without a colour of its own cannot be keyed by colour.
QImage opaqueCopy(const QImage& rgb) {
    return rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage keySubject(const QImage& photo, const MatteOptions& options) {
    return keySubject(photo, options,
                      rowBandsFor(photo.isNull() ? 0 : std::int64_t(photo.width()) * photo.height()));
}

QImage keySubject(const QImage& photo, const MatteOptions& options, int bands) {
    if (photo.isNull() || std::int64_t(photo.width()) * photo.height() > kMaxMattePixels)
        return {};
    const QImage rgb = photo.format() == QImage::Format_RGB32
                           ? photo
                           : photo.convertToFormat(QImage::Format_RGB32);
    const Rgb key = rgbOf(options.keyColour ? toQColor(*options.keyColour).rgb()
                                            : toQColor(findBackdropColour(rgb)).rgb());
    if (leadOf(key, leadingChannel(key)) < kLeastLead)
        return opaqueCopy(rgb);
    const Backdrop backdrop = measureBackdrop(rgb, key, platedTo(options.cleanPlate, rgb.size()));
    const int s = backdrop.screen;
    const float lumaSpread = lumaNoise(rgb, backdrop);
    const LeadFilter filter(rgb, s, lumaSpread,
                            std::hypot(backdrop.spread[s], std::max(backdrop.spread[(s + 1) % 3],
                                                                    backdrop.spread[(s + 2) % 3])),
                            bands);
    const float noise = leadNoise(rgb, backdrop, filter);

    const float scale =
        std::exp2((std::clamp(options.tolerance, 1, 100) - MatteOptions::kDefaultTolerance) /
                  kToleranceOctave);
    const mk::Ramp ramp{kSpread * noise * scale, kSpread * noise / scale};
    const int width = rgb.width();
    // Every pass writes all of it: not filled in when made.
    const std::size_t count = static_cast<std::size_t>(width) * rgb.height();
    const std::unique_ptr<std::uint8_t[]> alpha =
        std::make_unique_for_overwrite<std::uint8_t[]>(count);
    const ColourField* subjectField = nullptr;
    const auto alphaPass = [&] {
        forRowBands(rgb.height(), bands, [&](int first, int last) {
            RowColours light(width);
            RowColours colours(width);
            std::vector<float> lead(width);
            std::vector<float> own(width, 0.0f);
            for (int y = first; y < last; ++y) {
                backdrop.light.row(y, light);
                filter.row(y, lead.data());
                if (subjectField)
                    ownLeadRow(*subjectField, y, colours, own);
                mk::alphaRow(lead.data(), own.data(), light.view(), width, backdrop.screen, ramp,
                             alpha.get() + std::size_t(y) * width);
            }
        });
    };
    alphaPass();
    // Clothes with some of the backdrop's colour in them: where the subject measured in its
    // inside leads in the backdrop's channel, that lead is its own, and opaque. Measured where
    // at least three quarters opaque, beyond the reach of see-through parts.
    int opaqueBlocks = 0;
    ColourField subject = subjectLeads(rgb, alpha.get(), 191, backdrop.screen, &opaqueBlocks);
    if (anyOwnLead(subject)) {
        subjectField = &subject;
        alphaPass();
        // Once more where the first pass left cloth see-through that is opaque now (more than a
        // fiftieth more blocks): measured there, its own lead keeps it so.
        int recovered = 0;
        ColourField again = subjectLeads(rgb, alpha.get(), 191, backdrop.screen, &recovered);
        if (recovered > opaqueBlocks + opaqueBlocks / 50) {
            subject = std::move(again);
            alphaPass();
        }
    }
    // Strands thinner than the chroma's resolution (4:2:0 JPEG keeps their luma, little of
    // their colour): their luma lifts their alpha.
    const float lumaMargin = kSpread * lumaDeviation(rgb, backdrop) * scale;
    const ColourField rim = rimLuma(rgb, alpha.get(), 191);
    // The ring of spill inside hard outlines made opaque: the alpha there steps from under a
    // tenth to over half within three pixels and reaches the core (0.97) within a fifteenth of
    // the frame's shorter side, the reach of the backdrop's light scaled with the photo.
    {
        const std::unique_ptr<std::uint8_t[]> marks =
            std::make_unique_for_overwrite<std::uint8_t[]>(count);
        hardenSpillRing(alpha.get(), marks.get(), width, rgb.height(),
                        {26, 140, 247, 3, std::max(3, std::min(width, rgb.height()) / 15)});
    }
    // Strands first, in every row: a strand's flanks need the rows on both sides of it. `found`
    // then keeps the strands the pass raised and the opaque pixels, nothing else: the flanks of
    // a soft outline or a blur are no strand's.
    const std::unique_ptr<std::uint8_t[]> found =
        std::make_unique_for_overwrite<std::uint8_t[]>(count);
    std::copy(alpha.get(), alpha.get() + count, found.get());
    forRowBands(rgb.height(), bands, [&](int first, int last) {
        StrandRows rows(width);
        for (int y = first; y < last; ++y) {
            findStrands(rgb, backdrop, rim, lumaMargin, y, rows, alpha.get());
            const std::size_t from = std::size_t(y) * width;
            for (std::size_t i = from; i < from + width; ++i)
                found[i] = alpha[i] > found[i] || alpha[i] == 255 ? alpha[i] : 0;
        }
    });
    // Then their flanks (the first and last rows have no row beyond them to read and are left as
    // they are), and the colours.
    const float flankLow = lumaMargin / kSpread;
    QImage matte(rgb.size(), QImage::Format_ARGB32_Premultiplied);
    // Rows reached from the bits once: scanLine() on several threads would race in detach().
    std::uint8_t* const matteBits = matte.bits();
    const qsizetype matteStride = matte.bytesPerLine();
    forRowBands(rgb.height(), bands, [&](int first, int last) {
        StrandRows rows(width);
        RowColours colours(width);
        std::vector<float> own(width);
        for (int y = first; y < last; ++y) {
            std::uint8_t* row = alpha.get() + std::size_t(y) * width;
            const std::uint8_t* before = found.get() + std::size_t(y) * width;
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
            backdrop.light.row(y, rows.light);
            if (y > 0 && y + 1 < rgb.height() && width > 2 * mk::kThinReach) {
                rim.row(y, rows.rim.red.data(), rows.rim.green.data(), rows.rim.blue.data());
                mk::lumaFlankRow(pixels, rows.light.view(), rows.rim.red.data(),
                                 {before - width, before, before + width}, width, flankLow,
                                 lumaMargin, row);
            }
            ownLeadRow(subject, y, colours, own);
            mk::unmixRow(pixels, rows.light.view(), row, own.data(), width, backdrop.screen,
                         reinterpret_cast<std::uint32_t*>(matteBits + y * matteStride));
        }
    });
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
