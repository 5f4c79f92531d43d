#include "imaging/lead_filter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "imaging/row_bands.h"
#include "imaging/vector_clones.h"

namespace {

// Window radius of the fit, in half-resolution pixels.
constexpr int kRadius = 2;

inline float lumaOf(float r, float g, float b) {
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

template <int S> inline float leadOf(float r, float g, float b) {
    const float c[3] = {r, g, b};
    return c[S] - std::max(c[(S + 1) % 3], c[(S + 2) % 3]);
}

// Luma and difference of a row of 0xAARRGGBB pixels.
template <int S>
void lumaAndLead(const std::uint32_t* pixels, int count, float* __restrict luma,
                 float* __restrict lead) {
    for (int i = 0; i < count; ++i) {
        const float r = static_cast<float>((pixels[i] >> 16) & 0xFFu);
        const float g = static_cast<float>((pixels[i] >> 8) & 0xFFu);
        const float b = static_cast<float>(pixels[i] & 0xFFu);
        luma[i] = lumaOf(r, g, b);
        lead[i] = leadOf<S>(r, g, b);
    }
}

LUMIVEX_CLONES
void lumaAndLeadRow(const std::uint32_t* pixels, int count, int screen, float* luma, float* lead) {
    if (screen == 0)
        lumaAndLead<0>(pixels, count, luma, lead);
    else if (screen == 1)
        lumaAndLead<1>(pixels, count, luma, lead);
    else
        lumaAndLead<2>(pixels, count, luma, lead);
}

// The mean over a (2 kRadius + 1) square window of a plane, edges repeated: rows first into
// running sums, then columns a whole row at a time so the loop vectorises.
LUMIVEX_CLONES
void addRows(const float* const* rows, int count, int width, float scale, float* __restrict out) {
    // Row by row into the output, each element summed in the rows' order from zero as one
    // running sum would: the loops over the row vectorise.
    for (int x = 0; x < width; ++x)
        out[x] = rows[0][x];
    for (int r = 1; r < count; ++r) {
        const float* row = rows[r];
        for (int x = 0; x < width; ++x)
            out[x] += row[x];
    }
    for (int x = 0; x < width; ++x)
        out[x] *= scale;
}

void boxMean(const float* plane, int width, int height, float* across, float* result,
             int bands) {
    const float over = 1.0f / (2 * kRadius + 1);
    forRowBands(height, bands, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const float* in = plane + std::size_t(y) * width;
            float* out = across + std::size_t(y) * width;
            float sum = 0;
            for (int d = -kRadius; d <= kRadius; ++d)
                sum += in[std::clamp(d, 0, width - 1)];
            for (int x = 0; x < width; ++x) {
                out[x] = sum * over;
                sum += in[std::min(x + kRadius + 1, width - 1)] - in[std::max(x - kRadius, 0)];
            }
        }
    });
    forRowBands(height, bands, [&](int first, int last) {
        const float* rows[2 * kRadius + 1];
        for (int y = first; y < last; ++y) {
            for (int d = -kRadius; d <= kRadius; ++d)
                rows[d + kRadius] = across + std::size_t(std::clamp(y + d, 0, height - 1)) * width;
            addRows(rows, 2 * kRadius + 1, width, over, result + std::size_t(y) * width);
        }
    });
}

using Plane = std::unique_ptr<float[]>;

Plane newPlane(std::size_t count) {
    return std::make_unique_for_overwrite<float[]>(count);
}

// Doubles a row: each full-resolution pixel between the two half-resolution centres nearest,
// a quarter and three quarters of the way.
LUMIVEX_CLONES
void doubleRow(const float* half, int halfWidth, int width, float* __restrict out) {
    out[0] = half[0];
    for (int k = 0; k + 1 < halfWidth; ++k) {
        const float step = half[k + 1] - half[k];
        if (2 * k + 1 < width)
            out[2 * k + 1] = half[k] + 0.25f * step;
        if (2 * k + 2 < width)
            out[2 * k + 2] = half[k] + 0.75f * step;
    }
    if (2 * halfWidth - 1 < width)
        out[2 * halfWidth - 1] = half[halfWidth - 1];
}

LUMIVEX_CLONES
void blendRow(const float* luma, const float* raw, const float* slope, const float* offset,
              const float* trust, int count, float* __restrict lead) {
    for (int i = 0; i < count; ++i)
        lead[i] = raw[i] + trust[i] * (slope[i] * luma[i] + offset[i] - raw[i]);
}

// Blurs a plane in place by {side, 1 - 2 side, side} along rows, then along columns, edges
// repeated.
void blurThree(float* plane, int width, int height, float side) {
    std::vector<float> line(std::max(width, height));
    const auto blurLine = [&](int count, auto at) {
        for (int i = 0; i < count; ++i)
            line[i] = at(i);
        for (int i = 0; i < count; ++i)
            at(i) = (1 - 2 * side) * line[i] +
                    side * (line[std::max(i - 1, 0)] + line[std::min(i + 1, count - 1)]);
    };
    for (int y = 0; y < height; ++y)
        blurLine(width, [&](int x) -> float& { return plane[std::size_t(y) * width + x]; });
    for (int x = 0; x < width; ++x)
        blurLine(height, [&](int y) -> float& { return plane[std::size_t(y) * width + x]; });
}

} // namespace

LeadFilter::LeadFilter(const QImage& rgb, int screen, float lumaNoise, float leadNoise, int bands)
    : rgb_(rgb), screen_(screen), bands_(bands), halfWidth_((rgb.width() + 1) / 2),
      halfHeight_((rgb.height() + 1) / 2) {
    const std::size_t count = std::size_t(halfWidth_) * halfHeight_;
    const Plane luma = newPlane(count);
    const Plane lead = newPlane(count);
    // Steps of the difference and the luma from one pixel to the next and over two.
    struct Steps {
        double one = 0;
        double two = 0;
        double lumaOne = 0;
        double lumaTwo = 0;
    };
    // Each pair of rows' own, summed in the order of the rows: the same sums on any number of
    // bands.
    std::vector<Steps> steps(halfHeight_);
    const int width = rgb.width();
    // Bands of half-resolution rows: both photo rows of a pair in one band.
    forRowBands(halfHeight_, bands, [&](int firstHalf, int lastHalf) {
        std::vector<float> rowLuma(width), rowLead(width);
        for (int y = 2 * firstHalf; y < std::min(2 * lastHalf, rgb.height()); ++y) {
            lumaAndLeadRow(reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y)), width,
                           screen, rowLuma.data(), rowLead.data());
            Steps& counted = steps[y / 2];
            for (int x = 0; x + 2 < width; x += 2) {
                counted.one += std::abs(rowLead[x + 1] - rowLead[x]);
                counted.two += std::abs(rowLead[x + 2] - rowLead[x]);
                counted.lumaOne += std::abs(rowLuma[x + 1] - rowLuma[x]);
                counted.lumaTwo += std::abs(rowLuma[x + 2] - rowLuma[x]);
            }
            float* l = luma.get() + std::size_t(y / 2) * halfWidth_;
            float* d = lead.get() + std::size_t(y / 2) * halfWidth_;
            // Odd edges count their last pixel twice; the even row of a pair sets, the odd one
            // adds.
            const float weight = (y / 2 * 2 + 1 < rgb.height()) ? 0.25f : 0.5f;
            const bool first = y % 2 == 0;
            for (int k = 0; k < halfWidth_; ++k) {
                const int x = 2 * k;
                const bool pair = x + 1 < width;
                const float sumLuma = pair ? rowLuma[x] + rowLuma[x + 1] : 2 * rowLuma[x];
                const float sumLead = pair ? rowLead[x] + rowLead[x + 1] : 2 * rowLead[x];
                l[k] = (first ? 0.0f : l[k]) + sumLuma * weight;
                d[k] = (first ? 0.0f : d[k]) + sumLead * weight;
            }
        }
    });
    double oneStep = 0;
    double twoSteps = 0;
    double lumaOneStep = 0;
    double lumaTwoSteps = 0;
    for (const Steps& pair : steps) {
        oneStep += pair.one;
        twoSteps += pair.two;
        lumaOneStep += pair.lumaOne;
        lumaTwoSteps += pair.lumaTwo;
    }
    // Regularised by the variance of the noise of a mean of four pixels: noise alone makes
    // little slope, a strand's dip in the luma makes its full slope.
    // Chroma stored at half resolution (4:2:0 JPEG) changes little from one pixel to the next
    // against two: nothing of its own to keep at full resolution, the line is trusted throughout.
    // Chroma at full resolution changes as much in one step as in two, at edges and in noise.
    const bool halfChroma = oneStep < 0.7 * twoSteps;
    // JPEG's decoder spreads each chroma sample a quarter of the way into its neighbours, so the
    // pairs' mean of the difference weighs three samples 1:6:1: the luma blurred the same way
    // keeps the line fitted between them at its full slope (a one-pixel strand's fine luma
    // against its blurred colour would flatten it). Only where the luma does change more from
    // one pixel to the next than the difference: a picture smooth in both (scaled down, drawn)
    // has nothing blurred to make up for.
    if (halfChroma && lumaOneStep * twoSteps > 1.05 * oneStep * lumaTwoSteps)
        blurThree(luma.get(), halfWidth_, halfHeight_, 0.125f);
    fit(luma.get(), lead.get(), std::max(lumaNoise * lumaNoise / 4, 0.0625f),
        halfChroma ? 0.0f : std::max(leadNoise * leadNoise / 4, 0.0625f));
}

// Per window: slope = cov(luma, lead) / (var(luma) + regular), offset = mean lead - slope *
// mean luma; each pixel then takes the mean of the lines of the windows over it.
void LeadFilter::fit(const float* luma, const float* lead, float regular, float noise) {
    const int w = halfWidth_;
    const int h = halfHeight_;
    const std::size_t count = std::size_t(w) * h;
    const Plane scratch = newPlane(count);
    const Plane values = newPlane(count);
    const auto meanOf = [&](const auto& value) {
        for (std::size_t i = 0; i < count; ++i)
            values[i] = value(i);
        Plane mean = newPlane(count);
        boxMean(values.get(), w, h, scratch.get(), mean.get(), bands_);
        return mean;
    };
    const Plane meanLuma = meanOf([&](std::size_t i) { return luma[i]; });
    const Plane meanLead = meanOf([&](std::size_t i) { return lead[i]; });
    const Plane slope = meanOf([&](std::size_t i) { return luma[i] * luma[i]; });
    const Plane offset = meanOf([&](std::size_t i) { return luma[i] * lead[i]; });
    const Plane trust = meanOf([&](std::size_t i) { return lead[i] * lead[i]; });
    // In place: slope holds the mean squared luma, offset the mean product, trust the mean
    // squared difference until each is replaced.
    for (std::size_t i = 0; i < count; ++i) {
        const float variance = std::max(slope[i] - meanLuma[i] * meanLuma[i], 0.0f);
        const float covariance = offset[i] - meanLuma[i] * meanLead[i];
        const float leadVariance = std::max(trust[i] - meanLead[i] * meanLead[i], 0.0f);
        slope[i] = covariance / (variance + regular);
        offset[i] = meanLead[i] - slope[i] * meanLuma[i];
        // What the line leaves of the difference's variance, against what noise leaves.
        const float unexplained = std::max(leadVariance - slope[i] * covariance, 0.0f);
        trust[i] = noise > 0 ? std::min(1.0f, 4.0f * noise / std::max(unexplained, 1e-6f)) : 1.0f;
    }
    slope_ = meanOf([&](std::size_t i) { return slope[i]; });
    offset_ = meanOf([&](std::size_t i) { return offset[i]; });
    trust_ = meanOf([&](std::size_t i) { return trust[i]; });
}

// A half-resolution plane along a full-resolution row, bilinear between centres.
void LeadFilter::expandRow(const Plane& plane, int y, std::vector<float>& mixed, float* out) const {
    const float fy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.0f, halfHeight_ - 1.0f);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, halfHeight_ - 1);
    const float wy = fy - y0;
    const float* top = plane.get() + std::size_t(y0) * halfWidth_;
    const float* bottom = plane.get() + std::size_t(y1) * halfWidth_;
    for (int x = 0; x < halfWidth_; ++x)
        mixed[x] = top[x] + (bottom[x] - top[x]) * wy;
    doubleRow(mixed.data(), halfWidth_, rgb_.width(), out);
}

void LeadFilter::row(int y, float* lead) const {
    const int width = rgb_.width();
    std::vector<float> luma(width), raw(width), slope(width), offset(width), trust(width);
    std::vector<float> mixed(halfWidth_);
    lumaAndLeadRow(reinterpret_cast<const std::uint32_t*>(rgb_.constScanLine(y)), width, screen_,
                   luma.data(), raw.data());
    expandRow(slope_, y, mixed, slope.data());
    expandRow(offset_, y, mixed, offset.data());
    expandRow(trust_, y, mixed, trust.data());
    blendRow(luma.data(), raw.data(), slope.data(), offset.data(), trust.data(), width, lead);
}
