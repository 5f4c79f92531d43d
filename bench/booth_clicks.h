#pragma once

// The booth composing a 12-megapixel camera photo on the 1024 x 768 gallery scene, as after
// loading it, and placement clicks on it: shared by the benchmarks that measure a click.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "booth_layers.h"
#include "booth_photo.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/composition.h"
#include "imaging/placement.h"
#include "imaging/subject_matte.h"

namespace booth_clicks {

inline const Colour kKey = colourFromRgb(20, 176, 42);

inline std::vector<std::uint8_t> cameraPhoto() {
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
inline void moveClicks(benchmark::State& state, Booth& booth) {
    int direction = 1;
    for (auto _ : state) {
        moveSubject(booth.state, 10 * direction, 0);
        direction = -direction;
        booth.composer.rebuildComposite(booth.state, booth.settings);
    }
}

inline void runMoveClicks(benchmark::State& state, bool retouch, bool refined = false) {
    Booth booth(retouch, refined);
    moveClicks(state, booth);
}

} // namespace booth_clicks
