#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "imaging/colour.h"

// Portraits with their truth, to measure how well a key recovers a subject. Each is built at
// run time from real photographs (the sample photos of scikit-image: a face, hair, fabrics) and
// generated alpha: hard outlines, loose hair strands, a see-through veil, a hand blurred by
// motion; over a green or blue backdrop with uneven light, cloth wrinkles, spill and noise.
struct MattePortrait {
    std::string name;
    QImage photo;                        // Format_RGB32, what the camera saw
    QImage colour;                       // Format_RGB32, the subject's true colour, no spill
    std::vector<std::uint8_t> alpha;     // the true alpha, one byte a pixel, rows top down
    std::vector<std::uint8_t> strands;   // 1 on see-through hair strand pixels
    std::vector<std::uint8_t> spillFree; // 1 where no backdrop light fell on the subject
    QImage cleanPlate;                   // the empty backdrop, shot again (its own noise)
    std::optional<Colour> key;           // the key colour as picked; none: found automatically
    std::string pick;                    // how the key was picked
    bool jpeg = false;                   // the photo went through JPEG quality 85, 4:2:0
    bool heldOut = false;                // made after the matte was settled, kept out of tuning
    int portrait = 0;                    // which portrait (each comes as PNG and as JPEG)
};

// Held-out portraits from this one on were made after the strands' luma was reworked: never
// looked at before that work's report.
inline constexpr int kLatestHeldOutPortrait = 24;

// How many cases the set has: each portrait as PNG and as JPEG.
int matteCaseCount();

// Case `index` (0 to matteCaseCount() - 1), `width` x `height` pixels (3:4 portraits).
MattePortrait matteCase(int index, int width = 600, int height = 800);

// Whether the scikit-image sample photos the set is built from are installed.
bool mattePhotosAvailable();

// The scene the subjects are laid over to measure them: colourful and unlike the backdrop.
QImage matteScene(QSize size);

// A matte (premultiplied or straight ARGB) laid over the scene.
QImage compositeOver(const QImage& matte, const QImage& scene);

struct MatteScores {
    double composite = 0;   // mean absolute error per channel of the composite, levels
    double alpha = 0;       // mean absolute alpha error, levels of 255
    double opaqueBelow = 0; // share of truly opaque pixels left below alpha 0.9
    double strandsLost = 0; // share of strand pixels left below half their true alpha
    double cast = 0;        // largest mean shift of a channel over opaque pixels without spill
};

// The scores of a matte of the portrait (premultiplied or straight ARGB of its size).
MatteScores scoreMatte(const QImage& matte, const MattePortrait& portrait, const QImage& scene);

// The box key (a pixel is backdrop when each channel lies strictly within the tolerance of the
// key's) at the tolerance that gives the least composite error; `tolerance` receives it.
double bestBoxKeyError(const MattePortrait& portrait, Colour key, const QImage& scene,
                       int* tolerance = nullptr);
