// A placement click with a 12-megapixel camera photo as the subject: rebuildComposite at the
// working size, the same in retouch mode (which adds the 1024 x 768 output mask), a zoom click
// (the subject drawn at a new size), and a bare 1024 x 768 blend as the yardstick.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "booth_layers.h"
#include "booth_photo.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/composition.h"
#include "imaging/placement.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

std::vector<std::uint8_t> cameraPhoto() {
    const QByteArray jpeg = boothPhotoJpeg();
    return {jpeg.begin(), jpeg.end()};
}

struct Booth {
    BoothLayers layers{kKey};
    Composer composer{layers.refs()};
    SubjectState state;
    CompositionSettings settings;

    explicit Booth(bool retouch) {
        QImage scene(1024, 768, QImage::Format_RGB32);
        QPainter(&scene).fillRect(scene.rect(), QLinearGradient(0, 0, 1024, 768));
        layers.background.setBackgroundPicture(imageBytesFromQImage(scene));
        static const std::vector<std::uint8_t> photo = cameraPhoto();
        state.subjectPicture = loadPicture(photo);
        state.subjectWidth = 4000;
        state.subjectHeight = 3000;
        settings.keyColour = kKey;
        settings.tolerance = 85;
        settings.retouchMode = retouch;
        composer.rebuildComposite(state, settings); // the first composite after loading
    }
};

// Left and right clicks in turn, each followed by a rebuild.
void runMoveClicks(benchmark::State& state, bool retouch) {
    Booth booth(retouch);
    int direction = 1;
    for (auto _ : state) {
        moveSubject(booth.state, 10 * direction, 0);
        direction = -direction;
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

void BM_RebuildCompositeMoveClick(benchmark::State& state) {
    runMoveClicks(state, false);
}
void BM_RebuildCompositeMoveClickRetouch(benchmark::State& state) {
    runMoveClicks(state, true);
}

void BM_RebuildCompositeZoomClick(benchmark::State& state) {
    Booth booth(false);
    Zoom direction = Zoom::Enlarge;
    for (auto _ : state) {
        zoomSubject(booth.state, 5, direction);
        direction = direction == Zoom::Enlarge ? Zoom::Reduce : Zoom::Enlarge;
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

BENCHMARK(blendThroughKeyMask)->Name("BM_BlendThroughMask1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeMoveClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeMoveClickRetouch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildCompositeZoomClick)->Unit(benchmark::kMicrosecond);

} // namespace
