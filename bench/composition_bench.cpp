// A placement click with a 12-megapixel camera photo as the subject: rebuildComposite at the
// working size, the same in retouch mode (which adds the 1024 x 768 output mask), a zoom click
// (the subject drawn at a new size), and a bare 1024 x 768 blend as the yardstick. The same
// clicks with the subject cut out by the matte (精细), beside a bare 512 x 384 blend through a
// grey mask, their yardstick.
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
#include "imaging/subject_matte.h"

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

    SubjectMatte matte;

    explicit Booth(bool retouch, bool refined = false) {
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
        if (refined) {
            settings.matte = &matte;
            settings.matteOptions = MatteOptions{kKey, 85, {}};
        }
        composer.rebuildComposite(state, settings); // the first composite after loading
    }
};

// Left and right clicks in turn, each followed by a rebuild.
void runMoveClicks(benchmark::State& state, bool retouch, bool refined = false) {
    Booth booth(retouch, refined);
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
