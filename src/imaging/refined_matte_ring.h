#pragma once

#include <cstdint>

// The ring of spill inside a hard outline: backdrop light falling on the subject near its edge
// makes opaque cloth read as a mix with the backdrop, so the alpha rises from none to most
// within a pixel or two and then creeps to full over the spill's width. A motion blur rises
// gradually, a veil stays below full, a strand is thin: none of them has both a steep step
// from the backdrop and a full core close behind it.
struct SpillRing {
    std::uint8_t clear; // at or below: backdrop
    std::uint8_t most;  // the least alpha the ring keeps after the step
    std::uint8_t full;  // at or above: the subject's opaque core
    int step;           // the step from backdrop to `most` lies within this many pixels
    int width;          // the ring's widest reach from the step to the core, in pixels
};

// Makes opaque every pixel of a ring along rows and columns of `alpha` (`width` x `height`,
// one byte a pixel, rows top down): runs of pixels at `most` or more that start within
// `ring.step` pixels of a backdrop pixel and reach a core pixel within `ring.width`.
// `marks` is scratch of the same size.
void hardenSpillRing(std::uint8_t* alpha, std::uint8_t* marks, int width, int height,
                     const SpillRing& ring);
