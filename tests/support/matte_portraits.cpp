/*
 * Builds synthetic portraits in front of a lit green or blue backdrop, with their true colour and
 * alpha known, and scores mattes against that truth. A case paints the subject in transparent
 * layers, reads alpha and colour from them, then mixes subject, spill, backdrop and grain into a
 * photo. Choices follow from the portrait number and randomness from one generator seeded with it,
 * so a case can be repeated exactly. The scoring functions lay a matte, or a simple box key, over
 * a new scene and measure the distance to the true composite. The photographs must be available
 * before a case is built.
 */
#include "matte_portraits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/jpeg_encoder.h"

namespace {

// Debian's python3-skimage ships these photographs.
const QString kPhotoFolder = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");

// Each portrait yields two cases, so the case indexes run from 0 to 63.
constexpr int kPortraits = 32;
// Portraits from this one on were made after the matte's constants were settled and are kept
// out of every choice: the held-out cases (a second round from kLatestHeldOutPortrait).
constexpr int kFirstHeldOut = 16;
// Painting coordinates: a 600 x 800 frame, scaled to the case's size.
constexpr double kFrameWidth = 600;
constexpr double kFrameHeight = 800;

// The order is shared with kClothesNames and with the table of colours in lookOf, both indexed by
// the enumerator's value.
enum class Clothes { Dark, Light, Neutral, Greenish };

const char* const kClothesNames[] = {"dark", "light", "neutral", "greenish"};
const char* const kPickNames[] = {"auto", "dim-corner", "middle", "bright-spot"};

// Loads a photograph on first use and keeps it. References into a std::map stay valid when other
// entries are added, so callers may hold several at once. An image that failed to load stays null
// and is tried again on the next call.
const QImage& photo(const char* name) {
    static std::map<std::string, QImage> loaded;
    QImage& image = loaded[name];
    if (image.isNull())
        image =
            QImage(kPhotoFolder + QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
    return image;
}

// A crop of a photograph at `size`, its colours moved to have `target` as their mean and their
// spread around it scaled by `contrast`: the photograph's texture in another colour.
QImage recoloured(const QImage& source, QRect crop, QSize size, QColor target, double contrast) {
    // Scaling comes first, so that the mean is taken over exactly the pixels that get recoloured.
    const QImage texture =
        source.copy(crop).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::array<double, 3> mean{};
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb p = texture.pixel(x, y);
            mean[0] += qRed(p);
            mean[1] += qGreen(p);
            mean[2] += qBlue(p);
        }
    for (double& m : mean)
        m /= double(texture.width()) * texture.height();
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    const std::array<int, 3> goal{target.red(), target.green(), target.blue()};
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb p = texture.pixel(x, y);
            const std::array<int, 3> c{qRed(p), qGreen(p), qBlue(p)};
            std::array<int, 3> out{};
            // With a goal of 100, a mean of 80 and a contrast of 0.5, a channel of 120 becomes 100
            // + 40 * 0.5 = 120. The clamp can pull the final mean slightly off target when many
            // values overflow.
            for (int i = 0; i < 3; ++i)
                out[i] =
                    std::clamp(int(std::lround(goal[i] + (c[i] - mean[i]) * contrast)), 0, 255);
            result.setPixel(x, y, qRgb(out[0], out[1], out[2]));
        }
    return result;
}

// A brush that paints `texture` stretched over `rect`.
QBrush textureOver(const QImage& texture, const QRectF& rect) {
    QBrush brush(texture);
    // The scale applies to the texture first and the translation after it, so the texture's origin
    // lands on the rectangle's corner. A 290 x 260 texture over a 580 x 520 rectangle is scaled by
    // 2.
    brush.setTransform(
        QTransform::fromTranslate(rect.x(), rect.y())
            .scale(rect.width() / texture.width(), rect.height() / texture.height()));
    return brush;
}

// A new QImage holds uninitialised pixels, so the fill is needed before anything is painted over
// it.
QImage clearLayer(QSize size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// A smooth field in -0.5..0.5 from a grey photograph: its texture blurred to `cells` across.
std::vector<float> smoothField(const char* name, QSize size, int cells, int seed) {
    const QImage& source = photo(name);
    // The offset stays below half the photograph and the crop is half its size, so the crop never
    // leaves the image. A photograph that did not load has zero width, and the remainder would
    // then divide by zero.
    const QRect crop((seed * 97) % (source.width() / 2), (seed * 53) % (source.height() / 2),
                     source.width() / 2, source.height() / 2);
    // Shrinking averages away fine detail and the smooth enlargement below interpolates between
    // the cells. For a 600 x 800 size, 40 cells across give 53 down.
    const QImage small = source.copy(crop).scaled(cells, cells * size.height() / size.width(),
                                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage field = small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    std::vector<float> values(std::size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            values[std::size_t(y) * size.width() + x] = qGreen(field.pixel(x, y)) / 255.0f - 0.5f;
    return values;
}

// The colours and kind of clothing chosen for one portrait, passed to every painting step so that
// skin and hair match between them.
struct Look {
    QColor skin;
    QColor hair;
    QColor clothes;
    QColor veil;
    Clothes kind;
};

// Picks each colour by a remainder of the portrait number, with different cycle lengths so that
// the combinations vary. Portrait 9 gets skin 1, hair 4, veil 0 and, as 9 / 2 % 4 is 0 and 9 / 8 %
// 2 is 1, the second dark cloth.
Look lookOf(int portrait) {
    static const QColor skins[] = {QColor(232, 186, 158), QColor(196, 138, 100),
                                   QColor(244, 208, 184), QColor(122, 82, 58)};
    static const QColor hairs[] = {QColor(58, 40, 30), QColor(22, 18, 16), QColor(214, 178, 104),
                                   QColor(160, 64, 32), QColor(140, 140, 136)};
    static const QColor veils[] = {QColor(245, 242, 235), QColor(250, 214, 222),
                                   QColor(210, 220, 245)};
    // Halving first gives a neighbouring even and odd portrait the same kind of clothes, one
    // before green and one before blue.
    const auto kind = static_cast<Clothes>((portrait / 2) % 4);
    static const QColor dark[] = {QColor(28, 28, 32), QColor(38, 30, 26)};
    static const QColor light[] = {QColor(238, 232, 214), QColor(250, 250, 248)};
    static const QColor neutral[] = {QColor(128, 128, 126), QColor(96, 100, 104)};
    // Some green in them, short of the backdrop's own lead.
    static const QColor greenish[] = {QColor(104, 118, 62), QColor(58, 112, 104)};
    const QColor* clothes[] = {dark, light, neutral, greenish};
    return {skins[portrait % 4], hairs[portrait % 5], clothes[int(kind)][(portrait / 8) % 2],
            veils[portrait % 3], kind};
}

// The strands are kept apart as well as merged into the subject, because matteCase needs their own
// alpha to mark strand pixels.
struct Layers {
    QImage subject; // premultiplied, everything
    QImage strands; // the loose strands alone
};

// Paints torso, neck, head and hair in that order, each covering part of the one before. The
// coordinates are those of the 600 x 800 frame; the caller sets the scale and turns the pen off.
void paintBody(QPainter& painter, const Look& look, int portrait) {
    const QImage& suit = photo("astronaut.png");
    const QImage& coffee = photo("coffee.png");
    const QImage& cat = photo("chelsea.png");
    const QImage& motorcycle = photo("motorcycle_left.png");
    // The ellipse reaches down to 1080, past the frame's 800, so the torso is cut off by the lower
    // edge.
    const QRectF body(10, 560, 580, 520);
    const QImage* sources[] = {&suit, &coffee, &cat, &motorcycle};
    const QRect crops[] = {QRect(30, 290, 150, 200), QRect(20, 20, 300, 200),
                           QRect(0, 120, 200, 150), QRect(100, 150, 300, 250)};
    // Selects a photograph and its crop together, so the two arrays must keep the same order.
    const int which = portrait % 4;
    const QImage fabric = recoloured(*sources[which], crops[which], QSize(290, 260), look.clothes,
                                     look.kind == Clothes::Dark ? 0.25 : 0.45);
    painter.setBrush(textureOver(fabric, body));
    painter.drawEllipse(body);
    const QImage& face = photo("astronaut.png");
    const QImage skin = recoloured(face, QRect(175, 70, 100, 125), QSize(100, 125), look.skin, 1.0);
    const QRectF neck(250, 420, 100, 170);
    painter.setBrush(textureOver(
        recoloured(face, QRect(190, 150, 60, 30), QSize(60, 100), look.skin.darker(112), 0.8),
        neck));
    painter.drawRect(neck);
    const QRectF head(205, 170, 190, 250);
    painter.setBrush(textureOver(skin, head));
    painter.drawEllipse(head);
    const QImage fur = recoloured(cat, QRect(150, 20, 200, 120), QSize(200, 120), look.hair, 0.7);
    // The outer curve goes over the head and the inner one returns below it, which leaves the face
    // uncovered.
    QPainterPath cap;
    cap.moveTo(200, 320);
    cap.cubicTo(170, 100, 430, 100, 400, 320);
    cap.cubicTo(380, 210, 220, 210, 200, 320);
    painter.setBrush(textureOver(fur, QRectF(180, 120, 240, 200)));
    painter.drawPath(cap);
}

// Draws 260 curved hairs outward from an arc around the top of the head. Every value comes from
// the shared generator in a fixed order, so adding or moving a draw also changes all later strands
// and the photo's grain.
void paintStrands(QPainter& painter, const Look& look, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 260; ++i) {
        // The angle runs from 1.02 to 1.98 pi, where the sine is negative. As y grows downwards,
        // roots and tips lie above the ellipse's centre.
        const double angle = M_PI * (1.02 + 0.96 * unit(random));
        const QPointF root(300 + 105 * std::cos(angle), 265 + 115 * std::sin(angle));
        const double length = 30 + 110 * unit(random);
        const double bend = (unit(random) - 0.5) * 80;
        const QPointF tip(root.x() + length * std::cos(angle) + bend,
                          root.y() + length * std::sin(angle));
        QPainterPath strand(root);
        // The control point is the midpoint moved sideways by the bend once more, which turns the
        // line into a curve.
        strand.quadTo((root + tip) / 2 + QPointF(bend, 0), tip);
        // The factor runs from 90 to 119; below 100, lighter() darkens the colour.
        QColor colour = look.hair.lighter(90 + int(30 * unit(random)));
        colour.setAlpha(110 + int(130 * unit(random)));
        painter.setPen(QPen(colour, 0.6 + 1.0 * unit(random)));
        painter.drawPath(strand);
    }
    painter.setPen(Qt::NoPen);
}

// A see-through veil from the head down past the shoulder, denser where its folds gather.
QImage veilLayer(QSize size, double scale, const Look& look, int portrait) {
    QImage shape = clearLayer(size);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.veil);
        QPainterPath veil;
        const bool left = portrait % 2 == 0;
        // Mirrors the veil about x = 300: even portraits start at 215 and spread left to 25, odd
        // ones start at 385 and spread right to 575.
        const double side = left ? 1 : -1;
        const double x0 = left ? 215 : 385;
        veil.moveTo(x0, 200);
        veil.cubicTo(x0 - side * 120, 300, x0 - side * 200, 520, x0 - side * 190, 760);
        veil.lineTo(x0 - side * 60, 760);
        veil.cubicTo(x0 - side * 70, 520, x0 - side * 10, 330, x0 + side * 30, 200);
        veil.closeSubpath();
        painter.drawPath(veil);
    }
    const std::vector<float> folds = smoothField("gravel.png", size, 40, portrait);
    const double density = 0.35 + 0.05 * (portrait % 5);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double fold = folds[std::size_t(y) * size.width() + x];
            // With a density of 0.35, a fold of 0.3 gives 0.5, while a fold of -0.5 gives 0.1 and
            // is raised to 0.12.
            const double a = std::clamp(density + 0.5 * fold, 0.12, 0.8);
            const QRgb p = row[x];
            // The pixels are premultiplied, so colour and alpha must shrink by the same factor.
            // Truncating them alike keeps each channel no larger than the alpha.
            row[x] =
                qRgba(int(qRed(p) * a), int(qGreen(p) * a), int(qBlue(p) * a), int(qAlpha(p) * a));
        }
    }
    return shape;
}

// A raised hand moving sideways: its colour and alpha smeared along the motion.
QImage movingHand(QSize size, double scale, const Look& look, int portrait) {
    QImage hand = clearLayer(size);
    {
        QPainter painter(&hand);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        const QImage skin = recoloured(photo("astronaut.png"), QRect(190, 140, 60, 40),
                                       QSize(60, 80), look.skin, 0.8);
        const double x = portrait % 2 == 0 ? 500 : 100;
        const QRectF palm(x - 38, 430, 76, 100);
        painter.setBrush(textureOver(skin, palm));
        painter.drawEllipse(palm);
        const QRectF arm(x - 26, 510, 52, 160);
        painter.setBrush(textureOver(skin, arm));
        painter.drawRoundedRect(arm, 20, 20);
    }
    // The radius is in frame units until scaled: portrait 3 at 300 pixels wide gives 19 * 0.5 =
    // 9.5, rounded to 10, a window of 21 pixels. The minimum of 2 keeps some blur at small sizes.
    const int radius = std::max(2, int(std::lround((10 + 3 * (portrait % 4)) * scale)));
    QImage blurred = clearLayer(size);
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(hand.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(blurred.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            std::array<int, 4> sum{};
            for (int dx = -radius; dx <= radius; ++dx) {
                // Beyond the edge the border pixel is counted again, so the divisor is the same
                // for every x. Averaging premultiplied values keeps transparent pixels from
                // darkening the hand's colour.
                const QRgb p = from[std::clamp(x + dx, 0, size.width() - 1)];
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
            }
            const int n = 2 * radius + 1;
            to[x] = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
        }
    }
    return blurred;
}

// Paints body and strands on separate layers, then merges strands, hand and veil onto the body.
// That order lets the veil lie over everything else.
Layers paintSubject(QSize size, const Look& look, int portrait, std::mt19937& random) {
    const double scale = size.width() / kFrameWidth;
    Layers layers{clearLayer(size), clearLayer(size)};
    {
        QPainter painter(&layers.subject);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        paintBody(painter, look, portrait);
    }
    {
        QPainter painter(&layers.strands);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paintStrands(painter, look, random);
    }
    QPainter painter(&layers.subject);
    painter.drawImage(0, 0, layers.strands);
    painter.drawImage(0, 0, movingHand(size, scale, look, portrait));
    painter.drawImage(0, 0, veilLayer(size, scale, look, portrait));
    return layers;
}

// The backdrop's light: a colour under uneven light (a bright patch, falling off to the
// corners and the floor) with the cloth's wrinkles and folds.
struct Backdrop {
    QColor colour;
    double level;
    // In pixels, not in frame units.
    QPointF spot;
    std::vector<float> wrinkles;
    int width;
    int height;

    // Returns the backdrop's light per channel, neither rounded nor limited to 255; shoot clamps
    // only after mixing and grain. For portrait 0, without wrinkles and folds, the factor is 0.55
    // * 1.02 at the spot and 0.55 * 0.951 in the top left corner.
    std::array<float, 3> at(int x, int y) const {
        const double dx = (x - spot.x()) / width;
        const double dy = (y - spot.y()) / height;
        // A sine with 4.3 waves across the width, whose phase shifts slightly with y so that the
        // folds lean.
        const double fold = 0.035 * std::sin(2 * M_PI * x / (width / 4.3) + 0.7 * y / height);
        const double light = level * (1.05 - 0.55 * (dx * dx + dy * dy) - 0.1 * y / height +
                                      0.16 * wrinkles[std::size_t(y) * width + x] + fold);
        return {float(colour.red() * light), float(colour.green() * light),
                float(colour.blue() * light)};
    }
};

// Even portraits get a green backdrop and odd ones a blue one, in three shades. matteCase repeats
// the tests for green and for dim when it builds the name, so they must change together.
Backdrop backdropOf(int portrait, QSize size) {
    const bool green = portrait % 2 == 0;
    const int shade = portrait % 3;
    const QColor colour = green ? QColor(42 + 10 * shade, 172 + 8 * shade, 72 - 6 * shade)
                                : QColor(32 + 6 * shade, 78 + 12 * shade, 188 + 10 * shade);
    // Every third portrait is dim at 0.55; the others range from 1.0 down to 0.82, as for portrait
    // 7.
    const double level = portrait % 3 == 0 ? 0.55 : 1.0 - 0.06 * (portrait % 4);
    const QPointF spot(size.width() * (0.3 + 0.1 * (portrait % 5)), size.height() * 0.3);
    return {colour,       level,
            spot,         smoothField(portrait % 2 ? "grass.png" : "brick.png", size, 24, portrait),
            size.width(), size.height()};
}

// Spill: the share of backdrop light in what the subject reflects, strong at the outline and
// none deep inside (a wide blur of the alpha).
std::vector<float> spillShares(const std::vector<std::uint8_t>& alpha, QSize size) {
    QImage grey(size, QImage::Format_Grayscale8);
    // Copied row by row because QImage may pad its scan lines, while the alpha vector has no gaps.
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(alpha.data() + std::size_t(y) * size.width(), size.width(), grey.scanLine(y));
    const int cells = std::max(4, size.width() / 24);
    const QImage wide = grey.scaled(cells, cells * size.height() / size.width(),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    std::vector<float> spill(alpha.size());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const float covered = wide.constScanLine(y)[x] / 255.0f;
            // A blurred cover of 0.5 gives 0.1 - 0.004 = 0.096. The small subtraction makes the
            // share exactly zero from a blurred alpha of 250 upwards, which matteCase relies on to
            // find spill-free pixels.
            spill[std::size_t(y) * size.width() + x] =
                std::max(0.0f, 0.2f * (1.0f - covered) - 0.004f);
        }
    return spill;
}

// Rounds before clamping, so 254.6 becomes 255 and a value pushed below zero by grain becomes 0.
int clampByte(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Mixes the truth with the backdrop by alpha, pixel by pixel, and adds grain. An empty truth with
// empty spill gives alpha 0 everywhere and so a picture of the bare backdrop, which is how the
// clean plate is made.
QImage shoot(const Backdrop& backdrop, const MattePortrait& truth, const std::vector<float>& spill,
             double noise, std::mt19937& random) {
    std::normal_distribution<double> grain(0.0, noise);
    const int width = backdrop.width;
    QImage photo(width, backdrop.height, QImage::Format_RGB32);
    for (int y = 0; y < backdrop.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * width + x;
            const auto back = backdrop.at(x, y);
            const double a = truth.alpha.empty() ? 0.0 : truth.alpha[at] / 255.0;
            const double s = spill.empty() ? 0.0 : spill[at];
            const QRgb f = truth.colour.isNull() ? 0 : truth.colour.pixel(x, y);
            const double own[3] = {double(qRed(f)), double(qGreen(f)), double(qBlue(f))};
            int seen[3];
            for (int i = 0; i < 3; ++i) {
                // Backdrop light falling on the subject takes the place of part of its own.
                const double tinted = (1 - s) * own[i] + s * back[i];
                // With own 200, backdrop 50 and a share of 0.1, the tinted value is 185; at alpha
                // 0.5 it mixes to 117.5 before grain. Grain is drawn separately for each channel.
                seen[i] = clampByte(a * tinted + (1 - a) * back[i] + grain(random));
            }
            row[x] = qRgb(seen[0], seen[1], seen[2]);
        }
    }
    return photo;
}

// Returns the photo's colour at a simulated click. It reads the finished photo, so grain and any
// JPEG loss are part of the key; picks other than 1 and 2 take the bright spot.
QRgb clickAt(const MattePortrait& portrait, const Backdrop& backdrop, int pick) {
    const int w = portrait.photo.width();
    const int h = portrait.photo.height();
    if (pick == 2)
        return portrait.photo.pixel(w / 10, h / 2);
    if (pick == 1) {
        // The dimmest corner of the backdrop.
        const QPoint corners[] = {{4, 4}, {w - 5, 4}, {4, h / 2}, {w - 5, h / 2}};
        const QPoint* dim = std::min_element(
            std::begin(corners), std::end(corners), [&](const QPoint& a, const QPoint& b) {
                return backdrop.at(a.x(), a.y())[1] + backdrop.at(a.x(), a.y())[2] <
                       backdrop.at(b.x(), b.y())[1] + backdrop.at(b.x(), b.y())[2];
            });
        return portrait.photo.pixel(*dim);
    }
    // The brightest pixel of bare backdrop.
    QPoint best(0, 0);
    float brightest = -1;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            // Only pixels with zero alpha qualify, so the alpha must be filled in before this
            // call. If none of the sampled pixels does, the click stays at the top left.
            if (portrait.alpha[std::size_t(y) * w + x] != 0)
                continue;
            const auto c = backdrop.at(x, y);
            if (c[0] + c[1] + c[2] > brightest) {
                brightest = c[0] + c[1] + c[2];
                best = {x, y};
            }
        }
    return portrait.photo.pixel(best);
}

// Sums the absolute differences of the three channels, from 0 to 765; callers divide by 3 to get
// an error per channel.
double difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The ideal composite: the subject's own colour over the new scene by its true alpha. The stored
// colour has neither spill nor grain, so a matte that keeps either one is charged for it.
QRgb truthAt(const MattePortrait& portrait, const QImage& scene, int x, int y) {
    const double a = portrait.alpha[std::size_t(y) * portrait.photo.width() + x] / 255.0;
    const QRgb f = portrait.colour.pixel(x, y);
    const QRgb b = scene.pixel(x, y);
    const auto mix = [a](int fv, int bv) { return clampByte(a * fv + (1 - a) * bv); };
    return qRgb(mix(qRed(f), qRed(b)), mix(qGreen(f), qGreen(b)), mix(qBlue(f), qBlue(b)));
}

} // namespace

int matteCaseCount() {
    return 2 * kPortraits;
}

bool mattePhotosAvailable() {
    for (const char* name : {"astronaut.png", "coffee.png", "chelsea.png", "motorcycle_left.png",
                             "gravel.png", "grass.png", "brick.png"})
        if (!QFile::exists(kPhotoFolder + QString::fromLatin1(name)))
            return false;
    return true;
}

// Builds one case; indexes 2n and 2n + 1 share portrait n. The steps depend on each other: alpha
// comes before spill, spill before the photo, and the photo before the click.
MattePortrait matteCase(int index, int width, int height) {
    const int portrait = index / 2;
    const QSize size(width, height);
    // Seeded by portrait, not by index, so both cases of a pair start from the same photo and
    // differ in JPEG coding and pick. Strands, photo and clean plate draw from it in that order.
    std::mt19937 random(7000 + portrait);
    const Look look = lookOf(portrait);
    const Layers layers = paintSubject(size, look, portrait, random);
    MattePortrait result;
    result.jpeg = index % 2 == 1;
    result.portrait = portrait;
    result.heldOut = portrait >= kFirstHeldOut;
    // The odd case of a pair uses the next pick: portrait 3 has 3 for index 6 and 0 for index 7.
    const int pick = (portrait + index % 2) % 4;
    result.pick = kPickNames[pick];
    result.colour = QImage(size, QImage::Format_RGB32);
    result.alpha.resize(std::size_t(width) * height);
    result.strands.resize(result.alpha.size());
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(layers.subject.constScanLine(y));
        const auto* strand = reinterpret_cast<const QRgb*>(layers.strands.constScanLine(y));
        auto* colour = reinterpret_cast<QRgb*>(result.colour.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * width + x;
            result.alpha[at] = std::uint8_t(qAlpha(from[x]));
            // Stores the colour without its alpha weighting. Fully transparent pixels come out as
            // black, which does no harm because their weight is zero.
            colour[x] = qUnpremultiply(from[x]) | 0xFF000000u;
            // Counts a strand where it is fairly visible itself and the merged subject is still
            // partly transparent, so strands in front of the opaque body are left out.
            result.strands[at] = qAlpha(strand[x]) >= 64 && qAlpha(from[x]) < 242;
        }
    }
    const Backdrop backdrop = backdropOf(portrait, size);
    const std::vector<float> spill = spillShares(result.alpha, size);
    result.spillFree.resize(spill.size());
    for (std::size_t i = 0; i < spill.size(); ++i)
        result.spillFree[i] = spill[i] == 0.0f;
    const double noise = 1.0 + 0.6 * (portrait % 5);
    result.photo = shoot(backdrop, result, spill, noise, random);
    // The JPEG round trip affects only the photo; alpha, colour and clean plate stay exact.
    if (result.jpeg)
        result.photo =
            decodeJpeg(encodeJpeg(result.photo, 85)).convertToFormat(QImage::Format_RGB32);
    // The generator has moved on, so the plate has the same amount of grain as the photo but a
    // different pattern.
    result.cleanPlate = shoot(backdrop, MattePortrait{}, {}, noise, random);
    // Pick 0 stands for automatic, and the key is then left as it was constructed.
    if (pick != 0)
        result.key = colourFromQRgb(clickAt(result, backdrop, pick));
    result.name = "p" + std::to_string(portrait) + (portrait % 2 == 0 ? "-green-" : "-blue-") +
                  kClothesNames[int(look.kind)] + (portrait % 3 == 0 ? "-dim" : "") +
                  (result.jpeg ? "-jpeg-" : "-png-") + result.pick;
    return result;
}

// A diagonal gradient with translucent white stripes, 30 pixels wide and 80 apart. A channel of 40
// under a stripe rises to about 91.
QImage matteScene(QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    QPainter painter(&scene);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(250, 120, 40));
    sky.setColorAt(0.5, QColor(200, 40, 120));
    sky.setColorAt(1, QColor(30, 40, 160));
    painter.fillRect(scene.rect(), sky);
    for (int x = 0; x < size.width(); x += 80)
        painter.fillRect(x, 0, 30, size.height(), QColor(255, 255, 255, 60));
    return scene;
}

QImage compositeOver(const QImage& matte, const QImage& scene) {
    QImage result = scene.convertToFormat(QImage::Format_RGB32);
    // The temporary painter ends with this statement, so the drawing is complete before the image
    // is returned.
    QPainter(&result).drawImage(0, 0, matte);
    return result;
}

// Compares a matte with the truth in one pass, gathering sums and counts that become averages and
// shares at the end. Matte and scene must cover the portrait's size.
MatteScores scoreMatte(const QImage& matte, const MattePortrait& portrait, const QImage& scene) {
    const QImage composite = compositeOver(matte, scene);
    // Colours are compared without alpha weighting, as the true colour is stored that way.
    const QImage straight = matte.convertToFormat(QImage::Format_ARGB32);
    const int width = portrait.photo.width();
    const int height = portrait.photo.height();
    MatteScores s;
    std::size_t opaque = 0, below = 0, strands = 0, lost = 0, castCount = 0;
    std::array<double, 3> cast{};
    for (int y = 0; y < height; ++y) {
        const auto* seen = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * width + x;
            const int truth = portrait.alpha[at];
            const int a = qAlpha(seen[x]);
            s.composite += difference(composite.pixel(x, y), truthAt(portrait, scene, x, y));
            s.alpha += std::abs(a - truth);
            if (truth == 255) {
                ++opaque;
                below += a < 230;
                // Colour cast is measured only where the truth is opaque and free of spill and the
                // matte kept the pixel. The signed errors let random grain cancel out: +3 and -3
                // sum to 0, while a steady tint adds up.
                if (portrait.spillFree[at] && a >= 230) {
                    const QRgb f = portrait.colour.pixel(x, y);
                    cast[0] += qRed(seen[x]) - qRed(f);
                    cast[1] += qGreen(seen[x]) - qGreen(f);
                    cast[2] += qBlue(seen[x]) - qBlue(f);
                    ++castCount;
                }
            }
            if (portrait.strands[at]) {
                ++strands;
                // A strand is lost when it keeps less than half its alpha: for a truth of 200, 99
                // is lost and 100 is not.
                lost += 2 * a < truth;
            }
        }
    }
    const double count = double(width) * height;
    s.composite /= 3 * count;
    s.alpha /= count;
    // A portrait without such pixels scores 0 instead of dividing by zero.
    s.opaqueBelow = opaque ? double(below) / opaque : 0;
    s.strandsLost = strands ? double(lost) / strands : 0;
    for (double c : cast)
        s.cast = std::max(s.cast, castCount ? std::abs(c) / castCount : 0.0);
    return s;
}

// Finds the tolerance at which a hard box key around the colour gives the smallest composite
// error, and returns that error per channel, on the same scale as the composite score. The
// tolerance pointer may be null.
double bestBoxKeyError(const MattePortrait& portrait, Colour key, const QImage& scene,
                       int* tolerance) {
    // The error of both outcomes summed by each pixel's largest channel distance to the key:
    // every tolerance is then one pass over the sums.
    std::vector<double> asBackdrop(257, 0.0);
    std::vector<double> asSubject(257, 0.0);
    for (int y = 0; y < portrait.photo.height(); ++y)
        for (int x = 0; x < portrait.photo.width(); ++x) {
            const QRgb seen = portrait.photo.pixel(x, y);
            const int distance =
                std::max({std::abs(qRed(seen) - redOf(key)), std::abs(qGreen(seen) - greenOf(key)),
                          std::abs(qBlue(seen) - blueOf(key))});
            const QRgb truth = truthAt(portrait, scene, x, y);
            // A pixel taken as backdrop shows the scene; one taken as subject shows the photo
            // unchanged, spill included.
            asBackdrop[distance] += difference(scene.pixel(x, y), truth);
            asSubject[distance] += difference(seen, truth);
        }
    double below = 0;
    double above = 0;
    for (double e : asSubject)
        above += e;
    // Starts from tolerance 0, where every pixel counts as subject.
    double best = above;
    int bestTolerance = 0;
    for (int t = 1; t <= 256; ++t) { // backdrop when the distance is below t
        // Raising the tolerance to t moves the pixels at distance t - 1 from subject to backdrop.
        // At 256 even distance 255 has moved.
        below += asBackdrop[t - 1];
        above -= asSubject[t - 1];
        // The strict comparison keeps the smallest tolerance among equals.
        if (below + above < best) {
            best = below + above;
            bestTolerance = t;
        }
    }
    if (tolerance)
        *tolerance = bestTolerance;
    return best / (3.0 * portrait.photo.width() * portrait.photo.height());
}
