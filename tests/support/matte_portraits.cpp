#include "matte_portraits.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/jpeg_encoder.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 1600;

struct Look {
    QColor skin;
    QColor hair;
    QColor shirt;
    QColor scarf;
};

const Look kLooks[6] = {
    {QColor(236, 188, 160), QColor(60, 40, 30), QColor(40, 60, 140), QColor(220, 40, 60)},
    {QColor(198, 140, 100), QColor(20, 18, 16), QColor(230, 230, 225), QColor(250, 200, 40)},
    {QColor(245, 210, 185), QColor(225, 190, 110), QColor(235, 200, 40), QColor(120, 60, 160)},
    {QColor(120, 80, 55), QColor(35, 25, 20), QColor(200, 60, 40), QColor(240, 240, 240)},
    {QColor(230, 180, 150), QColor(170, 60, 30), QColor(30, 30, 35), QColor(60, 160, 220)},
    {QColor(210, 170, 140), QColor(150, 150, 150), QColor(120, 90, 60), QColor(250, 120, 170)},
};

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// The subject alone, premultiplied: shoulders, neck, head, hair with loose strands, a scarf that
// lets the backdrop through.
QImage paintSubject(const Look& look, std::mt19937& random) {
    QImage subject(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    subject.fill(Qt::transparent);
    QPainter painter(&subject);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient shirt(0, 1150, 0, kHeight);
    shirt.setColorAt(0, look.shirt.lighter(115));
    shirt.setColorAt(1, look.shirt.darker(120));
    painter.setBrush(shirt);
    painter.drawEllipse(QPointF(600, 1700), 540, 520);
    painter.setBrush(look.skin.darker(110));
    painter.drawRect(QRectF(520, 900, 160, 320));
    QRadialGradient face(QPointF(560, 650), 320);
    face.setColorAt(0, look.skin.lighter(108));
    face.setColorAt(1, look.skin.darker(115));
    painter.setBrush(face);
    painter.drawEllipse(QPointF(600, 700), 230, 290);
    painter.setBrush(look.hair);
    QPainterPath cap;
    cap.moveTo(360, 720);
    cap.cubicTo(330, 330, 870, 330, 840, 720);
    cap.cubicTo(800, 520, 400, 520, 360, 720);
    painter.drawPath(cap);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        const double angle = M_PI * (1.05 + 0.9 * unit(random));
        const QPointF root(600 + 250 * std::cos(angle), 620 + 300 * std::sin(angle));
        const double length = 40 + 160 * unit(random);
        const double bend = (unit(random) - 0.5) * 120;
        const QPointF tip(root.x() + length * std::cos(angle) + bend,
                          root.y() + length * std::sin(angle));
        QPainterPath strand(root);
        strand.quadTo((root + tip) / 2 + QPointF(bend, 0), tip);
        painter.setPen(QPen(withAlpha(look.hair, 60 + static_cast<int>(160 * unit(random))),
                            0.8 + 2.0 * unit(random)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strand);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(look.scarf, 115));
    // A scarf over the shoulders whose ends reach out over the backdrop.
    painter.translate(600, 1260);
    painter.rotate(-6 + 12 * unit(random));
    painter.drawRoundedRect(QRectF(-330, -45, 660, 90), 30, 30);
    return subject;
}

// The backdrop as lit: brighter in the middle, falling off toward the corners and the floor.
QRgb backdropAt(int x, int y) {
    const double dx = (x - kWidth / 2.0) / kWidth;
    const double dy = (y - kHeight * 0.4) / kHeight;
    const double light = 1.08 - 0.5 * (dx * dx + dy * dy) - 0.12 * y / kHeight;
    const auto lit = [light](int c) { return std::clamp(static_cast<int>(c * light), 0, 255); };
    return qRgb(lit(redOf(kMatteKey)), lit(greenOf(kMatteKey)), lit(blueOf(kMatteKey)));
}

// How much backdrop light the subject catches at each pixel: strong at the outline, none deep
// inside; a wide blur of the alpha.
std::vector<float> spillAmounts(const std::vector<std::uint8_t>& alpha) {
    QImage small(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(alpha.data() + static_cast<std::size_t>(y) * kWidth, kWidth, small.scanLine(y));
    const QImage wide =
        small.scaled(kWidth / 24, kHeight / 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    std::vector<float> spill(alpha.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            spill[static_cast<std::size_t>(y) * kWidth + x] =
                0.25f * (1.0f - wide.constScanLine(y)[x] / 255.0f);
    return spill;
}

MattePortrait portrait(int index) {
    std::mt19937 random(1000 + index);
    const QImage subject = paintSubject(kLooks[index], random);
    MattePortrait result;
    result.colour = QImage(kWidth, kHeight, QImage::Format_RGB32);
    result.photo = QImage(kWidth, kHeight, QImage::Format_RGB32);
    result.alpha.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(subject.constScanLine(y));
        auto* colour = reinterpret_cast<QRgb*>(result.colour.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            result.alpha[static_cast<std::size_t>(y) * kWidth + x] =
                static_cast<std::uint8_t>(qAlpha(from[x]));
            colour[x] = qUnpremultiply(from[x]) | 0xFF000000u;
        }
    }
    const std::vector<float> spill = spillAmounts(result.alpha);
    for (int y = 0; y < kHeight; ++y) {
        const auto* colour = reinterpret_cast<const QRgb*>(result.colour.constScanLine(y));
        auto* photo = reinterpret_cast<QRgb*>(result.photo.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
            const float a = result.alpha[at] / 255.0f;
            const float s = spill[at];
            const QRgb back = backdropAt(x, y);
            // Backdrop light falling on the subject takes the place of part of the key light
            // it reflects, so the colour seen is the subject's mixed with the key's, share s.
            // (Adding the key's light on top would make black clothes glow and push bright
            // ones past white.)
            const auto channel = [&](int subjectValue, int keyValue, int backValue) {
                const float tinted = (1 - s) * subjectValue + s * keyValue;
                const float seen = a * tinted + (1 - a) * backValue;
                return std::clamp(static_cast<int>(std::lround(seen)), 0, 255);
            };
            photo[x] = qRgb(channel(qRed(colour[x]), redOf(kMatteKey), qRed(back)),
                            channel(qGreen(colour[x]), greenOf(kMatteKey), qGreen(back)),
                            channel(qBlue(colour[x]), blueOf(kMatteKey), qBlue(back)));
        }
    }
    return result;
}

double channelDifference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The portrait's subject over the scene as it truly is.
QRgb truthAt(const MattePortrait& portrait, const QImage& scene, int x, int y) {
    const float a =
        portrait.alpha[static_cast<std::size_t>(y) * portrait.photo.width() + x] / 255.0f;
    const QRgb f = portrait.colour.pixel(x, y);
    const QRgb b = scene.pixel(x, y);
    const auto mix = [a](int fv, int bv) {
        return static_cast<int>(std::lround(a * fv + (1 - a) * bv));
    };
    return qRgb(mix(qRed(f), qRed(b)), mix(qGreen(f), qGreen(b)), mix(qBlue(f), qBlue(b)));
}

} // namespace

std::vector<MattePortrait> mattePortraits() {
    std::vector<MattePortrait> portraits;
    for (int i = 0; i < 6; ++i)
        portraits.push_back(portrait(i));
    return portraits;
}

MattePortrait asJpeg(const MattePortrait& portrait) {
    MattePortrait compressed = portrait;
    compressed.photo = decodeJpeg(encodeJpeg(portrait.photo, 88));
    return compressed;
}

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

double compositeError(const QImage& composite, const MattePortrait& portrait, const QImage& scene) {
    const QImage rgb = composite.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            total += channelDifference(rgb.pixel(x, y), truthAt(portrait, scene, x, y));
    return total / (3.0 * rgb.width() * rgb.height());
}

double bestBoxKeyError(const MattePortrait& portrait, const QImage& scene, int* tolerance) {
    // Sum the error of both outcomes by each pixel's largest channel distance to the key, then
    // every tolerance is one pass over the sums.
    std::vector<double> asBackdrop(257, 0.0);
    std::vector<double> asSubject(257, 0.0);
    for (int y = 0; y < portrait.photo.height(); ++y)
        for (int x = 0; x < portrait.photo.width(); ++x) {
            const QRgb seen = portrait.photo.pixel(x, y);
            const int distance = std::max({std::abs(qRed(seen) - redOf(kMatteKey)),
                                           std::abs(qGreen(seen) - greenOf(kMatteKey)),
                                           std::abs(qBlue(seen) - blueOf(kMatteKey))});
            const QRgb truth = truthAt(portrait, scene, x, y);
            asBackdrop[distance] += channelDifference(scene.pixel(x, y), truth);
            asSubject[distance] += channelDifference(seen, truth);
        }
    double below = 0;
    double above = 0;
    for (double e : asSubject)
        above += e;
    double best = above;
    int bestTolerance = 0;
    for (int t = 1; t <= 256; ++t) { // backdrop when the distance is below t
        below += asBackdrop[t - 1];
        above -= asSubject[t - 1];
        if (below + above < best) {
            best = below + above;
            bestTolerance = t;
        }
    }
    if (tolerance)
        *tolerance = bestTolerance;
    return best / (3.0 * portrait.photo.width() * portrait.photo.height());
}

QImage compositeOver(const QImage& matte, const QImage& scene) {
    QImage result = scene.convertToFormat(QImage::Format_RGB32);
    QPainter(&result).drawImage(0, 0, matte);
    return result;
}
