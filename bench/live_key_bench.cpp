// Keying one 1280 x 720 camera frame for the live picture (placed as a shot of it is,
// key mask, blend over the background), its first step alone, Qt's smooth scaling of the same
// frame for comparison, and a bare 1024 x 768 blend as the yardstick.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "booth_photo.h"
#include "capture/live_frame.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

// The booth photo as a 1280 x 720 camera frame in the format Qt Multimedia hands out.
const QImage& cameraFrame() {
    static const QImage frame =
        boothPhoto()
            .scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return frame;
}

LiveKeyInput keyInput() {
    QImage scene(512, 384, QImage::Format_RGB32);
    QPainter(&scene).fillRect(scene.rect(), QLinearGradient(0, 0, 512, 384));
    return {imageBytesFromQImage(scene), kKey, 85, kKey, {}};
}

void BM_KeyLiveFrame1280x720(benchmark::State& state) {
    const QImage& frame = cameraFrame();
    const LiveKeyInput input = keyInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(keyLiveFrame(frame, input));
}

void BM_WorkingFrame1280x720(benchmark::State& state) {
    const QImage& frame = cameraFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(workingFrame(frame, QSize(512, 384)));
}

void BM_QtSmoothScale1280x720(benchmark::State& state) {
    const QImage& frame = cameraFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            frame.scaled(512, 384, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

BENCHMARK(blendThroughKeyMask)->Name("BM_BlendThroughMask1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyLiveFrame1280x720)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkingFrame1280x720)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtSmoothScale1280x720)->Unit(benchmark::kMicrosecond);

} // namespace
