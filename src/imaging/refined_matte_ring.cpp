#include "imaging/refined_matte_ring.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// One line of the alpha (every `stride` bytes, `count` pixels) scanned in both directions;
// pixels of a ring get their mark set.
void markLine(const std::uint8_t* alpha, std::uint8_t* marks, std::ptrdiff_t stride, int count,
              const SpillRing& ring) {
    for (const int direction : {1, -1}) {
        const int first = direction > 0 ? 0 : count - 1;
        int sinceClear = ring.step + 1; // pixels since the last backdrop pixel
        for (int n = 0, i = first; n < count; ++n, i += direction) {
            const std::uint8_t a = alpha[i * stride];
            if (a <= ring.clear) {
                sinceClear = 0;
                continue;
            }
            ++sinceClear;
            if (sinceClear > ring.step || a < ring.most)
                continue;
            // A steep step: follow the run at `most` or more until the core or the reach ends.
            int end = -1;
            for (int k = 0, j = i; k < ring.width && n + k < count; ++k, j += direction) {
                const std::uint8_t v = alpha[j * stride];
                if (v < ring.most)
                    break;
                if (v >= ring.full) {
                    end = k;
                    break;
                }
            }
            for (int k = 0, j = i; k < end; ++k, j += direction)
                marks[j * stride] = 1;
            sinceClear = ring.step + 1;
        }
    }
}

} // namespace

void hardenSpillRing(std::uint8_t* alpha, std::uint8_t* marks, int width, int height,
                     const SpillRing& ring) {
    const std::size_t count = std::size_t(width) * height;
    std::memset(marks, 0, count);
    for (int y = 0; y < height; ++y)
        markLine(alpha + std::size_t(y) * width, marks + std::size_t(y) * width, 1, width, ring);
    for (int x = 0; x < width; ++x)
        markLine(alpha + x, marks + x, width, height, ring);
    for (std::size_t i = 0; i < count; ++i)
        alpha[i] = marks[i] ? 255 : alpha[i];
}
