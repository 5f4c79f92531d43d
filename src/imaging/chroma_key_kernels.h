#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Inner loops of the chroma key and the foreground, built for several instruction sets and chosen at load time.
namespace kernels {

// Inclusive byte range a channel must lie in for a pixel to count as backdrop.
struct ChannelRange {
    std::uint8_t low;
    std::uint8_t span; // high - low
};

// Instruction sets the key-mask kernel is built for; the best one the processor has is used.
enum class KernelLevel { Portable, Avx2, Avx512Vbmi };
// The levels this processor runs, best first (Portable always last).
std::vector<KernelLevel> supportedKernelLevels();

// Marks backdrop pixels: 0,0,0 where all three channels of a blue-green-red pixel are in range,
// else 255,255,255. Made once per mask; the bound patterns the wide kernels use are built here.
class KeyMaskKernel {
public:
    KeyMaskKernel(ChannelRange blue, ChannelRange green, ChannelRange red);
    KeyMaskKernel(ChannelRange blue, ChannelRange green, ChannelRange red, KernelLevel level);
    void operator()(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) const;

    // Bounds repeated blue, green, red over 64 bytes (the width of the widest vector).
    struct Pattern {
        alignas(64) std::uint8_t lows[64];
        alignas(64) std::uint8_t spans[64];
    };

private:
    using Function = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t, const Pattern&);
    static KernelLevel bestLevel();

    Pattern pattern_;
    Function function_;
};

// True when every mask byte is 0 or 255.
bool isHardMask(const std::uint8_t* mask, std::size_t n);

// out = mask 255 ? fg : bg, for a mask of 0s and 255s only.
void selectBytes(const std::uint8_t* bg, const std::uint8_t* fg, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t n);

// The triple blend step for any mask: v = bg, three times v = (v * (255 - m) + fg * m) / 255.
void blendBytes(const std::uint8_t* bg, const std::uint8_t* fg, const std::uint8_t* mask,
                std::uint8_t* out, std::size_t n);

// Source over for premultiplied colour bytes: out = colour + out * remains / 255, rounded as the
// Qt painter rounds, where `remains` is 255 minus the source's alpha for each byte.
void overBytes(const std::uint8_t* colour, const std::uint8_t* remains, std::uint8_t* out,
               std::size_t n);

} // namespace kernels
