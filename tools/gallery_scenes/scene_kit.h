// Drawing helpers shared by the scene painters: a seeded random source, colour mixing, smooth
// noise, ridgelines, soft lights, clouds, stars, trees, mist, reflections and film grain.
// Everything is deterministic for a given seed, so a build paints the same galleries every time.
#pragma once

#include "artwork_kit.h" // withAlpha

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace lumivex::scenes {

// The scenes are drawn in coordinates of 1024 x 768 and painted at kScenePixelScale times that
// (2048 x 1536, print resolution): their canvas carries the scale as its device pixel ratio, so
// painters draw in scene coordinates and the helpers that touch pixels work at the full size.
inline constexpr int kSceneWidth = 1024;
inline constexpr int kSceneHeight = 768;
inline constexpr int kScenePixelScale = 2;

// A small, fast generator (splitmix64) so that every scene owns its stream of numbers.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [low, high).
    double uniform(double low = 0.0, double high = 1.0);
    // Uniform integer in [0, count).
    int below(int count);
    bool chance(double probability) { return uniform() < probability; }

private:
    std::uint64_t state_;
};

QColor mix(const QColor& a, const QColor& b, double t);
QColor scaled(const QColor& colour, double factor);

using Stops = std::initializer_list<std::pair<double, QColor>>;

// A top-to-bottom gradient over a rectangle.
void fillVertical(QPainter& p, const QRectF& area, Stops stops);
// A soft round light: colour at the centre fading to transparent at the radius.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour);

// Smooth one-dimensional fractal noise in [-1, 1], sampled at x (period about 1 unit per octave 0).
class Noise1D {
public:
    explicit Noise1D(Rng& rng);
    double operator()(double x, int octaves = 5, double persistence = 0.5) const;

private:
    double value(double x) const;
    double table_[256];
};

// A ridge filled down to the bottom edge: baseline y, amplitude in pixels, feature width in pixels.
QPainterPath ridge(Rng& rng, double baseY, double amplitude, double featureWidth, int octaves = 5,
                   double sharpness = 0.0);
// A ridge with a peak shape: heights follow a few Gaussian peaks plus noise (ink-wash mountains).
QPainterPath peaks(Rng& rng, double baseY, int count, double minHeight, double maxHeight,
                   double minWidth, double maxWidth, double noise);

// A low-resolution smooth noise field in [0, 1], scaled up with smoothing (cheap textures).
QImage noiseField(Rng& rng, int width, int height, int cell, int octaves = 4);
// Tints the noise field between two colours and draws it over area with the given opacity.
void paintNoise(QPainter& p, Rng& rng, const QRectF& area, const QColor& low, const QColor& high,
                double opacity, int cell = 48, int octaves = 4);

void paintStars(QPainter& p, Rng& rng, const QRectF& area, int count, double maxRadius = 1.6);
// A cumulus-like cloud: overlapping soft puffs with a lit top and shaded base.
void paintCloud(QPainter& p, Rng& rng, QPointF centre, double width, const QColor& lit,
                const QColor& shade);
// `count` soft clouds at random places across the width, their centres between `top` and
// `bottom`, their widths between `narrow` and `wide`.
void scatterClouds(QPainter& p, Rng& rng, int count, double top, double bottom, double narrow,
                   double wide, const QColor& lit, const QColor& shade);
// A flat cartoon cloud with an outline.
void paintCartoonCloud(QPainter& p, QPointF centre, double width, const QColor& fill,
                       const QColor& outline);
// Horizontal band of fog fading at top and bottom.
void paintMist(QPainter& p, double centreY, double height, const QColor& colour);

void paintConifer(QPainter& p, QPointF base, double height, const QColor& colour);
void paintDeciduous(QPainter& p, Rng& rng, QPointF base, double height, const QColor& trunk,
                    const QColor& leaves, const QColor& light);
// Grass blades along a strip.
void paintGrass(QPainter& p, Rng& rng, double topY, double bottomY, int blades, const QColor& dark,
                const QColor& light);

// Mirrors the rows above horizonY into the rows below it, rippled and darkened towards water.
void reflect(QImage& image, int horizonY, const QColor& water, double waterStrength,
             double ripple = 3.0);
// Adds monochrome grain of the given strength (0..255 scale) to every pixel.
void addGrain(QImage& image, std::uint64_t seed, int strength);
// Darkens the corners.
void vignette(QPainter& p, double strength);

QPainter::RenderHints smoothHints();

} // namespace lumivex::scenes
