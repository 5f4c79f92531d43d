// Retouching at the booth's sizes with a keyed 12-megapixel subject: one mouse-move segment of a
// 40-pixel brush, finishing a stroke at depth 20 with a full history (recompose and record), an
// undo and a redo, and what the history holds after 20 strokes across the whole width and after 20
// strokes that each change every tile; a bare
// 1024 x 768 blend as the yardstick.
#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "booth_clicks.h"
#include "retouch/mask_brush.h"
#include "retouch/mask_restore.h"
#include "retouch/undo_history.h"

namespace {

constexpr int kBrush = 40;
constexpr int kDepth = 20;

// The booth in retouch mode: subject keyed at both sizes, pens as the brush sets them.
struct RetouchBooth : booth_clicks::Booth {
    BrushSurfaces surfaces{layers.mask, layers.maskView, layers.outputMask, layers.preview};
    UndoHistory history;

    RetouchBooth() : Booth(true) {
        for (Canvas* c : {&layers.mask, &layers.maskView, &layers.preview})
            c->setPenWidth(kBrush);
        layers.outputMask.setPenWidth(2 * kBrush);
        setGrey(255);
        history.begin(kDepth, layers.mask.content(), layers.outputMask.content());
    }

    void setGrey(int grey) {
        layers.mask.setPenColour(colourFromRgb(grey, grey, grey));
        layers.outputMask.setPenColour(colourFromRgb(grey, grey, grey));
    }

    // A straight stroke across the whole width at height y, in mouse moves of 8 pixels.
    MaskArea strokeAcross(int y) {
        MaskArea area;
        for (int x = 0; x < 512; x += 8)
            area |= paintSegment(surfaces, {x, y}, {x + 8, y}, false);
        return area;
    }

    void blend() { blendPreview(layers.preview, layers.background, layers.subject, layers.mask); }

    // Release: the preview blended through the painted mask, then the stroke recorded.
    void finishStroke(const MaskArea& area) {
        blend();
        history.record(
            {layers.mask.content(), layers.outputMask.content(), area.mask, area.outputMask});
    }

    // Twenty strokes at different heights, alternating white and black so each one changes
    // the masks.
    void fillHistory() {
        for (int stroke = 0; stroke < kDepth; ++stroke) {
            setGrey(stroke % 2 == 0 ? 255 : 0);
            finishStroke(strokeAcross(10 + stroke * 18));
        }
    }

    // A step back or forward as the undo buttons take it: the tiles that differ between the two
    // states written onto the mask canvases, then the preview blended.
    void undo() {
        history.undo();
        restoreChangedTiles(history.redoState(), history.current(), {}, layers.mask,
                            layers.maskView, layers.outputMask);
        blend();
    }
    void redo() {
        history.redo();
        restoreChangedTiles(history.undoState(), history.current(), {}, layers.mask,
                            layers.maskView, layers.outputMask);
        blend();
    }
};

// One mouse move of 8 pixels along a diagonal, drawn on both masks and the preview.
void BM_BrushSegment40(benchmark::State& state) {
    RetouchBooth booth;
    QPoint from(40, 40);
    int step = 8;
    for (auto _ : state) {
        const QPoint to = from + QPoint(step, step / 2);
        benchmark::DoNotOptimize(paintSegment(booth.surfaces, from, to, false));
        from = to;
        if (from.x() > 460 || from.x() < 40)
            step = -step;
    }
}

void BM_FinishStrokeDepth20(benchmark::State& state) {
    RetouchBooth booth;
    booth.fillHistory();
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        booth.setGrey(stroke % 2 == 0 ? 255 : 0);
        const MaskArea area = booth.strokeAcross(10 + (stroke++ % 20) * 18);
        state.ResumeTiming();
        booth.finishStroke(area);
    }
}

// The two halves of finishing a stroke on their own.
void BM_RecomposeOnly(benchmark::State& state) {
    RetouchBooth booth;
    for (auto _ : state)
        booth.blend();
}

void BM_RecordOnlyDepth20(benchmark::State& state) {
    RetouchBooth booth;
    booth.fillHistory();
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        booth.setGrey(stroke % 2 == 0 ? 255 : 0);
        const MaskArea area = booth.strokeAcross(10 + (stroke++ % 20) * 18);
        state.ResumeTiming();
        booth.history.record({booth.layers.mask.content(), booth.layers.outputMask.content(),
                              area.mask, area.outputMask});
    }
}

// Undo (or redo) with the history full: restore the tiles that differ on both masks and the
// mask-view surface, and recompose. The opposite step runs untimed between them.
void runStep(benchmark::State& state, bool undo) {
    RetouchBooth booth;
    booth.fillHistory();
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            booth.undo();
            state.ResumeTiming();
            booth.redo();
        } else {
            booth.undo();
            state.PauseTiming();
            booth.redo();
            state.ResumeTiming();
        }
    }
}

void BM_UndoDepth20(benchmark::State& state) {
    runStep(state, true);
}
void BM_RedoDepth20(benchmark::State& state) {
    runStep(state, false);
}

// 20 strokes at depth 20, each a straight 40-pixel line across the whole width at its own height.
void BM_HistoryMemory20Strokes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        RetouchBooth booth;
        booth.fillHistory();
        bytes = booth.history.memoryBytes();
    }
    const double live =
        double(ImageBytes::fileSizeFor(512, 384) + ImageBytes::fileSizeFor(1024, 768));
    state.counters["history_MB"] = double(bytes) / (1 << 20);
    state.counters["live_masks_MB"] = live / (1 << 20);
}

// 20 strokes at depth 20 that each change every tile of both masks: a zig-zag of a 3-pixel pen
// (6 on the output-size mask) down the whole mask, rows 8 pixels apart, alternately in two greys
// that neither mask holds. The worst case for the history: every step stores every tile.
void BM_HistoryMemory20FullMaskStrokes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        RetouchBooth booth;
        for (Canvas* c : {&booth.layers.mask, &booth.layers.maskView, &booth.layers.preview})
            c->setPenWidth(3);
        booth.layers.outputMask.setPenWidth(6);
        for (int stroke = 0; stroke < kDepth; ++stroke) {
            booth.setGrey(stroke % 2 == 0 ? 60 : 200);
            MaskArea area;
            for (int y = 0; y < 384; y += 8) {
                const bool rightward = y / 8 % 2 == 0;
                for (int x = 0; x < 512; x += 16) {
                    const int from = rightward ? x : 511 - x;
                    const int to = rightward ? x + 16 : 511 - x - 16;
                    area |= paintSegment(booth.surfaces, {from, y + x * 8 / 512},
                                         {to, y + (x + 16) * 8 / 512}, false);
                }
            }
            booth.finishStroke(area);
        }
        bytes = booth.history.memoryBytes();
    }
    const double maskPixels = 512.0 * 384 + 1024.0 * 768;
    state.counters["history_MB"] = double(bytes) / (1 << 20);
    // The target: one byte per mask pixel per step, every pixel of both masks in each step.
    state.counters["one_byte_a_pixel_MB"] = kDepth * maskPixels / (1 << 20);
    state.counters["bytes_per_pixel_step"] = double(bytes) / (kDepth * maskPixels);
}

BENCHMARK(blendThroughKeyMask)->Name("BM_BlendThroughMask1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushSegment40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinishStrokeDepth20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomposeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordOnlyDepth20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoDepth20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedoDepth20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryMemory20Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HistoryMemory20FullMaskStrokes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
