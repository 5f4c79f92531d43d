#include "imaging/chroma_key_kernels.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/vector_clones.h"

namespace kernels {

namespace {

using Pattern = KeyMaskKernel::Pattern;
using KeyMaskFunction = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t, const Pattern&);

inline bool inRange(std::uint8_t v, const Pattern& pattern, int channel) {
    return static_cast<std::uint8_t>(v - pattern.lows[channel]) <= pattern.spans[channel];
}

void keyMaskPortable(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                     const Pattern& pattern) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = in + 3 * i;
        const bool backdrop =
            inRange(p[0], pattern, 0) & inRange(p[1], pattern, 1) & inRange(p[2], pattern, 2);
        const std::uint8_t v = backdrop ? 0 : 255;
        out[3 * i] = v;
        out[3 * i + 1] = v;
        out[3 * i + 2] = v;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define LUMIVEX_X86_KERNELS 1

// The wide kernels never split a pixel across vectors: each vector holds whole pixels (21 in 63
// bytes, 10 in 30 bytes) and its bytes are compared with a blue-green-red pattern of bounds; the
// per-byte results are then combined per pixel, by byte permutes (AVX-512 VBMI) or as bits of an
// integer (AVX2).

// Bit i set for byte i of a backdrop pixel, from bit i set for each byte in range; `starts` has a
// bit at the first byte of each whole pixel.
inline std::uint64_t backdropBytes(std::uint64_t inRangeBits, std::uint64_t starts) {
    const std::uint64_t pixels = inRangeBits & (inRangeBits >> 1) & (inRangeBits >> 2) & starts;
    return pixels | (pixels << 1) | (pixels << 2);
}

// GCC 12's permute intrinsic starts from an "undefined" vector it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Byte j of each index vector names the blue, green or red byte of the pixel byte j belongs to.
struct PixelChannelIndex {
    alignas(64) std::uint8_t channel[3][64];
    PixelChannelIndex() {
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 64; ++j)
                channel[c][j] = static_cast<std::uint8_t>(std::min(j / 3 * 3 + c, 63));
    }
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i
keyMaskVbmiVector(__m512i v, __m512i low, __m512i span, const __m512i (&index)[3]) {
    const __m512i ok = _mm512_movm_epi8(_mm512_cmple_epu8_mask(_mm512_sub_epi8(v, low), span));
    const __m512i b = _mm512_permutexvar_epi8(index[0], ok);
    const __m512i g = _mm512_permutexvar_epi8(index[1], ok);
    const __m512i r = _mm512_permutexvar_epi8(index[2], ok);
    // 255 unless all three channels are in range: not (b and g and r).
    return _mm512_ternarylogic_epi32(b, g, r, 0x7F);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
keyMaskVbmi(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, const Pattern& pattern) {
    static const PixelChannelIndex kIndex;
    constexpr std::size_t kPixels = 21;
    const __m512i low = _mm512_load_si512(pattern.lows);
    const __m512i span = _mm512_load_si512(pattern.spans);
    const __m512i index[3] = {_mm512_load_si512(kIndex.channel[0]),
                              _mm512_load_si512(kIndex.channel[1]),
                              _mm512_load_si512(kIndex.channel[2])};
    // Whole 64-byte loads and stores while a byte follows the 63 used (masked stores are slow on
    // some processors); the last vector is masked so nothing outside the row is touched.
    std::size_t i = 0;
    for (; i + kPixels < pixels; i += kPixels) {
        const __m512i v = _mm512_loadu_si512(in + 3 * i);
        _mm512_storeu_si512(out + 3 * i, keyMaskVbmiVector(v, low, span, index));
    }
    const __mmask64 lanes = _cvtu64_mask64((std::uint64_t{1} << (3 * (pixels - i))) - 1);
    const __m512i v = _mm512_maskz_loadu_epi8(lanes, in + 3 * i);
    _mm512_mask_storeu_epi8(out + 3 * i, lanes, keyMaskVbmiVector(v, low, span, index));
}

#pragma GCC diagnostic pop

__attribute__((target("avx2"))) void keyMaskAvx2(const std::uint8_t* in, std::uint8_t* out,
                                                 std::size_t pixels, const Pattern& pattern) {
    constexpr std::size_t kPixels = 10;
    constexpr std::uint64_t kStarts = 0x09249249u; // bits 0, 3, ..., 27
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern.lows));
    const __m256i span = _mm256_load_si256(reinterpret_cast<const __m256i*>(pattern.spans));
    // Spreads a 32-bit mask to 32 bytes: byte j takes bit j.
    const __m256i byteOfBit = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                               2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bitOfByte = _mm256_set1_epi64x(0x8040201008040201);

    std::size_t i = 0;
    // Each load reads 32 bytes for 30 used, so stop while a whole vector still lies in the input.
    for (; i + kPixels + 1 <= pixels; i += kPixels) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 3 * i));
        const __m256i d = _mm256_sub_epi8(v, low);
        const __m256i ok = _mm256_cmpeq_epi8(_mm256_max_epu8(d, span), span);
        const auto okBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(ok));
        const auto white = static_cast<std::uint32_t>(~backdropBytes(okBits, kStarts));
        const __m256i spread =
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(white)), byteOfBit);
        const __m256i result = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bitOfByte), bitOfByte);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * i), result);
    }
    keyMaskPortable(in + 3 * i, out + 3 * i, pixels - i, pattern);
}

#endif

KeyMaskFunction keyMaskFunction(KernelLevel level) {
    switch (level) {
#ifdef LUMIVEX_X86_KERNELS
    case KernelLevel::Avx512Vbmi:
        return keyMaskVbmi;
    case KernelLevel::Avx2:
        return keyMaskAvx2;
#endif
    default:
        return keyMaskPortable;
    }
}

} // namespace

std::vector<KernelLevel> supportedKernelLevels() {
    std::vector<KernelLevel> levels;
#ifdef LUMIVEX_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512vbmi"))
        levels.push_back(KernelLevel::Avx512Vbmi);
    if (__builtin_cpu_supports("avx2"))
        levels.push_back(KernelLevel::Avx2);
#endif
    levels.push_back(KernelLevel::Portable);
    return levels;
}

KeyMaskKernel::KeyMaskKernel(ChannelRange blue, ChannelRange green, ChannelRange red)
    : KeyMaskKernel(blue, green, red, bestLevel()) {}

KeyMaskKernel::KeyMaskKernel(ChannelRange blue, ChannelRange green, ChannelRange red,
                             KernelLevel level)
    : function_(keyMaskFunction(level)) {
    const ChannelRange order[3] = {blue, green, red};
    for (std::size_t i = 0; i < 64; ++i) {
        pattern_.lows[i] = order[i % 3].low;
        pattern_.spans[i] = order[i % 3].span;
    }
}

KernelLevel KeyMaskKernel::bestLevel() {
    static const KernelLevel best = supportedKernelLevels().front();
    return best;
}

void KeyMaskKernel::operator()(const std::uint8_t* in, std::uint8_t* out,
                               std::size_t pixels) const {
    function_(in, out, pixels, pattern_);
}

LUMIVEX_CLONES
bool isHardMask(const std::uint8_t* mask, std::size_t n) {
    // m + 1 is 1 or 0 exactly for 0 and 255; every other byte leaves a bit above the lowest.
    std::uint8_t soft = 0;
    for (std::size_t i = 0; i < n; ++i)
        soft |= static_cast<std::uint8_t>(mask[i] + 1) & 0xFEu;
    return soft == 0;
}

LUMIVEX_CLONES
void selectBytes(const std::uint8_t* bg, const std::uint8_t* fg, const std::uint8_t* mask,
                 std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>((fg[i] & mask[i]) | (bg[i] & ~mask[i]));
}

LUMIVEX_CLONES
void blendBytes(const std::uint8_t* bg, const std::uint8_t* fg, const std::uint8_t* mask,
                std::uint8_t* out, std::size_t n) {
    // 16-bit arithmetic throughout: every intermediate fits, and the vectoriser keeps 16-bit lanes.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t m = mask[i];
        const std::uint16_t f = static_cast<std::uint16_t>(fg[i] * m);
        const std::uint16_t keep = static_cast<std::uint16_t>(255 - m);
        std::uint16_t v = bg[i];
        v = static_cast<std::uint16_t>(static_cast<std::uint16_t>(v * keep + f) / 255);
        v = static_cast<std::uint16_t>(static_cast<std::uint16_t>(v * keep + f) / 255);
        v = static_cast<std::uint16_t>(static_cast<std::uint16_t>(v * keep + f) / 255);
        out[i] = static_cast<std::uint8_t>(v);
    }
}

LUMIVEX_CLONES
void overBytes(const std::uint8_t* colour, const std::uint8_t* remains, std::uint8_t* out,
               std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // Fits 16 bits: at most 255 * 255 + 254 + 128.
        const auto t = static_cast<std::uint16_t>(out[i] * remains[i]);
        out[i] = static_cast<std::uint8_t>(colour[i] + ((t + (t >> 8) + 0x80) >> 8));
    }
}

} // namespace kernels
