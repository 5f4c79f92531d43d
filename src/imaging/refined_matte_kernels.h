#pragma once

#include <cstddef>
#include <cstdint>

// The refined matte's per-pixel loops over planes of floats (one plane a channel, rows top down,
// no gaps). Each runs over a whole plane at once and is cloned for wider vector units.
namespace matte_kernels {

// Three colour planes of a picture.
struct ColourPlanes {
    const float* red;
    const float* green;
    const float* blue;
};

// Splits 0xAARRGGBB pixels into float planes.
void unpack(const std::uint32_t* pixels, std::size_t count, float* red, float* green, float* blue);

// 1 where the pixel's chroma lies within `limit` of the key's once the key is brought to the
// pixel's brightness (a shadow on the backdrop counts), 0 elsewhere.
void markShadedKey(ColourPlanes picture, std::size_t count, const float key[3], float limit,
                   std::uint8_t* marks);

// How each pixel stands against the backdrop light behind it:
// `ramp` is the alpha from the chroma distance as in the key's light (0 at `low`, 255 at `low +
// span`, linear between), `cube` how far the pixel lies from the light toward the edge of the
// colour cube (0 the light, 1 as far as any colour can go that way), `backdrop` 1 where the pixel
// is the light but for noise: a cube distance below `share`, or a chroma distance below `noise`
// with the brightness within `shade` of the light's (either way).
struct Measures {
    float keyLuma; // the chroma distance is scaled by this over the light's brightness
    float low;
    float span;
    float share;
    float noise;
    float shade;
};
void measure(ColourPlanes picture, ColourPlanes light, std::size_t count, const Measures& m,
             std::uint8_t* ramp, float* cube, std::uint8_t* backdrop);

// Where each pixel's alpha comes from: backdrop pixels are clear, solid ones opaque; the rest
// take, near the backdrop, the share of their cube distance in `full` (the cube distance that
// counts as wholly subject there), and further in the chroma ramp's alpha.
struct AlphaSources {
    const std::uint8_t* ramp;
    const float* cube;
    const float* full;
    const std::uint8_t* backdrop;
    const std::uint8_t* near;
    const std::uint8_t* solid;
};
void blendAlpha(const AlphaSources& from, std::size_t count, float share, std::uint8_t* alpha);

// 1 where the mask has a non-zero pixel within `radius` across, down or diagonally.
void dilate(const std::uint8_t* mask, int width, int height, int radius, std::uint8_t* out);

// A 1-2-1 blur in both directions of the pixels whose 3 x 3 neighbourhood jumps from one end of
// the alpha to the other (at least `jump` apart); soft parts keep their values. `above`, `row`
// and `below` have one repeated pixel at each end (width + 2 bytes).
void blurSteps(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
               int width, int jump, std::uint8_t* out);

// The subject's premultiplied colour: the picture less the light's share (1 - alpha), each
// channel within 0..alpha, then the key colour's cast taken out: the least share of `key` whose
// removal holds channel `spill` to the larger of the other two, what remains brought back up by
// that share (no removal for `spill` < 0).
void unmix(ColourPlanes picture, ColourPlanes light, const std::uint8_t* alpha, std::size_t count,
           const float key[3], int spill, std::uint32_t* out);

} // namespace matte_kernels
