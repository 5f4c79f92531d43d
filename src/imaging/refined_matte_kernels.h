#pragma once

#include <cstdint>

// The matte's per-pixel loops, one picture row at a time (0xAARRGGBB pixels, one float array a
// channel for colours that vary across the row). Each is cloned for wider vector units.
namespace matte_kernels {

// The colours a row is keyed against: the backdrop as lit behind each pixel.
struct RowLight {
    const float* red;
    const float* green;
    const float* blue;
};

// Where the ramp of the alpha lies, in levels of the colour difference (the backdrop's leading
// channel less the larger of the other two): a pixel whose difference lies within `clear` of the
// backdrop's is clear, one whose difference lies `opaque` or less above none at all is opaque,
// and the alpha is linear in the difference between them (as coverage is).
struct Ramp {
    float clear;
    float opaque;
};

// The alpha of each pixel of a row from its colour difference `lead`, against a backdrop led by
// channel `screen` (0 red, 1 green, 2 blue) and a subject whose own difference there is `own`
// (0 for none: the opaque end of the ramp moves up by it).
void alphaRow(const float* lead, const float* own, RowLight light, int count, int screen, Ramp ramp,
              std::uint8_t* alpha);

// Raises the alpha of each pixel of a thin structure in a row to what its luma shows: the share
// of the way from the backdrop's luma (the light's) to the subject's nearby (`subjectLuma`)
// that the pixel's luma has gone, where that lies beyond `margin` levels of noise. Thin: the
// pixels kThinReach away on both sides along the row (`pixels`, which must have kThinReach
// readable pixels either side) or the column (`above`, `below`) have gone less than the margin:
// a strand narrower than the chroma's resolution, not a veil. Only where the subject's luma lies
// more than two margins from the backdrop's.
inline constexpr int kThinReach = 3;
void lumaFloorRow(const std::uint32_t* pixels, const std::uint32_t* above,
                  const std::uint32_t* below, RowLight light, const float* subjectLuma, int count,
                  float margin, std::uint8_t* alpha);

// The alpha of three rows of a picture as they were before a pass changed them.
struct AlphaRows {
    const std::uint8_t* above;
    const std::uint8_t* here;
    const std::uint8_t* below;
};

// Raises the alpha of the flanks of strands in a row to what their luma shows: a pixel next to
// a strand pixel at least kFlankLeast and above its own share, not next to an opaque one, whose
// luma has gone more than `low` levels of the way (less than the strands' `margin`: a strand's
// flank needs less proof than a strand). `found` holds, for the row and its neighbours, the
// alpha of the strands lumaFloorRow raised and of the opaque pixels (255), 0 elsewhere; the
// first and last pixel are left as they are. Only where the subject's luma lies more than two
// margins from the backdrop's.
inline constexpr int kFlankLeast = 64;
void lumaFlankRow(const std::uint32_t* pixels, RowLight light, const float* subjectLuma,
                  AlphaRows found, int count, float low, float margin, std::uint8_t* alpha);

// The subject's premultiplied colour: the pixel less the backdrop's share (1 - alpha) of the
// light, each channel within 0..alpha, then the backdrop's spill taken out: the leading channel
// held to the larger of the other two plus `allowed` (the subject's own lead there, in levels of
// an opaque pixel).
void unmixRow(const std::uint32_t* pixels, RowLight light, const std::uint8_t* alpha,
              const float* allowed, int count, int screen, std::uint32_t* out);

} // namespace matte_kernels
