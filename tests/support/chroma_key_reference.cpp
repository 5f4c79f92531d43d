/*
 * Computes a chroma-key mask and a blend directly on the bytes of bitmap images that have a
 * 54-byte header, three bytes per pixel and padded rows. The mask starts as a copy of the subject,
 * so header and padding survive, and its pixels become 0 for backdrop or 255 for subject. The
 * blend reads such a mask byte for byte: 0 keeps the background.
 */
#include "chroma_key_reference.h"

#include <cmath>
#include <string>
#include <vector>

#include "imaging/chroma_key.h"

ImageBytes referenceKeyMask(const ImageBytes& subject, int columns, int rows,
                            std::uint32_t keyColour, int tolerance) {
    std::vector<std::uint8_t> out = subject.bytes();
    const long long t = tolerance;
    const long long red = std::stoll(splitColour(keyColour, 1));
    const long long green = std::stoll(splitColour(keyColour, 2));
    const long long blue = std::stoll(splitColour(keyColour, 3));
    // Rows are padded to a multiple of four bytes: 5 columns take 15 bytes, so fill is 1.
    const std::size_t fill = (columns * 3) % 4 == 0 ? 0 : 4 - (columns * 3) % 4;
    // Byte positions counted from 1, as the pixel loop is usually described.
    std::size_t b = 55, g = 56, r = 57;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const long long rp = subject.bytes()[r - 1];
            const long long gp = subject.bytes()[g - 1];
            const long long bp = subject.bytes()[b - 1];
            // Both bounds are strict, so a tolerance of 0 matches nothing.
            const bool backdrop = red - t < rp && rp < red + t && green - t < gp &&
                                  gp < green + t && blue - t < bp && bp < blue + t;
            const std::uint8_t v = backdrop ? 0 : 255;
            out[r - 1] = out[g - 1] = out[b - 1] = v;
            r += 3, g += 3, b += 3;
        }
        r += fill, g += fill, b += fill;
    }
    return ImageBytes(std::move(out));
}

ImageBytes referenceBlend(const ImageBytes& background, const ImageBytes& foreground,
                          const ImageBytes& mask) {
    const std::size_t n = background.size();
    std::vector<std::uint8_t> out(n, 0);
    for (std::size_t i = 0; i < 54; ++i)
        out[i] = background.bytes()[i];
    for (std::size_t i = 54; i < n; ++i) {
        const double m = mask.bytes()[i];
        const double bg = background.bytes()[i];
        const double fg = foreground.bytes()[i];
        if (m == 0) {
            out[i] = static_cast<std::uint8_t>(bg);
            continue;
        }
        double v = bg;
        // Each pass blends into the last truncated result: bg 0, fg 255, m 128 gives 128, 191,
        // then 223.
        for (int step = 0; step < 3; ++step)
            v = std::trunc(v * (255 - m) / 255 + fg * m / 255);
        out[i] = static_cast<std::uint8_t>(v);
    }
    return ImageBytes(std::move(out));
}
