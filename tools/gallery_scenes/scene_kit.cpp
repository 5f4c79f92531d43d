/*
 * Supplies the building blocks that scene painters combine: seeded random numbers, lattice noise
 * made from them, outlines returned as paths, and helpers that draw or change pixels directly. A
 * caller's Rng is passed by reference and moves on with each draw, so adding, removing or
 * reordering calls changes everything painted after them from the same generator. Shapes use 1024
 * x 768 scene coordinates, while paintNoise and reflect read the device pixel ratio to work at
 * full resolution. Helpers that change the painter's pen, brush or opacity save and restore its
 * state. reflect mirrors what is already in the image, so the part above the horizon has to be
 * painted first.
 */
#include "scene_kit.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

namespace lumivex::scenes {

// The state moves by an odd constant and wraps at 64 bits, so it passes through every 64-bit value
// before repeating. The shifts and multiplications only scramble the returned copy; they never
// feed back into the state.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform(double low, double high) {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so unit can
    // reach 0 but stays below 1.
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return low + (high - low) * unit;
}

// below(6) gives 0 to 5. A count of zero or less returns 0 without drawing a number, so the stream
// stays where it was.
int Rng::below(int count) {
    return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

// Alpha is blended along with the colour channels. Clamping t means that positions outside 0 to 1
// return one of the two end colours instead of extrapolating.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Alpha is kept, so only brightness changes. Results are cut to whole numbers and limited to the
// channel range: with a factor of 1.5, 101 becomes 151 and 200 stops at 255.
QColor scaled(const QColor& colour, double factor) {
    auto channel = [factor](int v) { return std::clamp(static_cast<int>(v * factor), 0, 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()),
                  colour.alpha());
}

void fillVertical(QPainter& p, const QRectF& area, Stops stops) {
    // The gradient line spans the rectangle itself, so a stop's position is a fraction of the
    // area's height: 0 is its top edge and 1 its bottom edge.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    for (const auto& [at, colour] : stops) {
        gradient.setColorAt(at, colour);
    }
    p.fillRect(area, gradient);
}

void glow(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0.0, colour);
    // Falling to a third of the alpha at 40% of the radius gives a bright core with a wide, faint
    // halo; an alpha of 60 is down to 20 there. The last stop keeps the same colour at zero alpha,
    // so the fade does not drift towards another hue.
    gradient.setColorAt(0.4, withAlpha(colour, colour.alpha() / 3));
    gradient.setColorAt(1.0, withAlpha(colour, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// Takes 256 numbers from the caller's generator, so building a noise object moves that stream on
// by as many steps.
Noise1D::Noise1D(Rng& rng) {
    for (double& v : table_) {
        v = rng.uniform(-1.0, 1.0);
    }
}

double Noise1D::value(double x) const {
    const double floorX = std::floor(x);
    // Floor and the mask let negative x work too, and the table repeats every 256 units. For x =
    // -0.25 the floor is -1, i is 255 and t is 0.75, so the value lies between the last entry and
    // the first.
    const int i = static_cast<int>(floorX) & 255;
    const double t = x - floorX;
    // This easing has zero slope at t = 0 and t = 1, so neighbouring segments join without a kink;
    // t = 0.25 becomes about 0.156.
    const double s = t * t * (3.0 - 2.0 * t);
    return table_[i] + (table_[(i + 1) & 255] - table_[i]) * s;
}

// Adds octaves of doubling frequency and shrinking amplitude, then divides by the total amplitude
// so the result stays within [-1, 1]. Two octaves at persistence 0.5 are divided by 1.5. octaves
// must be at least 1, since with none the division is 0 by 0.
double Noise1D::operator()(double x, int octaves, double persistence) const {
    double sum = 0.0;
    double amplitude = 1.0;
    double norm = 0.0;
    double frequency = 1.0;
    for (int o = 0; o < octaves; ++o) {
        // The offset makes each octave read a different part of the table. Without it, all octaves
        // would read the same entry at x = 0.
        sum += value(x * frequency + o * 17.3) * amplitude;
        norm += amplitude;
        amplitude *= persistence;
        frequency *= 2.0;
    }
    return sum / norm;
}

// The outline starts and ends 10 units outside the canvas at the sides and bottom, so those
// closing edges stay out of sight when the path is filled or stroked.
QPainterPath ridge(Rng& rng, double baseY, double amplitude, double featureWidth, int octaves,
                   double sharpness) {
    const Noise1D noise(rng);
    QPainterPath path;
    path.moveTo(-10, kSceneHeight + 10);
    for (int x = -10; x <= kSceneWidth + 10; x += 4) {
        double n = noise(x / featureWidth, octaves);
        if (sharpness > 0.0) {
            // The folded term is highest where the noise crosses zero and drops on both sides,
            // which turns smooth waves into pointed crests. With sharpness 0.5, n = 0 becomes 0.5
            // and n = 0.5 becomes 0.25.
            n = (1.0 - sharpness) * n + sharpness * (1.0 - 2.0 * std::abs(n));
        }
        // y grows downwards, so positive noise is subtracted to raise the ridge: baseline 400,
        // amplitude 50 and n = 0.5 give y = 375.
        path.lineTo(x, baseY - n * amplitude);
    }
    path.lineTo(kSceneWidth + 10, kSceneHeight + 10);
    path.closeSubpath();
    return path;
}

QPainterPath peaks(Rng& rng, double baseY, int count, double minHeight, double maxHeight,
                   double minWidth, double maxWidth, double noiseAmount) {
    struct Peak {
        double x, height, width;
    };
    std::vector<Peak> list;
    for (int i = 0; i < count; ++i) {
        // Each peak gets its own share of the width and is jittered inside it, so peaks spread out
        // instead of bunching. With count 4, the second peak has a slot between 0.275 and 0.475,
        // which puts x between about 237 and 481. The full range runs from -100 to 1124, so outer
        // peaks can be cut by the canvas edge.
        const double slot = (i + rng.uniform(0.1, 0.9)) / count;
        list.push_back({slot * (kSceneWidth + 200) - 100, rng.uniform(minHeight, maxHeight),
                        rng.uniform(minWidth, maxWidth)});
    }
    const Noise1D noise(rng);
    QPainterPath path;
    path.moveTo(-10, kSceneHeight + 10);
    for (int x = -10; x <= kSceneWidth + 10; x += 3) {
        double h = 0.0;
        for (const Peak& peak : list) {
            const double d = (x - peak.x) / peak.width;
            // The Gaussian half gives broad shoulders and the exponential half a pointed tip. Both
            // are 1 at d = 0, so the summit reaches exactly peak.height; one width away about a
            // tenth is left. Taking the maximum rather than the sum keeps overlapping peaks from
            // piling up.
            h = std::max(h, peak.height * (0.5 * std::exp(-d * d * 2.2) +
                                           0.5 * std::exp(-std::abs(d) * 2.4)));
        }
        // Roughness grows with height: the factor is 0.3 at the foot and 1.3 at maxHeight. The
        // lower limit of 1 on the divisor guards against a maxHeight of zero.
        h += noise(x / 40.0, 4) * noiseAmount * (0.3 + h / std::max(1.0, maxHeight));
        path.lineTo(x, baseY - h);
    }
    path.lineTo(kSceneWidth + 10, kSceneHeight + 10);
    path.closeSubpath();
    return path;
}

// Builds the noise on a small image and enlarges it. One sample stands for cell / 8 pixels and the
// first lattice spacing is 8 samples, so the largest blobs are about cell pixels wide: width 960
// and cell 48 give 160 samples with a lattice point every 48 pixels. A cell below 16 works at full
// resolution. octaves must be at least 1 for the later division by norm.
QImage noiseField(Rng& rng, int width, int height, int cell, int octaves) {
    const int smallW = std::max(2, width / std::max(1, cell / 8));
    const int smallH = std::max(2, height / std::max(1, cell / 8));
    QImage field(smallW, smallH, QImage::Format_Grayscale8);
    std::vector<double> sum(static_cast<std::size_t>(smallW) * smallH, 0.0);
    double amplitude = 1.0;
    double norm = 0.0;
    int grid = 8;
    for (int o = 0; o < octaves; ++o) {
        // Interpolation reads one lattice point beyond the sample's own cell, so there must be a
        // spare column and row. For smallW = 161 and grid = 8, the last sample has ix = 20 and
        // reads column 21, the last of the 22.
        const int gw = smallW / grid + 2;
        const int gh = smallH / grid + 2;
        std::vector<double> lattice(static_cast<std::size_t>(gw) * gh);
        for (double& v : lattice) {
            v = rng.uniform();
        }
        for (int y = 0; y < smallH; ++y) {
            const double gy = static_cast<double>(y) / grid;
            const int iy = static_cast<int>(gy);
            double ty = gy - iy;
            ty = ty * ty * (3 - 2 * ty);
            for (int x = 0; x < smallW; ++x) {
                const double gx = static_cast<double>(x) / grid;
                const int ix = static_cast<int>(gx);
                double tx = gx - ix;
                tx = tx * tx * (3 - 2 * tx);
                const double a = lattice[iy * gw + ix];
                const double b = lattice[iy * gw + ix + 1];
                const double c = lattice[(iy + 1) * gw + ix];
                const double d = lattice[(iy + 1) * gw + ix + 1];
                const double top = a + (b - a) * tx;
                const double bottom = c + (d - c) * tx;
                sum[y * smallW + x] += (top + (bottom - top) * ty) * amplitude;
            }
        }
        norm += amplitude;
        amplitude *= 0.5;
        // The spacing goes 8, 4, 2, 1 and then stays at 1, where each sample takes its own random
        // value without blending.
        grid = std::max(1, grid / 2);
    }
    for (int y = 0; y < smallH; ++y) {
        uchar* line = field.scanLine(y);
        for (int x = 0; x < smallW; ++x) {
            // Averaging octaves crowds the values around 0.5, so contrast is stretched about that
            // middle and clamped: 0.7 becomes 0.86, and 0.2 falls below zero and becomes 0.
            const double v = std::clamp((sum[y * smallW + x] / norm - 0.5) * 1.8 + 0.5, 0.0, 1.0);
            line[x] = static_cast<uchar>(v * 255.0);
        }
    }
    return field.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void paintNoise(QPainter& p, Rng& rng, const QRectF& area, const QColor& low, const QColor& high,
                double opacity, int cell, int octaves) {
    // The field at the canvas's own resolution, so a scene painted at a larger scale stays smooth.
    const qreal scale = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const int w = std::max(1, static_cast<int>(area.width() * scale));
    const int h = std::max(1, static_cast<int>(area.height() * scale));
    // Scaling the cell with the size keeps the pattern the same at each resolution. Cell 48 over a
    // width of 1024 gives 1024 / 6 = 170 samples; at scale 2 it is 2048 / 12, again 170, so the
    // same amount is drawn from rng.
    const QImage field = noiseField(rng, w, h, static_cast<int>(cell * scale), octaves);
    QImage tinted(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const uchar* src = field.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double t = src[x] / 255.0;
            const int a = static_cast<int>(low.alpha() + (high.alpha() - low.alpha()) * t);
            const int r = static_cast<int>(low.red() + (high.red() - low.red()) * t);
            const int g = static_cast<int>(low.green() + (high.green() - low.green()) * t);
            const int b = static_cast<int>(low.blue() + (high.blue() - low.blue()) * t);
            // The image format stores colours already multiplied by alpha, so writing plain values
            // would make translucent tints too bright.
            dst[x] = qPremultiply(qRgba(r, g, b, a));
        }
    }
    p.save();
    // Multiplies into the current opacity, so a fade set by the caller still applies.
    p.setOpacity(p.opacity() * opacity);
    // With the ratio set, the full-resolution pixels cover only the area's size in scene units;
    // without it, a scale of 2 would draw the texture twice as wide and high.
    tinted.setDevicePixelRatio(scale);
    p.drawImage(area.topLeft(), tinted);
    p.restore();
}

void paintStars(QPainter& p, Rng& rng, const QRectF& area, int count, double maxRadius) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.uniform(area.left(), area.right()),
                         rng.uniform(area.top(), area.bottom()));
        // Cubing favours small values, so most stars are tiny: a draw of 0.5 with maxRadius 1.6
        // gives a radius of 0.55. At that setting only draws above about 0.84 pass the halo limit
        // below.
        const double size = std::pow(rng.uniform(), 3.0) * maxRadius + 0.35;
        const int alpha = static_cast<int>(rng.uniform(110, 255));
        const QColor tint = mix(QColor(255, 255, 255),
                                rng.chance(0.5) ? QColor(170, 200, 255) : QColor(255, 220, 170),
                                rng.uniform(0.0, 0.6));
        if (size > 1.3) {
            glow(p, at, size * 4.0, withAlpha(tint, 60));
        }
        p.setBrush(withAlpha(tint, alpha));
        p.drawEllipse(at, size, size);
    }
    p.restore();
}

void paintCloud(QPainter& p, Rng& rng, QPointF centre, double width, const QColor& lit,
                const QColor& shade) {
    p.save();
    p.setPen(Qt::NoPen);
    const int puffs = 9 + rng.below(6);
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes restart from the same seed, so the lit puffs repeat the shaded ones in place
        // and size. Drawing from rng here would give two unrelated clouds; rng only decides the
        // number of puffs, 9 to 14.
        Rng local(static_cast<std::uint64_t>(centre.x() * 131 + centre.y() * 7 + width));
        for (int i = 0; i < puffs; ++i) {
            const double u = local.uniform(-0.5, 0.5);
            // Puffs shrink towards the ends, down to 55% at u = 0.5, which tapers the cloud.
            const double r = width * local.uniform(0.10, 0.22) * (1.0 - std::abs(u) * 0.9);
            const QPointF at(centre.x() + u * width,
                             centre.y() - local.uniform(0.0, 0.6) * r * (1.0 - std::abs(u)));
            // The shaded pass is shifted down and the lit pass, drawn over it, slightly up, so the
            // shade shows along the underside.
            const QPointF offset = pass == 0 ? QPointF(0, r * 0.25) : QPointF(0, -r * 0.12);
            QRadialGradient g(at + offset - QPointF(0, r * 0.3), r * 1.3);
            const QColor c = pass == 0 ? shade : lit;
            g.setColorAt(0.0, c);
            g.setColorAt(0.7, withAlpha(c, c.alpha() * 0.8));
            g.setColorAt(1.0, withAlpha(c, 0));
            p.setBrush(g);
            p.drawEllipse(at + offset, r * 1.2, r);
        }
    }
    p.restore();
}

// Each cloud takes four numbers from rng: three for its place and width, and one for its puff
// count. Centres can fall on the side edges, where the canvas cuts the cloud off.
void scatterClouds(QPainter& p, Rng& rng, int count, double top, double bottom, double narrow,
                   double wide, const QColor& lit, const QColor& shade) {
    for (int i = 0; i < count; ++i)
        paintCloud(p, rng, QPointF(rng.uniform(0, kSceneWidth), rng.uniform(top, bottom)),
                   rng.uniform(narrow, wide), lit, shade);
}

void paintCartoonCloud(QPainter& p, QPointF centre, double width, const QColor& fill,
                       const QColor& outline) {
    const double r = width / 5.0;
    QPainterPath cloud;
    auto add = [&cloud](QPointF at, double rx, double ry) {
        QPainterPath puff;
        puff.addEllipse(at, rx, ry);
        // Merging the puffs into one shape lets the pen follow only the outer contour; drawn one
        // by one, they would show outlines inside the cloud.
        cloud = cloud.united(puff);
    };
    add(QPointF(centre.x() - width * 0.3, centre.y()), r, r * 0.85);
    add(QPointF(centre.x() - width * 0.08, centre.y() - r * 0.6), r * 1.25, r * 1.15);
    add(QPointF(centre.x() + width * 0.18, centre.y() - r * 0.35), r * 1.05, r);
    add(QPointF(centre.x() + width * 0.34, centre.y() + r * 0.05), r * 0.8, r * 0.7);
    QPainterPath base;
    base.addRoundedRect(QRectF(centre.x() - width * 0.42, centre.y(), width * 0.84, r * 0.8),
                        r * 0.4, r * 0.4);
    cloud = cloud.united(base);
    p.save();
    // The outline grows with the cloud but is at least 2 units: widths up to 140 get 2, and a
    // width of 280 gets 4.
    p.setPen(QPen(outline, std::max(2.0, width / 70.0)));
    p.setBrush(fill);
    p.drawPath(cloud);
    p.restore();
}

void paintMist(QPainter& p, double centreY, double height, const QColor& colour) {
    QLinearGradient g(0, centreY - height / 2, 0, centreY + height / 2);
    g.setColorAt(0.0, withAlpha(colour, 0));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.fillRect(QRectF(0, centreY - height / 2, kSceneWidth, height), g);
}

void paintConifer(QPainter& p, QPointF base, double height, const QColor& colour) {
    const double w = height * 0.36;
    QPainterPath tree;
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        // Each tier's tip lies above the foot of the tier before it, so no gap opens between them.
        // For a height of 100, the first tier spans 100 to 44 above the base, the second 80 to 32
        // and the last 40 to 8, with the trunk reaching up to 10.
        const double top = base.y() - height + t * height * 0.2;
        const double bottom = base.y() - height * 0.08 - (tiers - 1 - t) * height * 0.12;
        const double half = w * (0.45 + 0.55 * (t + 1) / tiers) / 2.0;
        tree.moveTo(base.x(), top);
        tree.lineTo(base.x() + half, bottom);
        tree.quadTo(base.x(), bottom - height * 0.04, base.x() - half, bottom);
        tree.closeSubpath();
    }
    tree.addRect(
        QRectF(base.x() - height * 0.025, base.y() - height * 0.1, height * 0.05, height * 0.1));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(tree.simplified());
    p.restore();
}

// The stem narrows upwards and ends at 60% of the height. The puffs are painted after it and
// centred at 68%, so they cover its top. Even the farthest and largest puff stays just under the
// full height.
void paintDeciduous(QPainter& p, Rng& rng, QPointF base, double height, const QColor& trunk,
                    const QColor& leaves, const QColor& light) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(trunk);
    QPainterPath stem;
    stem.moveTo(base.x() - height * 0.04, base.y());
    stem.quadTo(base.x() - height * 0.02, base.y() - height * 0.4, base.x() - height * 0.012,
                base.y() - height * 0.6);
    stem.lineTo(base.x() + height * 0.012, base.y() - height * 0.6);
    stem.quadTo(base.x() + height * 0.02, base.y() - height * 0.4, base.x() + height * 0.04,
                base.y());
    p.drawPath(stem);
    const QPointF crown(base.x(), base.y() - height * 0.68);
    const double r = height * 0.3;
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform(0, 6.283);
        const double d = rng.uniform(0, r * 0.7);
        const QPointF at = crown + QPointF(std::cos(a) * d * 1.1, std::sin(a) * d * 0.8);
        const double rr = r * rng.uniform(0.35, 0.55);
        // Placing the gradient's centre up and to the left of the puff makes the tree look lit
        // from that side.
        QRadialGradient g(at - QPointF(rr * 0.3, rr * 0.4), rr * 1.2);
        g.setColorAt(0.0, light);
        g.setColorAt(1.0, leaves);
        p.setBrush(g);
        p.drawEllipse(at, rr, rr * 0.9);
    }
    p.restore();
}

void paintGrass(QPainter& p, Rng& rng, double topY, double bottomY, int blades, const QColor& dark,
                const QColor& light) {
    p.save();
    for (int i = 0; i < blades; ++i) {
        const double y = rng.uniform(topY, bottomY);
        // Runs from 0 at the top of the strip to 1 at the bottom and stands for nearness: lower
        // blades are taller and wider. The minimum divisor of 1 covers a strip of no height.
        const double depth = (y - topY) / std::max(1.0, bottomY - topY);
        const double x = rng.uniform(-10, kSceneWidth + 10);
        const double h = (6 + depth * 40) * rng.uniform(0.6, 1.3);
        const double lean = rng.uniform(-0.5, 0.5) * h;
        QPainterPath blade;
        blade.moveTo(x - 1.5 - depth * 2, y);
        blade.quadTo(x + lean * 0.3, y - h * 0.6, x + lean, y - h);
        blade.quadTo(x + lean * 0.3 + 1, y - h * 0.5, x + 1.5 + depth * 2, y);
        p.setPen(Qt::NoPen);
        // Distant blades can reach the full light colour, while those at the bottom edge get at
        // most 40% of it.
        p.setBrush(mix(dark, light, rng.uniform(0.0, 1.0) * (0.4 + 0.6 * (1 - depth))));
        p.drawPath(blade);
    }
    p.restore();
}

void reflect(QImage& image, int horizonY, const QColor& water, double waterStrength,
             double ripple) {
    // horizonY and the ripple are in scene coordinates; the pixels are the canvas's own.
    const double scale = image.devicePixelRatio();
    const int h = image.height();
    const int w = image.width();
    const int horizon = static_cast<int>(horizonY * scale);
    const QImage source = image.copy();
    const QRgb tint = water.rgb();
    for (int y = horizon; y < h; ++y) {
        const int d = y - horizon;
        // The first water row copies the row just above the horizon, and each later one goes a row
        // higher. When the water is deeper than the picture above it, the top row repeats: with
        // horizon 600 and height 1536, that starts at d = 599.
        const int sourceY = std::clamp(horizon - 1 - d, 0, h - 1);
        const double depth = static_cast<double>(d) / std::max(1, h - horizon);
        const double sceneD = d / scale;
        // The waves are computed in scene units and the shift is then scaled to pixels, so ripples
        // look alike at each resolution. The inner sine varies their spacing. With ripple 3 and
        // scale 2, the shift grows from at most 1.8 pixels at the horizon to nearly 13.8 at the
        // bottom.
        const int shift = static_cast<int>(std::sin(sceneD * 0.35 + std::sin(sceneD * 0.05) * 3.0) *
                                           ripple * scale * (0.3 + depth * 2.0));
        const double k = std::clamp(waterStrength * (0.6 + 0.4 * depth), 0.0, 1.0);
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(sourceY));
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb s = src[std::clamp(x + shift, 0, w - 1)];
            // qRgb sets full alpha, so the water rows become opaque whatever they held before. The
            // row casts here need an image with 32 bits per pixel.
            dst[x] = qRgb(static_cast<int>(qRed(s) * (1 - k) + qRed(tint) * k),
                          static_cast<int>(qGreen(s) * (1 - k) + qGreen(tint) * k),
                          static_cast<int>(qBlue(s) * (1 - k) + qBlue(tint) * k));
        }
    }
}

void addGrain(QImage& image, std::uint64_t seed, int strength) {
    Rng rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset is shared by red, green and blue, so grain changes brightness and not
            // hue, apart from clamping at the ends. Strength 6 gives 13 possible offsets, from -6
            // to 6; strength 0 leaves the picture as it is.
            const int n = static_cast<int>(rng.next() % (2 * strength + 1)) - strength;
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                            std::clamp(qBlue(c) + n, 0, 255), qAlpha(c));
        }
    }
}

void vignette(QPainter& p, double strength) {
    // The radius is 768, so darkening starts about 461 units from the centre and the corners, 640
    // away, get a little over half of the full strength. The middles of the side edges, 512 away,
    // are only slightly darkened.
    QRadialGradient g(QPointF(kSceneWidth / 2.0, kSceneHeight / 2.0), kSceneWidth * 0.75);
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.6, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    p.fillRect(QRectF(0, 0, kSceneWidth, kSceneHeight), g);
}

QPainter::RenderHints smoothHints() {
    return QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
}

} // namespace lumivex::scenes
