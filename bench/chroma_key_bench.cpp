// The chroma key beside its baselines, at the working size (512 x 384) and the output size
// (1024 x 768): the plain byte-by-byte loops and the memory floor, one streaming pass that reads
// the same inputs and writes an output of the same length.
#include <cstring>
#include <random>

#include <benchmark/benchmark.h>

#include "chroma_key_reference.h"
#include "imaging/chroma_key.h"
#include "imaging/colour.h"

namespace {

const std::uint32_t kKey = colourFromRgb(20, 176, 42);
constexpr int kTolerance = 85;

// The first 54 bytes come from the blank bitmap and stay untouched, since they are its header;
// everything after them is overwritten with noise. A fixed seed gives mt19937 the same sequence
// each time, so separate runs measure the same bytes.
ImageBytes randomImage(int width, int height, unsigned seed) {
    std::vector<std::uint8_t> b = ImageBytes::blank(width, height).bytes();
    std::mt19937 rng(seed);
    for (std::size_t i = 54; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(rng());
    return ImageBytes(std::move(b));
}

// A subject photographed in front of the key colour: the backdrop (with a little noise) around an
// ellipse of random "person" pixels.
ImageBytes subjectImage(int width, int height) {
    std::vector<std::uint8_t> b = randomImage(width, height, 3).bytes();
    std::mt19937 rng(5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ellipse has half-axes of width / 4 and height / 2.5. At 512 x 384 that is 128 by
            // 153.6 around (256, 192), so pixel (384, 192) gives dx = 1 and already belongs to the
            // backdrop. Pixels inside keep their random bytes.
            const double dx = (x - width / 2.0) / (width / 4.0);
            const double dy = (y - height / 2.0) / (height / 2.5);
            if (dx * dx + dy * dy < 1)
                continue;
            // This offset assumes rows without padding, which holds while width * 3 is a multiple
            // of 4: 1536 bytes at width 512, 3072 at 1024.
            std::uint8_t* p = b.data() + 54 + (static_cast<std::size_t>(y) * width + x) * 3;
            // Bytes are in blue, green, red order, the reverse of the arguments that made kKey.
            // The noise is -4 to +4, so blue lies in 38 to 46 and no channel can wrap.
            p[0] = static_cast<std::uint8_t>(42 + rng() % 9 - 4);
            p[1] = static_cast<std::uint8_t>(176 + rng() % 9 - 4);
            p[2] = static_cast<std::uint8_t>(20 + rng() % 9 - 4);
        }
    }
    return ImageBytes(std::move(b));
}

struct Inputs {
    ImageBytes background, foreground, hardMask, greyMask;
};

// Bitmaps are built on the first request for a size and then shared, outside the timed loops.
// Every width other than 512 lands in `large`, so a third size would need a slot of its own.
const Inputs& inputs(int width) {
    static Inputs small, large;
    Inputs& in = width == 512 ? small : large;
    if (in.background.isEmpty()) {
        const int height = width * 3 / 4;
        in.background = randomImage(width, height, 1);
        in.foreground = subjectImage(width, height);
        // Needs the foreground set just above, because the mask is keyed from it.
        in.hardMask = buildKeyMask(in.foreground, width, height, kKey, kTolerance);
        in.greyMask = randomImage(width, height, 2);
    }
    return in;
}

// Call after the timing loop, when the iteration count is complete. Callers pass the length of one
// bitmap even where three are read, so compare rates within a group only.
void setBytes(benchmark::State& state, std::size_t perIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

void BM_KeyMask(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const Inputs& in = inputs(w);
    // The height must be derived as in inputs(), or it would not match the bitmap.
    for (auto _ : state)
        benchmark::DoNotOptimize(buildKeyMask(in.foreground, w, w * 3 / 4, kKey, kTolerance));
    setBytes(state, in.foreground.size());
}

void BM_KeyMaskPlainLoop(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const Inputs& in = inputs(w);
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceKeyMask(in.foreground, w, w * 3 / 4, kKey, kTolerance));
    setBytes(state, in.foreground.size());
}

// Floor of the key mask: read the subject once, write an output of its length.
void BM_KeyMaskMemoryFloor(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    // Allocated and zeroed before timing starts, so the floor covers the copy alone.
    std::vector<std::uint8_t> out(in.foreground.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.foreground.data(), out.size());
        benchmark::ClobberMemory();
    }
    setBytes(state, out.size());
}

void BM_BlendHardMask(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(blendThroughMask(in.background, in.foreground, in.hardMask));
    setBytes(state, in.background.size());
}

// Random mask bytes are rarely 0 or 255, about 2 in 256, so nearly every byte needs a real mix.
void BM_BlendGreyMask(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(blendThroughMask(in.background, in.foreground, in.greyMask));
    setBytes(state, in.background.size());
}

void BM_BlendPlainDoubleHardMask(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceBlend(in.background, in.foreground, in.hardMask));
    setBytes(state, in.background.size());
}

void BM_BlendPlainDoubleGreyMask(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceBlend(in.background, in.foreground, in.greyMask));
    setBytes(state, in.background.size());
}

// Floor of the blend: read background, foreground and mask once, write one output.
void BM_BlendMemoryFloor(benchmark::State& state) {
    const Inputs& in = inputs(static_cast<int>(state.range(0)));
    const std::size_t n = in.background.size();
    std::vector<std::uint8_t> out(n);
    const std::uint8_t* bg = in.background.data();
    const std::uint8_t* fg = in.foreground.data();
    const std::uint8_t* m = in.greyMask.data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(bg[i] | fg[i] | m[i]);
        benchmark::ClobberMemory();
    }
    setBytes(state, n);
}

// The arguments are widths; inputs() derives 384 and 768 from them.
#define SIZES ->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_KeyMaskMemoryFloor) SIZES;
BENCHMARK(BM_KeyMask) SIZES;
BENCHMARK(BM_KeyMaskPlainLoop) SIZES;
BENCHMARK(BM_BlendMemoryFloor) SIZES;
BENCHMARK(BM_BlendHardMask) SIZES;
BENCHMARK(BM_BlendGreyMask) SIZES;
BENCHMARK(BM_BlendPlainDoubleHardMask) SIZES;
BENCHMARK(BM_BlendPlainDoubleGreyMask) SIZES;

} // namespace

// Stays outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
