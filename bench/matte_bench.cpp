// The calibrated matte beside a plain copy of the same frame, at a phone photo's size and a
// 12-megapixel camera's.
#include <map>
#include <utility>

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "imaging/allocator_tuning.h"
#include "imaging/auto_framing.h"
#include "imaging/refined_matte.h"
#include "imaging/subject_matte.h"
#include "matte_portraits.h"

namespace {

// The JPEG of a development portrait of the ground-truth set brought to the frame's size.
const QImage& frame(int width, int height) {
    static std::map<std::pair<int, int>, QImage> frames;
    QImage& image = frames[{width, height}];
    if (image.isNull())
        image = matteCase(3).photo.scaled(width, height, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    return image;
}

void BM_CopyFrame(benchmark::State& state) {
    const QImage& photo = frame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(photo.copy());
}

void BM_KeySubject(benchmark::State& state) {
    const QImage& photo = frame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(keySubject(photo, MatteOptions()));
}

// The same on one band of rows (one thread) and on two, side by side.
void BM_KeySubjectOnBands(benchmark::State& state) {
    const QImage& photo = frame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(keySubject(photo, MatteOptions(), int(state.range(2))));
}

// The matte as the booth first makes it for a new subject: on a working copy at most
// SubjectMatte::kWorkingSide pixels on its longer side, shrunk smoothly from the photo.
void BM_MatteOnWorkingCopy(benchmark::State& state) {
    const QImage& photo = frame(int(state.range(0)), int(state.range(1)));
    const int side = SubjectMatte::kWorkingSide;
    for (auto _ : state)
        benchmark::DoNotOptimize(keySubject(
            photo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation),
            MatteOptions()));
}

// Finding the person for the automatic framing, from the photo at its own size.
void BM_AutoFraming(benchmark::State& state) {
    const QImage& photo = frame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(findFigure(photo, MatteOptions()));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1200, 1600})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void cameraSizes(benchmark::internal::Benchmark* b) {
    b->Args({4000, 3000})->Args({8000, 6000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_CopyFrame)->Apply(sizes);
BENCHMARK(BM_KeySubject)->Apply(sizes);
BENCHMARK(BM_KeySubjectOnBands)
    ->ArgsProduct({{1200}, {1600}, {1, 2}})
    ->ArgsProduct({{4000}, {3000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MatteOnWorkingCopy)->Apply(cameraSizes);
BENCHMARK(BM_AutoFraming)->Apply(cameraSizes);

} // namespace

int main(int argc, char** argv) {
    // As the booth and lumivex-key start.
    keepImageBuffersInHeap();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
