// Paints the splash picture shown while Lumivex starts: a night-studio backdrop with soft lights,
// a photo strip behind a stylised booth camera, the name and a tagline. Writes a 560 x 364 picture
// to the path given as the only argument, in the format its suffix names (.jpg for the build).
//
// Runs at build time without a display: the build starts it on Qt's offscreen platform, which
// still renders text through the system fonts.

#include <cmath>
#include <cstdio>

#include <QConicalGradient>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "artwork_kit.h"

namespace {

using namespace brand;

// The backdrop, the lights and the footer follow this size, but the strip, the camera and the text
// baselines sit at fixed pixels and must be moved by hand if it changes.
constexpr int kWidth = 560;
constexpr int kHeight = 364;

const QColor kNight(18, 16, 46);
const QColor kAmber(255, 190, 92);

// Names a single family, so when it is not installed Qt's own font matching picks the substitute.
QFont font(const QString& family, qreal pixels, int weight, bool italic = false) {
    return artworkFont({family}, pixels, weight, italic);
}

void paintBackdrop(QPainter& p) {
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, kNight);
    sky.setColorAt(0.55, kPlum);
    sky.setColorAt(1.0, QColor(150, 48, 92));
    // This opaque fill must come first and cover everything: the image starts with undefined
    // pixels, and all later layers blend over what is here.
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // A warm studio light from the lower left and a cool one from the upper right.
    QRadialGradient warm(QPointF(110, 330), 300);
    warm.setColorAt(0.0, withAlpha(kCoral, 120));
    // Past its radius a gradient goes on with its last colour. With opacity 0 there, filling the
    // whole picture leaves the area outside the light unchanged.
    warm.setColorAt(1.0, withAlpha(kCoral, 0));
    p.fillRect(0, 0, kWidth, kHeight, warm);
    QRadialGradient cool(QPointF(500, 20), 260);
    cool.setColorAt(0.0, withAlpha(kTeal, 70));
    cool.setColorAt(1.0, withAlpha(kTeal, 0));
    p.fillRect(0, 0, kWidth, kHeight, cool);
}

// Out-of-focus lights, placed by a fixed pattern so every build paints the same picture.
void paintBokeh(QPainter& p) {
    // Not restored at the end, so the pen is still off for whatever is painted next.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        // The steps wrap round the width: lights 0 to 4 land at x = 40, 177.5, 315, 452.5 and 30.
        // Centres stay between 10 and 334 in height, and radii from 6 to just under 28.
        const double x = std::fmod(i * 137.5 + 40.0, kWidth);
        const double y = std::fmod(i * 89.3 + 17.0 * (i % 3), kHeight - 40.0) + 10.0;
        const double r = 6.0 + std::fmod(i * 7.7, 22.0);
        const QColor tint = (i % 3 == 0) ? kAmber : (i % 3 == 1) ? kCoral : kTeal;
        QRadialGradient glow(QPointF(x, y), r);
        glow.setColorAt(0.0, withAlpha(tint, 60));
        // Still over half as strong at 0.7 of the radius and gone at the edge, which gives a flat
        // disc with a soft rim instead of a point of light.
        glow.setColorAt(0.7, withAlpha(tint, 34));
        glow.setColorAt(1.0, withAlpha(tint, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// One small portrait: a gradient backdrop and a head-and-shoulders silhouette.
void paintPortrait(QPainter& p, const QRectF& frame, const QColor& top, const QColor& bottom) {
    // The caller must have switched the pen off, or the silhouette would get an outline.
    QLinearGradient back(frame.topLeft(), frame.bottomLeft());
    back.setColorAt(0.0, top);
    back.setColorAt(1.0, bottom);
    p.fillRect(frame, back);

    // The clip has to be undone at the end, because otherwise the next portrait's backdrop would
    // be cut to this frame and vanish.
    p.save();
    p.setClipRect(frame);
    const QPointF centre(frame.center().x(), frame.top() + frame.height() * 0.42);
    const qreal head = frame.height() * 0.2;
    p.setBrush(withAlpha(kNight, 215));
    p.drawEllipse(centre, head, head * 1.1);
    QPainterPath shoulders;
    // Two pixels below the frame, so the clip trims the shoulders and no gap shows along the
    // bottom edge.
    const qreal base = frame.bottom() + 2;
    shoulders.moveTo(frame.left() + frame.width() * 0.12, base);
    shoulders.cubicTo(frame.left() + frame.width() * 0.16, centre.y() + head * 1.3,
                      frame.right() - frame.width() * 0.16, centre.y() + head * 1.3,
                      frame.right() - frame.width() * 0.12, base);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.restore();
}

void paintPhotoStrip(QPainter& p) {
    p.save();
    // Moving before turning makes the strip pivot on its own top left corner, now at (92, 40). In
    // the other order the offset would be turned as well. The negative angle leans it
    // anticlockwise, which carries its lower end behind the camera.
    p.translate(92, 40);
    p.rotate(-9);
    const QRectF strip(0, 0, 84, 246);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 70)); // shadow
    p.drawRoundedRect(strip.translated(6, 7), 5, 5);
    p.setBrush(kCream);
    p.drawRoundedRect(strip, 5, 5);
    const QColor tops[] = {QColor(255, 170, 140), QColor(120, 220, 230), QColor(255, 214, 120)};
    const QColor bottoms[] = {kCoral, QColor(70, 140, 220), QColor(240, 120, 160)};
    // Frames of 68 start at 8, 84 and 160, leaving gaps of 8 and a wider margin of 18 at the
    // bottom of the strip.
    for (int i = 0; i < 3; ++i)
        paintPortrait(p, QRectF(8, 8 + i * 76, 68, 68), tops[i], bottoms[i]);
    p.restore();
}

void paintLens(QPainter& p, const QPointF& centre, qreal radius) {
    // The first and last stops share one colour, so no seam shows where the sweep closes at 35
    // degrees.
    QConicalGradient ring(centre, 35);
    ring.setColorAt(0.0, QColor(230, 232, 240));
    ring.setColorAt(0.25, QColor(120, 124, 140));
    ring.setColorAt(0.5, QColor(240, 240, 248));
    ring.setColorAt(0.75, QColor(96, 100, 116));
    ring.setColorAt(1.0, QColor(230, 232, 240));
    p.setBrush(ring);
    p.drawEllipse(centre, radius, radius);

    p.setBrush(QColor(24, 24, 34));
    // The discs are stacked from the outside in. For a radius of 50 the dark barrel reaches 42 and
    // the glass 35, leaving a metal ring 8 wide and a dark one 7 wide.
    p.drawEllipse(centre, radius * 0.84, radius * 0.84);

    // Centred up and to the left of the lens, so the glass looks lit from that side.
    QRadialGradient glass(centre + QPointF(-radius * 0.2, -radius * 0.25), radius * 0.75);
    glass.setColorAt(0.0, QColor(110, 90, 220));
    glass.setColorAt(0.45, QColor(40, 50, 130));
    glass.setColorAt(0.8, QColor(14, 16, 40));
    glass.setColorAt(1.0, QColor(8, 8, 20));
    p.setBrush(glass);
    p.drawEllipse(centre, radius * 0.7, radius * 0.7);

    // The colour cast of the coating and two reflections.
    QRadialGradient coat(centre + QPointF(radius * 0.25, radius * 0.3), radius * 0.4);
    coat.setColorAt(0.0, withAlpha(kTeal, 110));
    coat.setColorAt(1.0, withAlpha(kTeal, 0));
    p.setBrush(coat);
    // The cast reaches beyond the glass on the lower right, so drawing it with the glass's own
    // ellipse trims it to the edge.
    p.drawEllipse(centre, radius * 0.7, radius * 0.7);
    p.setBrush(withAlpha(Qt::white, 200));
    p.drawEllipse(centre + QPointF(-radius * 0.28, -radius * 0.3), radius * 0.14, radius * 0.1);
    p.setBrush(withAlpha(Qt::white, 90));
    p.drawEllipse(centre + QPointF(radius * 0.22, radius * 0.26), radius * 0.07, radius * 0.05);
}

void paintSparkle(QPainter& p, const QPointF& at, qreal size) {
    QPainterPath star;
    star.moveTo(at.x(), at.y() - size);
    // Each side curves towards the centre, its control point, which gives four sharp tips with
    // hollow sides.
    star.quadTo(at, QPointF(at.x() + size, at.y()));
    star.quadTo(at, QPointF(at.x(), at.y() + size));
    star.quadTo(at, QPointF(at.x() - size, at.y()));
    star.quadTo(at, QPointF(at.x(), at.y() - size));
    p.setBrush(withAlpha(kCream, 235));
    p.drawPath(star);
}

void paintCamera(QPainter& p) {
    p.save();
    p.setPen(Qt::NoPen);
    // The parts below are placed relative to this rectangle, so moving it moves the whole camera.
    // They are painted back to front, and the order matters.
    const QRectF body(118, 150, 190, 128);

    p.setBrush(withAlpha(Qt::black, 90)); // shadow
    p.drawRoundedRect(body.translated(7, 9), 22, 22);

    // The viewfinder hump and the shutter button.
    QLinearGradient hump(0, body.top() - 22, 0, body.top() + 4);
    hump.setColorAt(0.0, QColor(88, 92, 110));
    hump.setColorAt(1.0, QColor(52, 54, 68));
    p.setBrush(hump);
    // Reaches 10 pixels below the top of the body. The shell, painted later, hides that part so
    // the hump seems to grow out of it.
    p.drawRoundedRect(QRectF(body.left() + 58, body.top() - 20, 74, 30), 9, 9);
    p.setBrush(kCoral);
    p.drawRoundedRect(QRectF(body.right() - 46, body.top() - 11, 28, 14), 5, 5);

    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0.0, QColor(84, 88, 108));
    shell.setColorAt(0.5, QColor(50, 52, 68));
    shell.setColorAt(1.0, QColor(32, 32, 44));
    p.setBrush(shell);
    p.drawRoundedRect(body, 22, 22);

    // A leather band across the middle and a bright edge on top.
    p.setBrush(QColor(38, 30, 48));
    // Square corners do not stick out here: the band covers 40 to 96 of the body's height, and the
    // rounded corners take up only the first and last 22.
    p.drawRect(QRectF(body.left(), body.top() + 40, body.width(), 56));
    p.setBrush(withAlpha(Qt::white, 40));
    p.drawRoundedRect(QRectF(body.left() + 10, body.top() + 4, body.width() - 20, 6), 3, 3);

    // The flash, glowing.
    const QRectF flash(body.left() + 18, body.top() + 14, 36, 20);
    QRadialGradient flare(flash.center(), 64);
    flare.setColorAt(0.0, withAlpha(kAmber, 150));
    flare.setColorAt(1.0, withAlpha(kAmber, 0));
    p.setBrush(flare);
    // The glow spreads past the body onto the strip. It is painted before the bulb and the lens,
    // so it tints neither.
    p.drawEllipse(flash.center(), 64, 64);
    QLinearGradient bulb(flash.topLeft(), flash.bottomLeft());
    bulb.setColorAt(0.0, QColor(255, 252, 230));
    bulb.setColorAt(1.0, kAmber);
    p.setBrush(bulb);
    p.drawRoundedRect(flash, 4, 4);

    // The recording light.
    p.setBrush(QColor(255, 72, 96));
    p.drawEllipse(QPointF(body.right() - 22, body.top() + 24), 5, 5);

    // Centred at (219, 222), the lens spans rows 172 to 272 and so stays inside the body, which
    // ends at 278.
    paintLens(p, QPointF(body.center().x() + 6, body.center().y() + 8), 50);

    paintSparkle(p, QPointF(body.left() + 8, body.top() - 18), 11);
    paintSparkle(p, QPointF(body.left() - 12, body.top() + 8), 6);
    paintSparkle(p, QPointF(body.right() + 14, body.bottom() - 8), 8);
    p.restore();
}

// The largest bold face, up to 56 pixels, in which the name fits the space right of the camera.
QFont titleFont(const QString& name, qreal room) {
    QFont f = font(QStringLiteral("DejaVu Sans"), 56, QFont::Bold);
    // Measures again after each step of one pixel. It stops at 20 even if the name is still too
    // wide, so a very long name can overrun the room.
    while (f.pixelSize() > 20 && QFontMetricsF(f).horizontalAdvance(name) > room)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

void paintTitle(QPainter& p) {
    const QString name = QStringLiteral("Lumivex");
    const qreal left = 322;
    // Leaves a margin of 22 at the right edge: 560 - 322 - 22 gives 216 pixels for the name.
    const QFont face = titleFont(name, kWidth - left - 22);
    QPainterPath text;
    // The name becomes an outline, so that it can be filled with a gradient, copied as a shadow
    // and measured by its real shape.
    text.addText(QPointF(left, 150), face, name);

    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 110));
    p.drawPath(text.translated(3, 4));
    const QRectF box = text.boundingRect();
    // Runs over the height of the letters themselves, so the last colour falls on their feet
    // whatever size titleFont chose.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(0.55, QColor(255, 214, 222));
    fill.setColorAt(1.0, kCoral);
    p.setBrush(fill);
    p.drawPath(text);
    p.restore();

    // An underline from coral to teal under the name.
    QLinearGradient line(box.left(), 0, box.right(), 0);
    line.setColorAt(0.0, kCoral);
    line.setColorAt(1.0, kTeal);
    // Its width follows the name, but its height is fixed 16 pixels below the baseline at 150.
    p.fillRect(QRectF(box.left() + 2, 166, box.width() - 2, 4), line);
}

void paintTagline(QPainter& p) {
    const QString chinese = QStringLiteral("大头贴 · 证件照 · 背景合成");
    const QString english = QStringLiteral("Step in. Smile. Be anywhere.");
    // Text is drawn with the pen, which paintBokeh left off, so a colour must be set before the
    // first drawText.
    p.setPen(kCream);
    p.setFont(font(QStringLiteral("WenQuanYi Micro Hei"), 19, QFont::Normal));
    p.drawText(QPointF(324, 204), chinese);
    p.setPen(withAlpha(kTeal, 235));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 14, QFont::Normal, true));
    p.drawText(QPointF(325, 230), english);
}

void paintFooter(QPainter& p) {
    // Starts fully transparent, so the darkening behind the small print has no visible upper edge.
    QLinearGradient band(0, kHeight - 40, 0, kHeight);
    band.setColorAt(0.0, withAlpha(Qt::black, 0));
    band.setColorAt(1.0, withAlpha(Qt::black, 130));
    p.fillRect(QRectF(0, kHeight - 40, kWidth, 40), band);

    p.setFont(font(QStringLiteral("WenQuanYi Micro Hei"), 12, QFont::Normal));
    p.setPen(withAlpha(kCream, 200));
    p.drawText(QRectF(20, kHeight - 28, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("版本 1.0"));
    // Ends 20 pixels from the right edge, matching the left margin of the version text.
    p.drawText(QRectF(kWidth - 220, kHeight - 28, 200, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动…"));

    // Three dots of a starting-up indicator next to the text.
    p.setPen(Qt::NoPen);
    const QColor dots[] = {kCoral, kAmber, kTeal};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        // Centred on row 346, the middle of the text's rectangle, at x = 450, 462 and 474. The
        // text is right-aligned and grows towards the dots, so a longer one would run into them.
        p.drawEllipse(QPointF(kWidth - 110 + i * 12, kHeight - 18), 3.2, 3.2);
    }
}

QImage paintSplash() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here each layer covers the ones before it: the camera overlaps the strip, and the
    // footer darkens whatever reaches the bottom.
    paintBackdrop(p);
    paintBokeh(p);
    paintPhotoStrip(p);
    paintCamera(p);
    paintTitle(p);
    paintTagline(p);
    paintFooter(p);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts need a GUI application
    // QGuiApplication has already taken its own options, such as -platform, out of argc, so only
    // the output path should be left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    // With no format given, Qt goes by the file name's suffix. An unknown suffix fails just like
    // an unwritable path, and the exit code 1 differs from the 2 for wrong usage.
    if (!paintSplash().save(QString::fromLocal8Bit(argv[1]), nullptr, 92)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
