// A placement click with a 12-megapixel camera photo as the subject: rebuildComposite at the
// working size, the same in retouch mode (which adds the 1024 x 768 output mask), a zoom click
// (the subject drawn at a new size), and a bare 1024 x 768 blend as the yardstick. The same
// clicks with the subject cut out by the matte (精细), beside a bare 512 x 384 blend through a
// grey mask, their yardstick.
#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "booth_clicks.h"

namespace {

using booth_clicks::Booth;
using booth_clicks::runMoveClicks;

void BM_RebuildCompositeMoveClick(benchmark::State& state) {
    runMoveClicks(state, false);
}
void BM_RebuildCompositeMoveClickRetouch(benchmark::State& state) {
    runMoveClicks(state, true);
}

void BM_MatteMoveClick(benchmark::State& state) {
    runMoveClicks(state, false, true);
}
void BM_MatteMoveClickRetouch(benchmark::State& state) {
    runMoveClicks(state, true, true);
}

// A bare blend of 512 x 384 layers through a grey gradient mask (every byte blended).
void BM_BareBlendGreyMask512(benchmark::State& state) {
    blendThroughGreyMaskAt(state, {512, 384});
}

void runZoomClicks(benchmark::State& state, bool refined) {
    Booth booth(false, refined);
    Zoom direction = Zoom::Enlarge;
    for (auto _ : state) {
        zoomSubject(booth.state, 5, direction);
        direction = direction == Zoom::Enlarge ? Zoom::Reduce : Zoom::Enlarge;
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

void BM_RebuildCompositeZoomClick(benchmark::State& state) {
    runZoomClicks(state, false);
}
// The first composite after a new photo or a new tolerance: the matte made on the working copy
// of the 12-megapixel subject, then scaled into place.
void BM_MatteFirstComposite(benchmark::State& state) {
    Booth booth(false, true);
    for (auto _ : state) {
        booth.matte = SubjectMatte();
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

// Ten enlargements, then ten reductions: every click asks for a size the matte has not kept.
void BM_MatteZoomClick(benchmark::State& state) {
    Booth booth(false, true);
    int click = 0;
    for (auto _ : state) {
        zoomSubject(booth.state, 5, click++ % 20 < 10 ? Zoom::Enlarge : Zoom::Reduce);
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

BENCHMARK(blendThroughKeyMask)->Name("BM_BlendThroughMask1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeMoveClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeMoveClickRetouch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeZoomClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBlendGreyMask512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatteMoveClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatteMoveClickRetouch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatteZoomClick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MatteFirstComposite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
