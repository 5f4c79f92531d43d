/*
 * Works out a row's alpha and then its premultiplied colour, keeping no state between calls.
 * alphaRow writes the alpha from the colour difference; lumaFloorRow and lumaFlankRow only raise
 * values already in the array, so it must be filled before them. unmixRow needs the finished
 * alpha, since both the backdrop's share and the spill limit scale with it.
 */
#include "imaging/refined_matte_kernels.h"

#include <algorithm>

#include "imaging/vector_clones.h"

namespace matte_kernels {

namespace {

inline float channelOf(std::uint32_t pixel, int shift) {
    return static_cast<float>((pixel >> shift) & 0xFFu);
}

// The other two channels wrap modulo 3: S = 1 gives 2 and 0. The lead is negative when either
// exceeds S.
template <int S> struct Lead {
    static constexpr int O1 = (S + 1) % 3;
    static constexpr int O2 = (S + 2) % 3;
    static float of(const float c[3]) { return c[S] - std::max(c[O1], c[O2]); }
};

template <int S>
void alphaWith(const float* lead, const float* own, RowLight light, int count, Ramp ramp,
               std::uint8_t* __restrict alpha) {
    for (int i = 0; i < count; ++i) {
        const float l[3] = {light.red[i], light.green[i], light.blue[i]};
        const float backdrop = Lead<S>::of(l);
        // A quarter of the backdrop's lead bounds the steepness when `own` comes close to it, and
        // 1 rules out dividing by zero. With backdrop 120, own 0, clear and opaque 10, span is
        // 100; a lead of 60 gives 50 * 2.55 = 127.5, stored as 128.
        const float span = std::max(
            std::max(backdrop - own[i] - ramp.clear - ramp.opaque, 0.25f * backdrop), 1.0f);
        const float a = (backdrop - lead[i] - ramp.clear) * (255.0f / span);
        alpha[i] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 255.0f) + 0.5f);
    }
}

template <int S>
void unmixWith(const std::uint32_t* pixels, RowLight light, const std::uint8_t* alpha,
               const float* allowed, int count, std::uint32_t* __restrict out) {
    for (int i = 0; i < count; ++i) {
        const float a = alpha[i];
        const float rest = 1.0f - a * (1.0f / 255.0f);
        // Capping at `a` keeps the pixel valid as premultiplied; `a` is whole, so the rounding
        // below cannot lift a channel past it.
        float c[3] = {std::clamp(channelOf(pixels[i], 16) - light.red[i] * rest, 0.0f, a),
                      std::clamp(channelOf(pixels[i], 8) - light.green[i] * rest, 0.0f, a),
                      std::clamp(channelOf(pixels[i], 0) - light.blue[i] * rest, 0.0f, a)};
        // The allowance shrinks with coverage: 20 at alpha 128 adds about 10.
        const float limit =
            std::max(c[Lead<S>::O1], c[Lead<S>::O2]) + allowed[i] * a * (1.0f / 255.0f);
        c[S] = std::min(c[S], limit);
        out[i] = (static_cast<std::uint32_t>(a) << 24) |
                 (static_cast<std::uint32_t>(c[0] + 0.5f) << 16) |
                 (static_cast<std::uint32_t>(c[1] + 0.5f) << 8) |
                 static_cast<std::uint32_t>(c[2] + 0.5f);
    }
}

inline float lumaOf(std::uint32_t pixel) {
    return 0.299f * channelOf(pixel, 16) + 0.587f * channelOf(pixel, 8) +
           0.114f * channelOf(pixel, 0);
}

} // namespace

LUMIVEX_CLONES
void lumaFloorRow(const std::uint32_t* pixels, const std::uint32_t* above,
                  const std::uint32_t* below, RowLight light, const float* subjectLuma, int count,
                  float margin, std::uint8_t* alpha) {
    constexpr int r = kThinReach;
    for (int i = 0; i < count; ++i) {
        if (alpha[i] == 255)
            continue;
        const float backdrop =
            0.299f * light.red[i] + 0.587f * light.green[i] + 0.114f * light.blue[i];
        const float toSubject = subjectLuma[i] - backdrop;
        const float sign = toSubject < 0 ? -1.0f : 1.0f;
        // Positive means towards the subject's luma, be it darker or lighter than the backdrop,
        // beyond the noise margin.
        const auto gone = [&](std::uint32_t p) { return sign * (lumaOf(p) - backdrop) - margin; };
        const float here = gone(pixels[i]);
        const float span = std::abs(toSubject) - margin;
        if (here <= 0 || span <= margin)
            continue;
        const float across = std::max(gone(pixels[i - r]), gone(pixels[i + r]));
        const float along = std::max(gone(above[i]), gone(below[i]));
        // In at least one direction both neighbours must have gone less than half as far as this
        // pixel; a wide area fails both ways and keeps its alpha.
        if (std::min(across, along) >= 0.5f * here)
            continue;
        // Found beyond the noise, the strand takes its whole share, not what lies beyond it.
        const float a = std::min((here + margin) * (255.0f / (span + margin)), 255.0f);
        // Backdrop luma 100, subject 40, margin 5, pixel 70: here is 25, span 55, and 30 * 255 /
        // 60 = 127.5 gives 128.
        alpha[i] = std::max(alpha[i], static_cast<std::uint8_t>(a + 0.5f));
    }
}

LUMIVEX_CLONES
void lumaFlankRow(const std::uint32_t* pixels, RowLight light, const float* subjectLuma,
                  AlphaRows found, int count, float low, float margin, std::uint8_t* alpha) {
    for (int i = 1; i + 1 < count; ++i) {
        if (found.here[i] == 255)
            continue;
        const float backdrop =
            0.299f * light.red[i] + 0.587f * light.green[i] + 0.114f * light.blue[i];
        const float toSubject = subjectLuma[i] - backdrop;
        const float span = std::abs(toSubject);
        const float gone = (toSubject < 0 ? -1.0f : 1.0f) * (lumaOf(pixels[i]) - backdrop);
        if (span <= 2 * margin || gone <= low)
            continue;
        const float a = std::min(gone * (255.0f / span), 255.0f);
        // Read from `found`, not `alpha`, so a flank raised here cannot count as a strand for the
        // next pixel and spread along the row.
        const std::uint8_t next = std::max(
            {found.above[i - 1], found.above[i], found.above[i + 1], found.here[i - 1],
             found.here[i + 1], found.below[i - 1], found.below[i], found.below[i + 1]});
        if (next < 255 && next >= std::max(a, float(kFlankLeast)))
            alpha[i] = std::max(alpha[i], static_cast<std::uint8_t>(a + 0.5f));
    }
}

LUMIVEX_CLONES
void alphaRow(const float* lead, const float* own, RowLight light, int count, int screen, Ramp ramp,
              std::uint8_t* alpha) {
    // Choosing the channel once per row keeps the test out of the pixel loop; any value but 0 and
    // 1 is taken as blue.
    if (screen == 0)
        alphaWith<0>(lead, own, light, count, ramp, alpha);
    else if (screen == 1)
        alphaWith<1>(lead, own, light, count, ramp, alpha);
    else
        alphaWith<2>(lead, own, light, count, ramp, alpha);
}

LUMIVEX_CLONES
void unmixRow(const std::uint32_t* pixels, RowLight light, const std::uint8_t* alpha,
              const float* allowed, int count, int screen, std::uint32_t* out) {
    if (screen == 0)
        unmixWith<0>(pixels, light, alpha, allowed, count, out);
    else if (screen == 1)
        unmixWith<1>(pixels, light, alpha, allowed, count, out);
    else
        unmixWith<2>(pixels, light, alpha, allowed, count, out);
}

} // namespace matte_kernels
