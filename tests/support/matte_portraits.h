#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "imaging/colour.h"

// Portraits painted with their truth, to measure how well a key recovers a subject: what the
// camera saw (the subject over an unevenly lit backdrop, its edges tinted by the backdrop's
// spill), the subject's true colours and its true alpha.
struct MattePortrait {
    QImage photo;                    // Format_RGB32
    QImage colour;                   // Format_RGB32, the subject without spill
    std::vector<std::uint8_t> alpha; // one byte a pixel, rows top down
};

// The backdrop colour the portraits were shot against.
constexpr Colour kMatteKey = colourFromRgb(40, 190, 70);

// Six 1200 x 1600 portraits: soft hair-like strands, a see-through scarf, different hair, skin
// and clothes, each from its own seed.
std::vector<MattePortrait> mattePortraits();

// The portrait as a camera's JPEG of it (quality 88, chroma at half resolution): compression
// noise around the subject's edges, the truth unchanged.
MattePortrait asJpeg(const MattePortrait& portrait);

// The scene the subjects are laid over to measure them: colourful and unlike the backdrop.
QImage matteScene(QSize size);

// Mean absolute difference per channel between a composite and the true composite of the
// portrait over the scene.
double compositeError(const QImage& composite, const MattePortrait& portrait, const QImage& scene);

// The error of the box key (a pixel is backdrop when each channel lies strictly within the
// tolerance of the key's) at the tolerance that gives the least error; `tolerance` receives it.
double bestBoxKeyError(const MattePortrait& portrait, const QImage& scene,
                       int* tolerance = nullptr);

// A premultiplied matte laid over the scene.
QImage compositeOver(const QImage& matte, const QImage& scene);
