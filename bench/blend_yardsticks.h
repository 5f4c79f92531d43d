#pragma once

// The yardsticks pixel figures are given against, each measured in the same run as the work it
// judges: a bare blendThroughMask of 1024 x 768 bitmaps (or another size), through a key mask (0s and 255s, as a
// keyed composition has) or through a grey gradient mask (every byte blended).
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/colour.h"

// A 1024 x 768 picture shading from one colour to another along the diagonal.
inline QImage gradientPicture(QColor from, QColor to) {
    QImage image(1024, 768, QImage::Format_RGB32);
    QLinearGradient fill(0, 0, 1024, 768);
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    QPainter(&image).fillRect(image.rect(), fill);
    return image;
}

inline void blendThroughKeyMask(benchmark::State& state) {
    QImage a(1024, 768, QImage::Format_RGB32), b(1024, 768, QImage::Format_RGB32);
    a.fill(QColor(10, 20, 30));
    b.fill(QColor(200, 100, 50));
    const ImageBytes bg = imageBytesFromQImage(a), fg = imageBytesFromQImage(b);
    const ImageBytes mask = buildKeyMask(fg, 1024, 768, colourFromRgb(200, 100, 50), 85);
    for (auto _ : state)
        benchmark::DoNotOptimize(blendThroughMask(bg, fg, mask));
}

// The same through a grey gradient mask, at `size` (the gradients scaled to it).
inline void blendThroughGreyMaskAt(benchmark::State& state, QSize size) {
    const auto layer = [size](QColor from, QColor to) {
        return imageBytesFromQImage(gradientPicture(from, to).scaled(size));
    };
    const ImageBytes background = layer(Qt::black, Qt::white);
    const ImageBytes foreground = layer(Qt::red, Qt::green);
    const ImageBytes mask = layer(Qt::black, Qt::white);
    for (auto _ : state)
        benchmark::DoNotOptimize(blendThroughMask(background, foreground, mask));
}

inline void blendThroughGreyMask(benchmark::State& state) {
    blendThroughGreyMaskAt(state, {1024, 768});
}
