// 名胜古迹: a great wall on ridges, a pagoda, a classical temple, pyramids, a stone arch bridge,
// a castle and a bell tower. Generic structure types, painted from shapes.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

// Paints complete landmark pictures on an image, working from the sky to the foreground so that
// nearer shapes cover farther ones. Each painter opens a QPainter on the image, seeds a local
// generator with a fixed number, and ends the painter before the image goes to a finishing pass
// such as addGrain. Random draws come from one sequence per picture, so adding or moving a draw
// changes everything random after it. Shapes share pen and brush state, so the switches to no pen
// between steps matter. The table at the end pairs titles with painters and is exposed as a span.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Fills 20 pixels past the horizon so that ground painted from the horizon down overlaps the sky
// and leaves no gap. The bottom colour is therefore reached 20 below the horizon, not on it.
void clearSky(QPainter& p, double horizon, const QColor& top, const QColor& bottom) {
    fillVertical(p, QRectF(0, 0, W, horizon + 20), {{0.0, top}, {1.0, bottom}});
}

void greatWall(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(201);
    clearSky(p, 400, QColor(90, 140, 200), QColor(236, 220, 196));
    scatterClouds(p, rng, 3, 60, 180, 180, 280, QColor(255, 255, 255, 200),
                  QColor(220, 210, 210, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 170));
    p.drawPath(peaks(rng, 420, 6, 60, 140, 90, 160, 10));
    p.setBrush(QColor(110, 130, 96));
    p.drawPath(peaks(rng, 500, 5, 80, 170, 100, 200, 14));
    // The wall follows the crest of the near ridge.
    const Noise1D crest(rng);
    // One function gives the height of the crest, so the hill outline, the wall slices and the
    // towers all follow the same curve. Smaller y is higher on the picture; the sine term moves
    // the crest by up to 40 either way around 430, on top of the noise.
    auto crestY = [&](double x) {
        return 430 + crest(x / 260.0, 3) * 120 + std::sin(x / 170.0) * 40;
    };
    QPainterPath hill;
    hill.moveTo(-10, H);
    for (int x = -10; x <= W + 10; x += 4) {
        hill.lineTo(x, crestY(x) + 14);
    }
    hill.lineTo(W + 10, H);
    hill.closeSubpath();
    QLinearGradient slope(0, 320, 0, H);
    slope.setColorAt(0.0, QColor(150, 130, 70));
    slope.setColorAt(1.0, QColor(80, 90, 40));
    p.setBrush(slope);
    p.drawPath(hill);
    // The clip keeps the scrub texture off the sky. It has to be undone before the wall is drawn,
    // because the wall rises above the hill outline and would be cut away.
    p.save();
    p.setClipPath(hill);
    paintNoise(p, rng, QRectF(0, 300, W, H - 300), QColor(60, 80, 30, 0), QColor(60, 90, 30, 200),
               0.9, 30, 4);
    p.restore();
    const QColor stone(190, 170, 140);
    const QColor stoneShade(130, 110, 90);
    // The wall is built from thin vertical slices. They advance by 2 but are 2.6 wide, so
    // neighbours overlap and smoothing leaves no seams between them.
    for (int x = -10; x <= W + 10; x += 2) {
        const double y = crestY(x);
        const double dy = crestY(x + 2) - y;
        // A positive dy means the crest falls to the right, since y grows downwards. Those slices
        // get the shaded stone and rising or level ones the lit stone.
        p.setBrush(dy > 0 ? stoneShade : stone);
        p.drawRect(QRectF(x, y - 26, 2.6, 30));
        // Three slices with a merlon, then four without, repeating every 14 pixels: raised at x =
        // 0, 2 and 4, open from 6 to 12, raised again at 14.
        if ((x / 2) % 7 < 3) {
            p.drawRect(QRectF(x, y - 36, 2.6, 10)); // crenellation
        }
    }
    // The towers come after the wall so that their bodies cover it. Each samples the crest at its
    // own centre and stands level there, whatever the slope.
    for (double x : {120.0, 430.0, 760.0}) {
        const double y = crestY(x);
        p.setBrush(stone);
        p.drawRect(QRectF(x - 34, y - 90, 68, 92));
        p.setBrush(stoneShade);
        p.drawRect(QRectF(x + 10, y - 90, 24, 92));
        p.setBrush(QColor(60, 50, 44));
        p.drawRoundedRect(QRectF(x - 20, y - 70, 12, 20), 5, 5);
        p.drawRoundedRect(QRectF(x + 6, y - 70, 12, 20), 5, 5);
        p.setBrush(stone);
        for (int k = 0; k < 5; ++k) {
            p.drawRect(QRectF(x - 34 + k * 15, y - 102, 9, 12));
        }
    }
    paintGrass(p, rng, 680, H + 20, 300, QColor(70, 80, 30), QColor(170, 150, 80));
    // The painter has to release the image before addGrain works on the same canvas.
    p.end();
    addGrain(canvas, 21, 4);
}

// Draws one storey from the centre of its foot upwards: wall, lit opening, then roof. The roof
// reaches 0.85 of the width to each side, so a 110 wide tier has eaves 93.5 from the centre, and
// it rises 0.42 of the height above the wall. No pen is set here, so the caller must have turned
// it off, and the brush is left on the roof colour.
void pagodaTier(QPainter& p, QPointF base, double width, double height) {
    const QColor wall(160, 52, 40);
    const QColor roof(50, 58, 60);
    p.setBrush(wall);
    p.drawRect(QRectF(base.x() - width / 2, base.y() - height, width, height));
    p.setBrush(QColor(250, 220, 150));
    p.drawRect(
        QRectF(base.x() - width * 0.12, base.y() - height * 0.8, width * 0.24, height * 0.55));
    // An eave with upturned tips.
    const double eave = width * 0.85;
    const double top = base.y() - height;
    QPainterPath r;
    r.moveTo(base.x() - eave, top + 6);
    // The control point lies near the level of the tip, so the slope flattens out towards the eave
    // and the end looks turned up.
    r.quadTo(base.x() - eave * 0.6, top - 4, base.x() - width * 0.45, top - height * 0.42);
    r.lineTo(base.x() + width * 0.45, top - height * 0.42);
    r.quadTo(base.x() + eave * 0.6, top - 4, base.x() + eave, top + 6);
    r.quadTo(base.x() + eave * 0.9, top + 10, base.x() + eave * 0.6, top + 10);
    r.lineTo(base.x() - eave * 0.6, top + 10);
    r.quadTo(base.x() - eave * 0.9, top + 10, base.x() - eave, top + 6);
    p.setBrush(roof);
    p.drawPath(r);
}

void pagoda(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(202);
    clearSky(p, 600, QColor(250, 170, 110), QColor(255, 226, 170));
    // Lays a violet tint over the upper sky. The lower stop is fully transparent, so the tint
    // fades out with no visible edge at y = 300.
    fillVertical(p, QRectF(0, 0, W, 300),
                 {{0.0, QColor(120, 90, 150)}, {1.0, QColor(250, 170, 110, 0)}});
    glow(p, QPointF(250, 380), 300, QColor(255, 240, 200, 180));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 220));
    p.drawEllipse(QPointF(250, 380), 40, 40);
    p.setBrush(QColor(190, 130, 130));
    p.drawPath(peaks(rng, 560, 5, 80, 200, 120, 220, 12));
    p.setBrush(QColor(120, 80, 90));
    p.drawPath(ridge(rng, 600, 30, 200));
    // Seven tiers narrowing upwards on a stone base.
    const double cx = 640;
    double y = 620;
    p.setBrush(QColor(110, 90, 80));
    p.drawRect(QRectF(cx - 90, y - 10, 180, 30));
    double width = 110;
    double height = 62;
    for (int t = 0; t < 7; ++t) {
        pagodaTier(p, QPointF(cx, y - 10), width, height);
        // The rise is the wall plus the roof of the tier just drawn, less 8, which sinks the next
        // wall slightly into that roof. The first step is 62 * 1.42 - 8, about 80. It must be
        // taken before height shrinks for the next tier.
        y -= height + height * 0.42 - 8;
        width *= 0.86;
        height *= 0.9;
    }
    p.setBrush(QColor(200, 160, 60));
    // After the loop y belongs to the tier that would have come next, so the mast starts inside
    // the top roof and rises 90 above y. The rings on it shrink in half-width from 9 to 5.
    p.drawRect(QRectF(cx - 3, y - 90, 6, 100));
    for (int k = 0; k < 5; ++k) {
        p.drawEllipse(QPointF(cx, y - 14 - k * 14), 9 - k, 4);
    }
    // Pines and the foreground bank.
    p.setBrush(QColor(50, 40, 50));
    p.drawPath(ridge(rng, 680, 25, 260));
    for (int i = 0; i < 12; ++i) {
        // Half of the trees go to the left and half to the right. The range from 380 to 820 stays
        // free of trunks so the pagoda at 640 remains in view.
        const double x = i < 6 ? rng.uniform(-30, 380) : rng.uniform(820, W + 30);
        paintConifer(p, QPointF(x, 700), rng.uniform(120, 260), QColor(40, 36, 44));
    }
    p.end();
    addGrain(canvas, 22, 4);
}

void temple(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(203);
    clearSky(p, 560, QColor(40, 110, 200), QColor(190, 220, 245));
    paintCloud(p, rng, QPointF(160, 120), 260, QColor(255, 255, 255, 220),
               QColor(210, 220, 236, 170));
    paintCloud(p, rng, QPointF(880, 180), 220, QColor(255, 255, 255, 220),
               QColor(210, 220, 236, 170));
    p.setPen(Qt::NoPen);
    fillVertical(p, QRectF(0, 560, W, H - 560),
                 {{0.0, QColor(214, 196, 150)}, {1.0, QColor(170, 146, 100)}});
    const QColor marble(236, 228, 210);
    const QColor shade(176, 164, 146);
    const double left = 200;
    const double right = 824;
    // Steps.
    for (int s = 0; s < 4; ++s) {
        p.setBrush(s % 2 ? marble : scaled(marble, 0.92));
        // Each step loses 12 at either end and stays centred on 512: the lowest runs from 148 to
        // 876, the top one from 184 to 840. They rise by 14 but are 16 high, so they overlap by 2.
        p.drawRect(QRectF(left - 40 + s * 12 - 12, 560 - s * 14, right - left + 104 - s * 24, 16));
    }
    // Columns with fluting and a shadow side.
    const int columns = 8;
    for (int c = 0; c < columns; ++c) {
        // Spreads the centres evenly from 210 to 814, about 86 apart. Dividing by columns - 1 puts
        // the last one exactly at the right end, so at least two columns are needed.
        const double x = left + 10 + c * (right - left - 20) / (columns - 1);
        QLinearGradient g(x - 22, 0, x + 22, 0);
        g.setColorAt(0.0, shade);
        g.setColorAt(0.35, marble);
        g.setColorAt(1.0, scaled(shade, 0.85));
        p.setBrush(g);
        QPainterPath shaft;
        shaft.moveTo(x - 24, 520);
        shaft.lineTo(x - 20, 290);
        shaft.lineTo(x + 20, 290);
        shaft.lineTo(x + 24, 520);
        shaft.closeSubpath();
        p.drawPath(shaft);
        p.setPen(QPen(withAlpha(shade, 140), 1.2));
        for (int f = -2; f <= 2; ++f) {
            // The spacing is 8 at the top and 8.8 at the foot, so the flutes spread with the
            // shaft, which widens from 40 to 48.
            p.drawLine(QPointF(x + f * 8, 296), QPointF(x + f * 8.8, 516));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(marble);
        // Capital and base are painted after the shaft and overlap its ends at 290 and 520, hiding
        // where the flutes stop.
        p.drawRect(QRectF(x - 30, 276, 60, 16));
        p.drawRect(QRectF(x - 28, 516, 56, 10));
    }
    // Entablature and pediment.
    p.setBrush(marble);
    p.drawRect(QRectF(left - 30, 236, right - left + 60, 42));
    p.setBrush(shade);
    p.drawRect(QRectF(left - 30, 262, right - left + 60, 6));
    QPainterPath pediment;
    pediment.moveTo(left - 44, 238);
    pediment.lineTo(512, 140);
    pediment.lineTo(right + 44, 238);
    pediment.closeSubpath();
    p.setBrush(marble);
    p.drawPath(pediment);
    QPainterPath inner;
    inner.moveTo(left, 228);
    inner.lineTo(512, 158);
    inner.lineTo(right, 228);
    inner.closeSubpath();
    p.setBrush(shade);
    p.drawPath(inner);
    // Cypress trees either side.
    for (double x : {70.0, 130.0, 900.0, 960.0}) {
        QRadialGradient g(QPointF(x - 10, 300), 140);
        g.setColorAt(0.0, QColor(70, 110, 60));
        g.setColorAt(1.0, QColor(30, 60, 36));
        p.setBrush(g);
        p.drawEllipse(QRectF(x - 28, 260 + rng.uniform(0, 60), 56, 330));
    }
    p.end();
    addGrain(canvas, 23, 4);
}

void pyramids(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(204);
    clearSky(p, 520, QColor(70, 130, 200), QColor(250, 220, 170));
    glow(p, QPointF(860, 120), 260, QColor(255, 250, 230, 200));
    p.fillRect(QRectF(0, 500, W, H - 500), QColor(236, 196, 130));
    p.setPen(Qt::NoPen);
    // Draws two faces that share the edge from the apex to a near corner, which sits a quarter of
    // half to the right and 8 below the base. That offset makes the flat shapes look solid. For
    // 640, 540, 300, 330 the apex is (640, 210) and the near corner (715, 548). It expects no pen
    // on entry and turns the pen off again before returning.
    auto pyramid = [&](double cx, double base, double half, double height) {
        QPainterPath lit;
        lit.moveTo(cx, base - height);
        lit.lineTo(cx - half, base);
        lit.lineTo(cx + half * 0.25, base + 8);
        lit.closeSubpath();
        QPainterPath dark;
        dark.moveTo(cx, base - height);
        dark.lineTo(cx + half * 0.25, base + 8);
        dark.lineTo(cx + half, base);
        dark.closeSubpath();
        p.setBrush(QColor(226, 184, 120));
        p.drawPath(lit);
        p.setBrush(QColor(166, 118, 70));
        p.drawPath(dark);
        p.setPen(QPen(QColor(150, 110, 70, 90), 1));
        // Course lines lie on the lit face. Each runs from the left edge to the shared edge at the
        // same fraction t, so it tilts more towards the base. k starts at 1 because at the apex
        // the line would have no length.
        for (int k = 1; k < 24; ++k) {
            const double t = k / 24.0;
            const double y = base - height + height * t;
            p.drawLine(QPointF(cx - half * t, y), QPointF(cx + half * 0.25 * t, y + 8 * t));
        }
        p.setPen(Qt::NoPen);
    };
    // The order sets the depth: the large pyramid covers part of the first, and the small one on
    // the right stands in front of it.
    pyramid(250, 520, 170, 170);
    pyramid(640, 540, 300, 330);
    pyramid(900, 530, 110, 110);
    // Dunes.
    const std::array<QColor, 3> sand = {QColor(236, 196, 130), QColor(222, 172, 104),
                                        QColor(200, 146, 80)};
    // Dunes go from far to near, each starting 70 lower and in a darker sand. They are painted
    // after the pyramids, so they cover their feet wherever a ridge rises that high. The loop
    // count must match the size of sand.
    for (int d = 0; d < 3; ++d) {
        QLinearGradient g(0, 520 + d * 60, 0, H);
        g.setColorAt(0.0, sand[d]);
        g.setColorAt(1.0, scaled(sand[d], 0.8));
        p.setBrush(g);
        p.drawPath(ridge(rng, 540 + d * 70, 26, 220, 3));
    }
    // Ripples in the sand.
    p.setPen(QPen(QColor(170, 120, 70, 90), 2));
    for (int i = 0; i < 60; ++i) {
        const double y = rng.uniform(620, H);
        const double x = rng.uniform(0, W);
        QPainterPath wave;
        wave.moveTo(x, y);
        // Ripples lengthen towards the viewer: about 86 at y = 620 and 128 at y = 760.
        wave.quadTo(x + 40, y - 6, x + 80 + (y - 600) * 0.3, y);
        p.drawPath(wave);
    }
    // A small caravan on the far dune.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 36));
    // An animal reaches from 12 left to 18 right of x, so a spacing of 34 leaves a small gap
    // between neighbours.
    for (int c = 0; c < 4; ++c) {
        const double x = 380 + c * 34;
        p.drawEllipse(QPointF(x, 573), 12, 6);
        p.drawRect(QRectF(x - 9, 575, 2, 12));
        p.drawRect(QRectF(x + 7, 575, 2, 12));
        p.drawRect(QRectF(x + 10, 560, 3, 12));
        p.drawEllipse(QPointF(x + 14, 559), 4, 3);
    }
    p.end();
    addGrain(canvas, 24, 5);
}

void archBridge(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(205);
    // The water line serves as horizon, as the foot of the bridge and as the row given to reflect,
    // so these stay aligned when it changes.
    const int water = 470;
    clearSky(p, water, QColor(120, 170, 210), QColor(230, 236, 226));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 180, 176));
    p.drawPath(peaks(rng, 420, 5, 40, 110, 120, 200, 8));
    p.setBrush(QColor(90, 130, 90));
    p.drawPath(ridge(rng, 440, 20, 200));
    // The bridge: a deck with five arches.
    QPainterPath bridge;
    bridge.moveTo(60, water + 2);
    bridge.lineTo(60, 392);
    bridge.quadTo(512, 340, 964, 392);
    bridge.lineTo(964, water + 2);
    bridge.closeSubpath();
    QPainterPath holes;
    const std::array<double, 5> spans = {110, 150, 190, 150, 110};
    double x = 80;
    for (double span : spans) {
        // The arc box is 0.9 of the span high and starts 0.45 of it above the water, so its
        // middle, where the arch springs, lies on the water line. A span of 190 puts the crown at
        // 384.5, one of 110 at 420.5.
        const double crown = water - span * 0.45;
        QPainterPath arch;
        arch.moveTo(x, water + 2);
        arch.lineTo(x, water - 10);
        arch.arcTo(QRectF(x, crown, span, span * 0.9), 180, -180);
        arch.lineTo(x + span, water + 2);
        arch.closeSubpath();
        holes.addPath(arch);
        x += span + 24;
    }
    QLinearGradient stone(0, 340, 0, water);
    stone.setColorAt(0.0, QColor(200, 192, 176));
    stone.setColorAt(1.0, QColor(140, 130, 116));
    p.setBrush(stone);
    // Cutting the arches out of the path, instead of painting them in a water colour, lets the
    // hills behind show through. The same path then serves as the clip that keeps the masonry
    // lines off the openings.
    const QPainterPath solid = bridge.subtracted(holes);
    p.drawPath(solid);
    p.save();
    p.setClipPath(solid);
    p.setPen(QPen(QColor(110, 100, 90, 110), 1));
    for (int row = 0; row < 14; ++row) {
        const double y = 350 + row * 10;
        p.drawLine(QPointF(0, y), QPointF(W, y));
        for (int k = 0; k < 40; ++k) {
            // Odd rows shift by 13, half of the 26 wide stones, so joints do not line up from one
            // course to the next.
            const double bx = k * 26 + (row % 2) * 13;
            p.drawLine(QPointF(bx, y), QPointF(bx, y + 10));
        }
    }
    p.restore();
    // Railing posts.
    p.setBrush(QColor(180, 172, 158));
    for (int k = 0; k <= 36; ++k) {
        const double px = 70 + k * 24.5;
        const double t = (px - 512) / 452.0;
        const double py = 392 - 52 * (1 - t * t) + 0;
        p.drawRect(QRectF(px - 3, py - 26, 6, 26));
    }
    QPainterPath rail;
    rail.moveTo(60, 368);
    rail.quadTo(512, 316, 964, 368);
    p.setPen(QPen(QColor(180, 172, 158), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rail);
    p.setPen(Qt::NoPen);
    // The painter ends here so that reflect can work on the finished upper part of the image. What
    // is painted later with the second painter gets no reflection.
    p.end();
    reflect(canvas, water, QColor(70, 110, 110), 0.4, 3);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    // Willows on the banks.
    for (double wx : {-20.0, 1010.0}) {
        q.setBrush(QColor(70, 56, 40));
        q.drawRect(QRectF(wx - 8, 300, 16, 300));
        q.setPen(QPen(QColor(110, 150, 60, 200), 2));
        for (int k = 0; k < 120; ++k) {
            const double sx = wx + rng.uniform(-150, 150);
            const double sy = rng.uniform(220, 320);
            QPainterPath strand;
            strand.moveTo(sx, sy);
            strand.quadTo(sx + rng.uniform(-10, 10), sy + 120, sx + rng.uniform(-20, 20),
                          sy + rng.uniform(180, 320));
            q.drawPath(strand);
        }
        // Clears the strand pen so that the next trunk is not outlined.
        q.setPen(Qt::NoPen);
    }
    q.end();
    addGrain(canvas, 25, 3);
}

void castle(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(206);
    clearSky(p, 520, QColor(250, 200, 170), QColor(200, 220, 240));
    fillVertical(p, QRectF(0, 0, W, 260),
                 {{0.0, QColor(110, 140, 200)}, {1.0, QColor(250, 200, 170, 0)}});
    glow(p, QPointF(180, 420), 300, QColor(255, 230, 190, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 190));
    p.drawPath(peaks(rng, 520, 5, 80, 200, 120, 200, 10));
    // The castle hill.
    QPainterPath hill;
    hill.moveTo(-10, H);
    hill.lineTo(-10, 620);
    // Both curves have their control points level with (560, 450), so they join in a smooth, flat
    // hilltop under the castle.
    hill.cubicTo(300, 560, 420, 450, 560, 450);
    hill.cubicTo(720, 450, 820, 560, W + 10, 600);
    hill.lineTo(W + 10, H);
    hill.closeSubpath();
    QLinearGradient grass(0, 440, 0, H);
    grass.setColorAt(0.0, QColor(110, 150, 80));
    grass.setColorAt(1.0, QColor(50, 90, 50));
    p.setBrush(grass);
    p.drawPath(hill);
    const QColor wall(214, 206, 196);
    const QColor shade(160, 150, 146);
    const QColor roof(70, 80, 130);
    // Draws a tower upwards from its foot at base, with cx as the middle. The roof overhangs to
    // 0.62 of the width on each side and is 1.5 widths high: 400, 470, 60, 230 gives a body from y
    // = 240 to 470 and a roof tip at 150. It expects the pen to be off and leaves it off, but the
    // brush stays on the flag colour.
    auto tower = [&](double cx, double base, double w, double h) {
        QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
        g.setColorAt(0.0, wall);
        g.setColorAt(1.0, shade);
        p.setBrush(g);
        p.drawRect(QRectF(cx - w / 2, base - h, w, h));
        QPainterPath cone;
        cone.moveTo(cx - w * 0.62, base - h);
        cone.lineTo(cx, base - h - w * 1.5);
        cone.lineTo(cx + w * 0.62, base - h);
        cone.closeSubpath();
        p.setBrush(roof);
        p.drawPath(cone);
        p.setBrush(QColor(60, 50, 60));
        for (int k = 0; k < 3; ++k) {
            // The slits are spaced by h / 3.5, so they spread with the height. Even at a height of
            // 90 the third ends about 3 above the foot.
            p.drawRoundedRect(QRectF(cx - 4, base - h + 20 + k * h / 3.5, 8, 16), 4, 4);
        }
        p.setPen(QPen(QColor(80, 60, 50), 2));
        p.drawLine(QPointF(cx, base - h - w * 1.5), QPointF(cx, base - h - w * 1.5 - 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 50, 60));
        QPainterPath flag;
        flag.moveTo(cx, base - h - w * 1.5 - 26);
        flag.lineTo(cx + 22, base - h - w * 1.5 - 20);
        flag.lineTo(cx, base - h - w * 1.5 - 14);
        p.drawPath(flag);
    };
    // Curtain wall with battlements.
    p.setBrush(wall);
    p.drawRect(QRectF(400, 340, 320, 130));
    for (int k = 0; k < 14; ++k) {
        // The battlements reach 2 below the top of the wall at 340, so no line of sky shows
        // between them.
        p.drawRect(QRectF(400 + k * 23, 326, 13, 16));
    }
    p.setBrush(QColor(60, 46, 40));
    QPainterPath gate;
    gate.moveTo(536, 470);
    gate.lineTo(536, 420);
    // Sweeps from the left over the top to the right, leaving the path open at the ground. Filling
    // closes it along the bottom.
    gate.arcTo(QRectF(536, 400, 48, 40), 180, -180);
    gate.lineTo(584, 470);
    p.drawPath(gate);
    tower(400, 470, 60, 230);
    tower(720, 470, 60, 210);
    // This tower and the next two have their feet at 345 to 350, just below the top of the wall at
    // 340, so they overlap it and seem to rise from behind.
    tower(560, 350, 80, 150);
    tower(480, 345, 40, 90);
    tower(640, 345, 40, 100);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.uniform(-20, W + 20);
        paintDeciduous(p, rng, QPointF(x, rng.uniform(600, 700)), rng.uniform(80, 160),
                       QColor(60, 46, 36), QColor(40, 80, 44), QColor(100, 150, 70));
    }
    p.end();
    addGrain(canvas, 26, 4);
}

void bellTower(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(207);
    clearSky(p, 560, QColor(60, 120, 190), QColor(210, 226, 240));
    scatterClouds(p, rng, 4, 60, 260, 160, 260, QColor(255, 255, 255, 220),
                  QColor(200, 210, 226, 170));
    p.setPen(Qt::NoPen);
    // Plaza paving in perspective.
    fillVertical(p, QRectF(0, 560, W, H - 560),
                 {{0.0, QColor(190, 176, 160)}, {1.0, QColor(150, 130, 116)}});
    p.setPen(QPen(QColor(120, 104, 92, 120), 1.5));
    // The joints are 20 apart at the horizon and 120 at the bottom edge, so they fan out from the
    // middle like paving seen in perspective.
    for (int k = -20; k <= 20; ++k) {
        p.drawLine(QPointF(512 + k * 20, 560), QPointF(512 + k * 120, H));
    }
    for (int r = 0; r < 10; ++r) {
        // The power above 1 packs the rows together near the horizon and widens them towards the
        // viewer. The first gap takes under 2 percent of the depth, while row 5 lies at about 29
        // percent.
        const double y = 560 + std::pow(r / 10.0, 1.8) * (H - 560);
        p.drawLine(QPointF(0, y), QPointF(W, y));
    }
    p.setPen(Qt::NoPen);
    // Low buildings flanking the square.
    for (int side = 0; side < 2; ++side) {
        for (int b = 0; b < 4; ++b) {
            // Both rows are built outwards from the tower. The inner walls end at 365 on the left
            // and 660 on the right, nearly the same distance from the centre at 512.
            const double x = side ? 660 + b * 95 : 270 - b * 95;
            const double h = rng.uniform(150, 230);
            const QColor facade = mix(QColor(220, 180, 140), QColor(200, 120, 90), rng.uniform());
            p.setBrush(facade);
            p.drawRect(QRectF(x, 560 - h, 95, h));
            p.setBrush(QColor(140, 70, 60));
            p.drawRect(QRectF(x - 4, 560 - h - 12, 103, 14));
            p.setBrush(QColor(70, 80, 100));
            for (int wy = 0; wy < 3; ++wy) {
                for (int wx = 0; wx < 3; ++wx) {
                    // The lowest window ends 134 below the roof line, so three rows fit even the
                    // lowest house, which is at least 150 high.
                    p.drawRect(QRectF(x + 14 + wx * 26, 560 - h + 20 + wy * 44, 14, 26));
                }
            }
        }
    }
    // The tower: shaft, clock stage, open belfry and spire.
    const double cx = 512;
    const QColor brick(176, 96, 70);
    const QColor stone(226, 214, 190);
    p.setBrush(brick);
    p.drawRect(QRectF(cx - 60, 250, 120, 310));
    p.setBrush(stone);
    // The clock stage overlaps the shaft by 10 and is wider, so it reads as a ledge and hides the
    // top edge of the brickwork.
    p.drawRect(QRectF(cx - 70, 180, 140, 80));
    p.drawRect(QRectF(cx - 66, 540, 132, 20));
    p.setBrush(QColor(250, 246, 230));
    p.drawEllipse(QPointF(cx, 220), 32, 32);
    p.setPen(QPen(QColor(40, 40, 50), 2));
    for (int k = 0; k < 12; ++k) {
        // 0.5236 is close to a twelfth of a full turn in radians, so the twelve marks are 30
        // degrees apart. They run from radius 26 to 30, inside the dial of 32.
        const double a = k * 0.5236;
        p.drawLine(QPointF(cx + std::cos(a) * 26, 220 + std::sin(a) * 26),
                   QPointF(cx + std::cos(a) * 30, 220 + std::sin(a) * 30));
    }
    p.setPen(QPen(QColor(40, 40, 50), 3, Qt::SolidLine, Qt::RoundCap));
    // The short hand points near two and the long one straight up.
    p.drawLine(QPointF(cx, 220), QPointF(cx + 14, 210));
    p.drawLine(QPointF(cx, 220), QPointF(cx, 198));
    p.setPen(Qt::NoPen);
    p.setBrush(brick);
    p.drawRect(QRectF(cx - 56, 100, 112, 80));
    p.setBrush(QColor(50, 40, 40));
    for (int k = 0; k < 2; ++k) {
        QPainterPath opening;
        // Two 36 wide openings start at 468 and 520, leaving a 16 wide pier centred on the tower.
        const double ox = cx - 44 + k * 52;
        opening.moveTo(ox, 170);
        opening.lineTo(ox, 124);
        opening.arcTo(QRectF(ox, 110, 36, 30), 180, -180);
        opening.lineTo(ox + 36, 170);
        p.drawPath(opening);
    }
    p.setBrush(QColor(200, 160, 60));
    // Painted after the openings, so it lies over the pier between them and over the inner edge of
    // both.
    p.drawEllipse(QPointF(cx, 150), 16, 14);
    QPainterPath spire;
    // The spire starts 2 below the top of the belfry to avoid a gap and overhangs it by 10 on each
    // side.
    spire.moveTo(cx - 66, 102);
    spire.lineTo(cx, 10);
    spire.lineTo(cx + 66, 102);
    spire.closeSubpath();
    p.setBrush(QColor(70, 110, 100));
    p.drawPath(spire);
    p.end();
    addGrain(canvas, 27, 4);
}

// Entry order is the order callers receive. The array takes its size from the list, so adding a
// scene means adding a painter above and one entry here.
constexpr std::array kScenes = {
    SceneEntry{"长城秋色", greatWall},  SceneEntry{"古塔夕照", pagoda},
    SceneEntry{"神殿遗韵", temple},     SceneEntry{"大漠金字塔", pyramids},
    SceneEntry{"石拱古桥", archBridge}, SceneEntry{"城堡晨曦", castle},
    SceneEntry{"钟楼广场", bellTower},
};

} // namespace

// Returns a view, not a copy; the array has static storage, so the view stays valid while the
// program runs.
std::span<const SceneEntry> landmarkScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
