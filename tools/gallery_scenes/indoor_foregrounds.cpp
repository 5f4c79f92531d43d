// Foregrounds of the double-layer 室内摄影 gallery: an ornate frame, stage curtains, a balloon
// bunch over a party table, a flower arch, an instant-photo border, sheer curtains and bunting.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "foreground_kit.h"
#include "scene_catalogue.h"

namespace lumivex::scenes {

namespace {

// The painters mix these with literal positions such as 512 for the horizontal middle, so the
// layouts hold only for a canvas of 1024 x 768 units.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Two nested rings surround the person: a pale mat between the ellipse and the rounded rectangle,
// and a wooden frame from that rectangle out to the canvas edge.
void ornateFrame(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    QPainterPath opening;
    opening.addEllipse(QPointF(512, 400), 360, 330);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(60, 50, W - 120, H - 100), 30, 30);
    const QPainterPath mat = inner.subtracted(opening);
    const QPainterPath frame = frameAround(inner);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 226, 210));
    p.drawPath(mat);
    // The mat is already filled, so it is passed with no brush and gets just its bevelled edge
    // here.
    paintFrame(p, mat, opening, Qt::NoBrush, QColor(255, 255, 255, 160), QColor(120, 100, 80, 150),
               8);
    QLinearGradient wood(0, 0, W, H);
    wood.setColorAt(0.0, QColor(120, 60, 40));
    wood.setColorAt(0.5, QColor(170, 100, 60));
    wood.setColorAt(1.0, QColor(100, 50, 30));
    paintFrame(p, frame, inner, wood, QColor(230, 180, 120, 200), QColor(40, 20, 10, 200), 10);
    // Gold lines go on last, over both rings. The ellipse has radii of 372 and 342, which keeps it
    // 12 units outside the opening of 360 by 330.
    p.setPen(QPen(QColor(220, 180, 90), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(26, 20, W - 52, H - 40), 20, 20);
    p.drawEllipse(QPointF(512, 400), 372, 342);
}

void stageCurtains(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // Draws one curtain. Every x is an offset from the canvas edge times dir, so one outline
    // serves both sides: the top corner lies at 330 on the left and at 1024 - 330 = 694 on the
    // right. The drape is narrowest near y = 440, where the tie-back sits.
    auto curtain = [&](bool left) {
        QPainterPath drape;
        const double edge = left ? 0 : W;
        const double dir = left ? 1 : -1;
        drape.moveTo(edge, 0);
        drape.lineTo(edge + dir * 330, 0);
        drape.cubicTo(edge + dir * 260, 260, edge + dir * 150, 380, edge + dir * 170, 440);
        drape.cubicTo(edge + dir * 210, 560, edge + dir * 230, 700, edge + dir * 250, H);
        drape.lineTo(edge, H);
        drape.closeSubpath();
        // The ramp is 46 units wide and reflects, so a dark-to-light-to-dark fold repeats every 92
        // units across the cloth.
        QLinearGradient folds(0, 0, 46, 0);
        folds.setSpread(QGradient::ReflectSpread);
        folds.setColorAt(0.0, QColor(110, 10, 24));
        folds.setColorAt(1.0, QColor(200, 30, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(folds);
        p.drawPath(drape);
        // Tie-back with a golden tassel.
        p.setBrush(QColor(220, 180, 70));
        p.drawEllipse(QPointF(edge + dir * 168, 440), 26, 14);
        p.drawRect(QRectF(edge + dir * 168 - 5, 450, 10, 50));
    };
    curtain(true);
    curtain(false);
    // Valance with scallops and fringe.
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(W, 0);
    valance.lineTo(W, 90);
    // Runs from right to left, because the outline has just come down the right side. Each scallop
    // is W / 8 = 128 wide: k = 8 goes from 1024 to 896, and k = 1 ends at 0. The control point at
    // 160 pulls the curve down to 125 at its lowest.
    for (int k = 8; k > 0; --k) {
        const double x0 = k * W / 8;
        valance.quadTo(x0 - W / 16, 160, x0 - W / 8, 90);
    }
    valance.closeSubpath();
    QLinearGradient v(0, 0, 0, 160);
    v.setColorAt(0.0, QColor(120, 10, 24));
    v.setColorAt(1.0, QColor(190, 30, 40));
    // The pen is still off from the curtain calls, so this pass fills without an outline.
    p.setBrush(v);
    p.drawPath(valance);
    p.setPen(QPen(QColor(230, 190, 80), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(valance);
}

// Painted from back to front: the balloons and their strings first, then the tablecloth, then the
// cake and presents on it. The random numbers come from one seeded sequence, so an extra draw in
// the middle changes everything placed after it.
void balloonParty(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1303);
    const std::array<QColor, 5> colours = {QColor(240, 70, 90), QColor(250, 200, 60),
                                           QColor(80, 170, 240), QColor(150, 100, 230),
                                           QColor(90, 210, 150)};
    // Two bunches of balloons tied at the table's corners.
    for (int side = 0; side < 2; ++side) {
        // The knot lies exactly on the table's top edge at 640, so the strings seem to end at the
        // table.
        const QPointF knot(side ? 900 : 124, 640);
        for (int i = 0; i < 7; ++i) {
            const QPointF at(knot.x() + rng.uniform(-110, 110) + (side ? 20 : -20),
                             rng.uniform(90, 400));
            paintBalloon(p, at, rng.uniform(50, 72), colours[rng.below(5)], knot);
        }
    }
    // The table edge across the bottom with a cake and presents.
    QLinearGradient cloth(0, 640, 0, H);
    cloth.setColorAt(0.0, QColor(255, 255, 255));
    cloth.setColorAt(1.0, QColor(220, 220, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawRect(QRectF(-10, 640, W + 20, H - 640));
    p.setBrush(QColor(240, 120, 150));
    // Scallops 52 wide at a step of 54 leave a gap of 2 units. Twenty of them reach 1079, past the
    // right edge.
    for (int k = 0; k < 20; ++k) {
        p.drawEllipse(QPointF(k * 54 + 27, 660), 26, 12);
    }
    p.setBrush(QColor(250, 240, 230));
    p.drawRoundedRect(QRectF(180, 560, 160, 90), 10, 10);
    p.setBrush(QColor(240, 150, 170));
    p.drawRoundedRect(QRectF(180, 560, 160, 22), 10, 10);
    for (int k = 0; k < 4; ++k) {
        p.setBrush(QColor(120, 180, 240));
        p.drawRect(QRectF(206 + k * 34, 524, 8, 36));
        // Each flame is centred on its candle: the candle starts at 206 and is 8 wide, which puts
        // the middle at 210.
        glow(p, QPointF(210 + k * 34, 516), 16, QColor(255, 200, 90, 230));
    }
    for (int k = 0; k < 2; ++k) {
        // The top rises by as much as the height grows, so both boxes stand on the same line: 570
        // + 80 and 540 + 110 both give 650, the cake's base as well.
        const QRectF box(700 + k * 120, 570 - k * 30, 100, 80 + k * 30);
        p.setBrush(colours[k + 2]);
        p.drawRect(box);
        p.setBrush(QColor(255, 240, 200));
        p.drawRect(QRectF(box.center().x() - 7, box.top(), 14, box.height()));
        p.drawEllipse(QPointF(box.center().x() - 14, box.top() - 8), 16, 10);
        p.drawEllipse(QPointF(box.center().x() + 14, box.top() - 8), 16, 10);
    }
}

void flowerArch(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1304);
    // A white arch covered in roses and greenery, rising from the floor at both sides.
    QPainterPath arch;
    // This path is a guide line and is not stroked itself. The flowers and leaves scattered along
    // it form the arch. Its feet lie 10 units below the canvas, so the greenery runs off the
    // bottom edge.
    arch.moveTo(150, H + 10);
    arch.lineTo(150, 330);
    arch.cubicTo(150, 20, 874, 20, 874, 330);
    arch.lineTo(874, H + 10);
    for (int k = 0; k < 600; ++k) {
        const QPointF at = arch.pointAtPercent(rng.uniform(0, 1)) +
                           QPointF(rng.uniform(-40, 40), rng.uniform(-40, 40));
        // Every third step gives a blossom, so 200 blossoms lie among 400 leaves. Since k advances
        // by 3 between blossoms, its parity flips each time and the colours alternate between pink
        // and white.
        if (k % 3 == 0) {
            paintBlossom(p, at, rng.uniform(14, 24), 6,
                         k % 2 ? QColor(255, 250, 250) : QColor(250, 190, 200),
                         QColor(250, 220, 140));
        } else {
            paintLeaf(p, at, rng.uniform(0, 360), rng.uniform(22, 36),
                      mix(QColor(60, 120, 60), QColor(140, 180, 100), rng.uniform()));
        }
    }
    // Tulle draping from the top corners.
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        QPainterPath tulle;
        // x is the canvas edge and d points inwards from it, so the same offsets mirror the cloth.
        const double x = side ? W : 0;
        const double d = side ? -1 : 1;
        tulle.moveTo(x, 0);
        tulle.lineTo(x + d * 200, 0);
        tulle.quadTo(x + d * 100, 180, x + d * 40, 500);
        tulle.lineTo(x, 520);
        tulle.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPath(tulle);
    }
}

void instantPhoto(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // An instant-photo border: even on three sides, deeper at the bottom, slightly tilted.
    QPainterPath opening;
    opening.addRect(QRectF(110, 60, 804, 560));
    // Rotation about the canvas centre. The steps apply to a point in reverse order: it is moved
    // so that the centre is at the origin, turned by 2 degrees anticlockwise, and moved back.
    QTransform tilt;
    tilt.translate(512, 384);
    tilt.rotate(-2);
    tilt.translate(-512, -384);
    // The opening is tilted instead of the painter, so the frame still fills the canvas to its
    // straight outer edges and the paper shading stays vertical.
    const QPainterPath hole = tilt.map(opening);
    const QPainterPath frame = frameAround(hole);
    QLinearGradient paper(0, 0, 0, H);
    paper.setColorAt(0.0, QColor(252, 252, 248));
    paper.setColorAt(1.0, QColor(236, 234, 228));
    // The light colour has zero alpha, so the bevel shows only its shade.
    paintFrame(p, frame, hole, paper, QColor(255, 255, 255, 0), QColor(0, 0, 0, 60), 8);
    // Tape strips on the corners and a handwritten-style doodle at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 120, 190));
    // The strip is drawn centred on the origin, so it turns about its own middle on the corner.
    // Restoring afterwards keeps the rotation away from the second strip.
    p.save();
    p.translate(110, 60);
    p.rotate(-40);
    p.drawRect(QRectF(-70, -20, 140, 40));
    p.restore();
    p.save();
    p.translate(914, 60);
    p.rotate(40);
    p.drawRect(QRectF(-70, -20, 140, 40));
    p.restore();
    p.setPen(QPen(QColor(60, 80, 160), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath doodle;
    doodle.moveTo(380, 700);
    // Each arc spans 34 units and returns to the base line at 700, with the control point
    // alternately below and above it. The last arc ends at 414 + 7 * 34 = 652, short of the heart
    // at 700.
    for (int k = 0; k < 8; ++k) {
        doodle.quadTo(400 + k * 34, k % 2 ? 670 : 720, 414 + k * 34, 700);
    }
    p.drawPath(doodle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 90, 110));
    p.drawPath(heartPath(QPointF(700, 694), 22));
}

void sheerCurtains(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // Translucent white curtains gathered to the sides and a rod across the top.
    for (int side = 0; side < 2; ++side) {
        for (int layer = 0; layer < 3; ++layer) {
            QPainterPath drape;
            const double x = side ? W : 0;
            const double d = side ? -1 : 1;
            // The layers reach 240, 190 and 140 units inwards, so the cloth is thin at its inner
            // edge and denser near the canvas edge, where all three overlap. The alpha grows with
            // the layer up to 170 + 60 = 230; a fourth layer would ask for 260, beyond the limit
            // of 255.
            const double reach = 240 - layer * 50;
            drape.moveTo(x, 20);
            drape.lineTo(x + d * reach, 20);
            drape.cubicTo(x + d * (reach - 40), 300, x + d * (reach - 90), 500,
                          x + d * (reach - 30), H);
            drape.lineTo(x, H);
            drape.closeSubpath();
            QLinearGradient folds(0, 0, 30, 0);
            folds.setSpread(QGradient::ReflectSpread);
            folds.setColorAt(0.0, QColor(255, 255, 255, 120 + layer * 30));
            folds.setColorAt(1.0, QColor(230, 226, 236, 170 + layer * 30));
            p.setPen(Qt::NoPen);
            p.setBrush(folds);
            p.drawPath(drape);
        }
    }
    // The rod spans y = 10 to 26 and is drawn after the curtains, so it hides their top edges at
    // 20.
    p.setBrush(QColor(190, 160, 100));
    p.drawRoundedRect(QRectF(0, 10, W, 16), 8, 8);
    for (double x : {12.0, 1012.0}) {
        p.drawEllipse(QPointF(x, 18), 16, 16);
    }
    // A vase of flowers on the windowsill at the left.
    p.setBrush(QColor(120, 170, 200, 220));
    p.drawRoundedRect(QRectF(60, 620, 70, 110), 20, 20);
    Rng rng(1306);
    // All stems start at one point near the vase's mouth, and each blossom is painted after its
    // own stem so that it covers the end.
    for (int k = 0; k < 9; ++k) {
        const QPointF at(95 + rng.uniform(-60, 60), 560 + rng.uniform(-70, 40));
        p.setPen(QPen(QColor(70, 120, 50), 3));
        p.drawLine(QPointF(95, 630), at);
        paintBlossom(p, at, rng.uniform(16, 24), 5,
                     k % 2 ? QColor(250, 200, 80) : QColor(250, 250, 246), QColor(240, 150, 60));
    }
    p.setBrush(QColor(230, 220, 206));
    p.setPen(Qt::NoPen);
    // Drawn last, so that the sill overlaps the foot of the vase by 2 units.
    p.drawRect(QRectF(0, 728, W, 40));
}

void bunting(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1307);
    const std::array<QColor, 5> colours = {QColor(240, 80, 100), QColor(250, 200, 60),
                                           QColor(80, 180, 240), QColor(120, 210, 130),
                                           QColor(180, 120, 240)};
    // Two strings of pennants swagging across the top.
    for (int row = 0; row < 2; ++row) {
        QPainterPath line;
        const double y0 = 10 + row * 60;
        line.moveTo(-10, y0);
        // The control point lies 150 below the ends, so the string sags by half of that: to y = 85
        // in the first row and 145 in the second.
        line.quadTo(512, y0 + 150, W + 10, y0);
        p.setPen(QPen(QColor(90, 80, 70), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 16; ++k) {
            // Pennants start 1/17 apart and are 0.035 wide, which leaves string showing between
            // them. The second row is shifted by half a step, so its pennants hang between those
            // above. Its last one starts at 16/17, about 0.941, and ends at about 0.976, still on
            // the string.
            const double t = (k + 0.5 + row * 0.5) / 17.0;
            const QPointF at = line.pointAtPercent(t);
            const QPointF next = line.pointAtPercent(std::min(1.0, t + 0.035));
            p.setBrush(colours[(k + row * 2) % 5]);
            // Two corners lie on the string, so the top edge follows its slope. The tip is always
            // 56 units straight below their midpoint.
            p.drawPolygon(QPolygonF({at, next, (at + next) / 2 + QPointF(0, 56)}));
        }
    }
    // Confetti, thin in the middle.
    for (int i = 0; i < 220; ++i) {
        const double x = rng.uniform(0, W);
        // Within 200 units of the middle, four pieces in five are dropped to keep the person
        // clear. The chance is drawn only for pieces that fall in this band.
        if (std::abs(x - 512) < 200 && rng.chance(0.8)) {
            continue;
        }
        p.save();
        p.translate(x, rng.uniform(140, H));
        p.rotate(rng.uniform(0, 180));
        p.setBrush(colours[rng.below(5)]);
        p.drawRect(QRectF(-5, -2.5, 10, 5));
        p.restore();
    }
    // Gift boxes in the lower corners.
    for (int k = 0; k < 2; ++k) {
        const QRectF box(k ? 860 : 40, 620, 120, 140);
        p.setBrush(colours[k * 2]);
        p.drawRect(box);
        p.setBrush(QColor(255, 246, 220));
        p.drawRect(QRectF(box.center().x() - 9, box.top(), 18, box.height()));
        p.drawRect(QRectF(box.left(), box.top() + 40, box.width(), 18));
    }
}

// The number in each entry is a position in the table behind indoorScenes: 1 puts the ornate frame
// over the living room, 4 the instant photo over the café. Each of the seven scenes is used once.
// Reordering the scenes means renumbering here.
constexpr std::array kForegrounds = {
    ForegroundEntry{"雕花画框", 1, ornateFrame},  ForegroundEntry{"舞台帷幕", 0, stageCurtains},
    ForegroundEntry{"气球派对", 6, balloonParty}, ForegroundEntry{"婚礼花拱", 5, flowerArch},
    ForegroundEntry{"拍立得", 4, instantPhoto},   ForegroundEntry{"窗边纱帘", 3, sheerCurtains},
    ForegroundEntry{"彩旗庆典", 2, bunting},
};

} // namespace

// The span points into an array with static lifetime, so callers may keep it.
std::span<const ForegroundEntry> indoorForegrounds() {
    return kForegrounds;
}

} // namespace lumivex::scenes
