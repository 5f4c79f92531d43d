#include "imaging/lead_filter.h"

#include <algorithm>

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
// running sums, then columns.
std::vector<float> boxMean(const std::vector<float>& plane, int width, int height) {
    std::vector<float> across(plane.size());
    const float over = 1.0f / (2 * kRadius + 1);
    for (int y = 0; y < height; ++y) {
        const float* in = plane.data() + std::size_t(y) * width;
        float* out = across.data() + std::size_t(y) * width;
        float sum = 0;
        for (int d = -kRadius; d <= kRadius; ++d)
            sum += in[std::clamp(d, 0, width - 1)];
        for (int x = 0; x < width; ++x) {
            out[x] = sum * over;
            sum += in[std::min(x + kRadius + 1, width - 1)] - in[std::max(x - kRadius, 0)];
        }
    }
    std::vector<float> result(plane.size(), 0.0f);
    for (int d = -kRadius; d <= kRadius; ++d) {
        // Adds row y + d to every row y, whole rows at a time so the loop vectorises.
        for (int y = 0; y < height; ++y) {
            const float* in = across.data() + std::size_t(std::clamp(y + d, 0, height - 1)) * width;
            float* out = result.data() + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] += in[x] * over;
        }
    }
    return result;
}

} // namespace

LeadFilter::LeadFilter(const QImage& rgb, int screen, float lumaNoise)
    : rgb_(rgb), screen_(screen), halfWidth_((rgb.width() + 1) / 2),
      halfHeight_((rgb.height() + 1) / 2) {
    const std::size_t count = std::size_t(halfWidth_) * halfHeight_;
    std::vector<float> luma(count, 0.0f), lead(count, 0.0f);
    std::vector<float> rowLuma(rgb.width()), rowLead(rgb.width());
    for (int y = 0; y < rgb.height(); ++y) {
        lumaAndLeadRow(reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y)), rgb.width(),
                       screen, rowLuma.data(), rowLead.data());
        float* l = luma.data() + std::size_t(y / 2) * halfWidth_;
        float* d = lead.data() + std::size_t(y / 2) * halfWidth_;
        // Odd edges count their last pixel twice.
        const float weight = (y / 2 * 2 + 1 < rgb.height()) ? 0.25f : 0.5f;
        for (int x = 0; x < rgb.width(); ++x) {
            const float w = (x / 2 * 2 + 1 < rgb.width()) ? weight : 2 * weight;
            l[x / 2] += rowLuma[x] * w;
            d[x / 2] += rowLead[x] * w;
        }
    }
    // Regularised by the variance of the noise of a mean of four pixels: noise alone makes
    // little slope, a strand's dip in the luma makes its full slope.
    fit(luma, lead, std::max(lumaNoise * lumaNoise / 4, 0.0625f));
}

// Per window: slope = cov(luma, lead) / (var(luma) + regular), offset = mean lead - slope *
// mean luma; each pixel then takes the mean of the lines of the windows over it.
void LeadFilter::fit(const std::vector<float>& luma, const std::vector<float>& lead,
                     float regular) {
    const std::size_t count = luma.size();
    std::vector<float> lumaSquared(count), product(count);
    for (std::size_t i = 0; i < count; ++i) {
        lumaSquared[i] = luma[i] * luma[i];
        product[i] = luma[i] * lead[i];
    }
    const std::vector<float> meanLuma = boxMean(luma, halfWidth_, halfHeight_);
    const std::vector<float> meanLead = boxMean(lead, halfWidth_, halfHeight_);
    const std::vector<float> meanSquared = boxMean(lumaSquared, halfWidth_, halfHeight_);
    const std::vector<float> meanProduct = boxMean(product, halfWidth_, halfHeight_);
    std::vector<float> slope(count), offset(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float variance = meanSquared[i] - meanLuma[i] * meanLuma[i];
        const float covariance = meanProduct[i] - meanLuma[i] * meanLead[i];
        slope[i] = covariance / (std::max(variance, 0.0f) + regular);
        offset[i] = meanLead[i] - slope[i] * meanLuma[i];
    }
    slope_ = boxMean(slope, halfWidth_, halfHeight_);
    offset_ = boxMean(offset, halfWidth_, halfHeight_);
}

// The coefficients along a full-resolution row, bilinear between half-resolution centres.
void LeadFilter::coefficientsRow(int y, std::vector<float>& slope,
                                 std::vector<float>& offset) const {
    const float fy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.0f, halfHeight_ - 1.0f);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, halfHeight_ - 1);
    const float wy = fy - y0;
    const int width = rgb_.width();
    const auto expand = [&](const std::vector<float>& plane, std::vector<float>& out) {
        const float* top = plane.data() + std::size_t(y0) * halfWidth_;
        const float* bottom = plane.data() + std::size_t(y1) * halfWidth_;
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((x + 0.5f) / 2 - 0.5f, 0.0f, halfWidth_ - 1.0f);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, halfWidth_ - 1);
            const float wx = fx - x0;
            const float upper = top[x0] + (top[x1] - top[x0]) * wx;
            const float lower = bottom[x0] + (bottom[x1] - bottom[x0]) * wx;
            out[x] = upper + (lower - upper) * wy;
        }
    };
    expand(slope_, slope);
    expand(offset_, offset);
}

void LeadFilter::row(int y, float* lead) const {
    const int width = rgb_.width();
    std::vector<float> luma(width), raw(width), slope(width), offset(width);
    lumaAndLeadRow(reinterpret_cast<const std::uint32_t*>(rgb_.constScanLine(y)), width, screen_,
                   luma.data(), raw.data());
    coefficientsRow(y, slope, offset);
    for (int x = 0; x < width; ++x)
        lead[x] = slope[x] * luma[x] + offset[x];
}
