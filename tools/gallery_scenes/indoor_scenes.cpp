// 室内摄影: studio sets and rooms: softbox studio, living room, library, classroom, café,
// wedding hall and a paper-backdrop sweep.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

// Positions are in logical units; the canvas handed in may hold several pixels to a unit.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Paints a plank floor from top down to the canvas edge. The joints fan out to suggest depth: line
// k starts 30 * k from the middle and ends 110 * k from it, so k = 4 runs from x = 632 to 952. It
// sets its own pen and leaves the pen off on return.
void woodFloor(QPainter& p, Rng& rng, double top, const QColor& wood) {
    fillVertical(p, QRectF(0, top, W, H - top), {{0.0, scaled(wood, 0.8)}, {1.0, wood}});
    p.setPen(QPen(withAlpha(scaled(wood, 0.6), 150), 1.5));
    for (int k = -30; k <= 30; ++k) {
        p.drawLine(QPointF(512 + k * 30, top), QPointF(512 + k * 110, H));
    }
    p.setPen(QPen(withAlpha(scaled(wood, 0.6), 90), 1));
    for (int i = 0; i < 40; ++i) {
        // The power crowds the short cross joints towards the far end of the floor: a draw of 0.25
        // lands at 0.125 of the depth.
        const double y = top + std::pow(rng.uniform(), 1.5) * (H - top);
        const double x = rng.uniform(0, W);
        p.drawLine(QPointF(x, y), QPointF(x + 40, y));
    }
    // classroom fills its board frame straight after this call without touching the pen, so a pen
    // left on would outline it.
    p.setPen(Qt::NoPen);
}

// Paints a studio lamp whose parts scale with size around head, while the stand always ends near y
// = 690 to 730. The head therefore has to stay well above that height. facingRight mirrors the box
// and moves its light to the other side.
void softbox(QPainter& p, QPointF head, double size, bool facingRight) {
    // Stand.
    p.setPen(QPen(QColor(30, 30, 34), 5));
    p.drawLine(head + QPointF(0, size * 0.4), QPointF(head.x(), 690));
    p.drawLine(QPointF(head.x(), 690), QPointF(head.x() - 50, 720));
    p.drawLine(QPointF(head.x(), 690), QPointF(head.x() + 50, 720));
    p.drawLine(QPointF(head.x(), 690), QPointF(head.x() + 6, 730));
    p.setPen(Qt::NoPen);
    // The box: a trapezoid seen from the side with a glowing face.
    const double dir = facingRight ? 1 : -1;
    QPainterPath box;
    box.moveTo(head + QPointF(-dir * size * 0.25, -size * 0.2));
    box.lineTo(head + QPointF(dir * size * 0.35, -size * 0.7));
    box.lineTo(head + QPointF(dir * size * 0.35, size * 0.7));
    box.lineTo(head + QPointF(-dir * size * 0.25, size * 0.2));
    box.closeSubpath();
    p.setBrush(QColor(24, 24, 28));
    p.drawPath(box);
    QLinearGradient face(head.x(), head.y() - size * 0.7, head.x(), head.y() + size * 0.7);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(1.0, QColor(226, 232, 240));
    p.setBrush(face);
    // The bright face is centred on the box's wide end. For the lamp at (90, 300) with size 180 it
    // lies at x = 153 and runs from y = 174 to 426, as tall as that end.
    p.drawRoundedRect(QRectF(head.x() + dir * size * 0.35 - size * 0.05, head.y() - size * 0.7,
                             size * 0.1, size * 1.4),
                      4, 4);
    // Drawn last, so that the light spills over the box and over what was painted behind it.
    glow(p, head + QPointF(dir * size * 0.6, 0), size * 1.6, QColor(255, 255, 255, 70));
}

// The backdrop comes first, then the floor over its lower end, and then the lamps, so that their
// feet stand on the floor.
void studio(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(401);
    fillVertical(
        p, QRectF(0, 0, W, H),
        {{0.0, QColor(40, 44, 52)}, {0.7, QColor(90, 96, 106)}, {1.0, QColor(60, 62, 70)}});
    // A mottled canvas backdrop hung on a crossbar.
    const QRectF backdrop(170, 60, 684, 660);
    QRadialGradient g(QPointF(512, 330), 480);
    g.setColorAt(0.0, QColor(150, 140, 130));
    g.setColorAt(1.0, QColor(70, 64, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(backdrop);
    p.save();
    // The clip keeps the mottling on the cloth. Restoring the painter lifts it again; otherwise
    // the floor and lamps would be cut off at the backdrop.
    p.setClipRect(backdrop);
    paintNoise(p, rng, backdrop, QColor(60, 50, 50, 0), QColor(190, 170, 150, 170), 0.8, 80, 4);
    p.restore();
    p.setBrush(QColor(20, 20, 22));
    // The crossbar covers the top edge of the cloth and sticks out 20 units on either side.
    p.drawRect(QRectF(150, 50, 724, 12));
    fillVertical(p, QRectF(0, 700, W, 68), {{0.0, QColor(50, 50, 56)}, {1.0, QColor(30, 30, 34)}});
    softbox(p, QPointF(90, 300), 180, true);
    softbox(p, QPointF(934, 260), 200, false);
    // A reflector disc and a stool.
    p.setBrush(QColor(230, 200, 120));
    p.drawEllipse(QPointF(840, 650), 60, 22);
    p.setBrush(QColor(30, 30, 34));
    p.drawRect(QRectF(440, 690, 12, 60));
    p.drawRect(QRectF(572, 690, 12, 60));
    // The seat goes on after the legs and hides their upper ends.
    p.drawRoundedRect(QRectF(430, 680, 164, 16), 6, 6);
    vignette(p, 0.5);
    // The painter lets go of the canvas before addGrain works on the image itself. The other
    // scenes here keep the same order.
    p.end();
    addGrain(canvas, 41, 4);
}

// Builds the room from the wall forwards: wall, floor, window, sofa, lamp, plant and rug. Later
// items cover earlier ones, so moving a block changes what hides what.
void livingRoom(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(402);
    fillVertical(p, QRectF(0, 0, W, 560),
                 {{0.0, QColor(226, 214, 196)}, {1.0, QColor(240, 230, 214)}});
    p.setPen(QPen(QColor(210, 196, 176), 2));
    for (int x = 0; x < W; x += 40) {
        p.drawLine(QPointF(x, 0), QPointF(x, 560)); // striped wallpaper
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 238));
    p.drawRect(QRectF(0, 540, W, 24)); // skirting
    // The floor starts at 560 and covers the last 4 units of the skirting, so no strip of wall
    // shows between them.
    woodFloor(p, rng, 560, QColor(170, 120, 80));
    // A window with sky and sheer curtains.
    const QRectF window(380, 80, 264, 300);
    fillVertical(p, window, {{0.0, QColor(130, 180, 230)}, {1.0, QColor(220, 236, 246)}});
    paintCloud(p, rng, QPointF(470, 170), 140, QColor(255, 255, 255, 230),
               QColor(220, 226, 236, 200));
    // The frame and its bars follow the sky and the cloud, so both appear to lie outside the
    // glass.
    p.setPen(QPen(QColor(250, 250, 246), 12));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.drawLine(QPointF(512, 80), QPointF(512, 380));
    p.drawLine(QPointF(380, 220), QPointF(644, 220));
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        QLinearGradient cg(0, 0, 80, 0);
        cg.setSpread(QGradient::ReflectSpread);
        cg.setColorAt(0.0, QColor(180, 90, 80));
        cg.setColorAt(1.0, QColor(140, 60, 56));
        p.setBrush(cg);
        // Each curtain overlaps the window's edge by 14 units: the left one ends at 394 where the
        // window starts at 380, and the right one starts at 630 where it ends at 644.
        const double x = side ? 630 : 320;
        p.drawRect(QRectF(x, 60, 74, 420));
    }
    p.setBrush(QColor(90, 70, 50));
    // The rod follows the curtains and hides their upper edge at 60.
    p.drawRect(QRectF(300, 56, 424, 8));
    // Sofa.
    const QColor fabric(80, 110, 130);
    // The back is darker and comes first; the seat, the arms and then the cushions are laid over
    // it.
    p.setBrush(scaled(fabric, 0.85));
    p.drawRoundedRect(QRectF(250, 400, 524, 120), 30, 30);
    p.setBrush(fabric);
    p.drawRoundedRect(QRectF(230, 470, 564, 100), 20, 20);
    p.drawRoundedRect(QRectF(210, 440, 70, 140), 26, 26);
    p.drawRoundedRect(QRectF(744, 440, 70, 140), 26, 26);
    p.setBrush(QColor(240, 190, 90));
    p.drawRoundedRect(QRectF(300, 430, 90, 70), 20, 20);
    p.setBrush(QColor(230, 230, 220));
    p.drawRoundedRect(QRectF(634, 430, 90, 70), 20, 20);
    // Floor lamp and a potted plant.
    p.setBrush(QColor(40, 40, 40));
    // Pole, foot, shade and glow share the axis x = 121; a move has to shift all four.
    p.drawRect(QRectF(118, 250, 6, 330));
    p.drawEllipse(QPointF(121, 580), 30, 6);
    QPainterPath shade;
    shade.moveTo(80, 250);
    shade.lineTo(100, 180);
    shade.lineTo(142, 180);
    shade.lineTo(162, 250);
    shade.closeSubpath();
    p.setBrush(QColor(250, 230, 190));
    p.drawPath(shade);
    glow(p, QPointF(121, 230), 200, QColor(255, 220, 150, 110));
    p.setBrush(QColor(200, 110, 70));
    p.drawRect(QRectF(860, 520, 80, 70));
    for (int i = 0; i < 16; ++i) {
        // The angle is in radians, and 57.3 turns it into degrees. With the added 90, the leaves
        // fan from about -82 degrees for i = 0 to about 30 degrees for i = 15, measured from
        // upright.
        const double a = -3.0 + i * 0.13;
        p.save();
        p.translate(900, 520);
        p.rotate(a * 57.3 + 90);
        p.setBrush(mix(QColor(40, 110, 50), QColor(100, 170, 80), rng.uniform()));
        // The ellipse points upwards in the rotated frame. With a half-length of 60, its near end
        // starts 10 to 60 units away from the pot's rim.
        p.drawEllipse(QPointF(0, -rng.uniform(70, 120)), 14, 60);
        p.restore();
    }
    // Rug.
    p.setBrush(QColor(190, 150, 110, 220));
    // Slightly transparent, so the floorboards show through; the smaller ellipse leaves a border.
    p.drawEllipse(QPointF(512, 670), 360, 70);
    p.setBrush(QColor(150, 90, 70, 200));
    p.drawEllipse(QPointF(512, 670), 300, 52);
    p.end();
    addGrain(canvas, 42, 3);
}

// Fills six shelves from left to right with random spines, then covers the rough ends with
// uprights. The floor, the ladder and the lamp light follow on top.
void library(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(403);
    const QColor wood(92, 56, 34);
    p.fillRect(QRectF(0, 0, W, H), scaled(wood, 0.7));
    // Shelf units across the wall, filled with book spines.
    const std::array<QColor, 8> spines = {
        QColor(130, 30, 34), QColor(30, 70, 110),   QColor(40, 90, 60), QColor(160, 120, 60),
        QColor(90, 40, 80),  QColor(200, 180, 140), QColor(50, 50, 60), QColor(170, 80, 40)};
    for (int shelf = 0; shelf < 6; ++shelf) {
        // Shelves repeat every 100 units, but a recess of 92 and a board of 10 take 102. The next
        // recess therefore covers the last 2 units of the board above it, except under the lowest
        // shelf.
        const double y = 40 + shelf * 100;
        p.setPen(Qt::NoPen);
        p.setBrush(scaled(wood, 0.45));
        p.drawRect(QRectF(0, y, W, 92));
        double x = 10;
        // Ends for any draw, because x grows by 30 at a gap and by at least 12 at a book. The last
        // book may run past the canvas, where it is cut off.
        while (x < W - 10) {
            const double w = rng.uniform(12, 28);
            const double h = rng.uniform(62, 88);
            const QColor c = spines[rng.below(8)];
            // Width, height and colour are drawn before this test, so a gap uses up those numbers
            // as well. Moving the test up would change every book after the first gap.
            if (rng.chance(0.04)) {
                x += 30; // a gap
                continue;
            }
            QLinearGradient g(x, 0, x + w, 0);
            g.setColorAt(0.0, scaled(c, 0.7));
            g.setColorAt(0.4, c.lighter(120));
            g.setColorAt(1.0, scaled(c, 0.6));
            p.setBrush(g);
            // The height is taken off the shelf's lower edge, so all books stand on the board
            // whatever their size. One unit of width is left free as a dark line between
            // neighbours.
            p.drawRect(QRectF(x, y + 92 - h, w - 1, h));
            p.setBrush(QColor(220, 190, 110, 200));
            // Gilt bands near the head and foot of the spine. With a height of at least 62, the
            // lower band lies 44 or more below the top, so the two stay apart.
            p.drawRect(QRectF(x + 2, y + 92 - h + 10, w - 5, 3));
            p.drawRect(QRectF(x + 2, y + 92 - 18, w - 5, 3));
            x += w;
        }
        p.setBrush(wood);
        p.drawRect(QRectF(0, y + 92, W, 10));
    }
    for (double x : {0.0, 336.0, 680.0, 1010.0}) {
        p.setBrush(wood);
        // The uprights end at 660, where the floor begins. The last one also hides the uneven ends
        // of the rows at the right.
        p.drawRect(QRectF(x, 0, 14, 660));
    }
    woodFloor(p, rng, 660, QColor(120, 70, 40));
    // A rolling ladder and two warm lamps.
    p.setPen(QPen(QColor(150, 100, 60), 8));
    p.drawLine(QPointF(760, 60), QPointF(700, 720));
    p.drawLine(QPointF(820, 60), QPointF(770, 720));
    for (int k = 0; k < 10; ++k) {
        const double t = 0.1 + k * 0.09;
        // The rungs follow the rails drawn above: the left rail shifts by 60 and the right by 50
        // over a drop of 660. For t = 0.1 the rung runs from x = 754 to 815 at y = 126. Changing a
        // rail means changing its formula here too.
        p.drawLine(QPointF(760 - 60 * t, 60 + 660 * t), QPointF(820 - 50 * t, 60 + 660 * t));
    }
    p.setPen(Qt::NoPen);
    for (double x : {200.0, 520.0}) {
        glow(p, QPointF(x, 30), 260, QColor(255, 200, 120, 110));
    }
    vignette(p, 0.55);
    p.end();
    addGrain(canvas, 43, 4);
}

// Paints the front wall with the board, then the side windows and their light, and last the desks,
// which stand in front of everything else.
void classroom(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(404);
    fillVertical(p, QRectF(0, 0, W, 600),
                 {{0.0, QColor(236, 232, 214)}, {1.0, QColor(220, 214, 190)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 180, 150));
    p.drawRect(QRectF(0, 420, W, 180)); // wainscot
    woodFloor(p, rng, 600, QColor(190, 150, 100));
    // Blackboard with chalk drawings.
    const QRectF board(200, 90, 624, 290);
    p.setBrush(QColor(130, 90, 60));
    // The frame is a larger filled rectangle, and the board painted over it leaves a rim of 14
    // units.
    p.drawRect(board.adjusted(-14, -14, 14, 14));
    fillVertical(p, board, {{0.0, QColor(40, 80, 60)}, {1.0, QColor(30, 66, 50)}});
    p.save();
    p.setClipRect(board);
    // The low colour is fully transparent and the high one only faintly white, so the noise looks
    // like wiped chalk. The clip keeps it off the wooden frame.
    paintNoise(p, rng, board, QColor(255, 255, 255, 0), QColor(255, 255, 255, 40), 1.0, 40, 3);
    p.restore();
    QPen chalk(QColor(240, 240, 230, 220), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(chalk);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(330, 200), 60, 60);
    p.drawLine(QPointF(270, 200), QPointF(390, 200));
    p.drawLine(QPointF(330, 140), QPointF(380, 240));
    QPainterPath wave;
    wave.moveTo(440, 230);
    for (int k = 0; k < 8; ++k) {
        // Each half wave is 40 wide and returns to 230, with the control point alternately above
        // and below. Eight of them end at x = 760, inside the axis that runs to 780.
        wave.quadTo(460 + k * 40, k % 2 ? 280 : 180, 480 + k * 40, 230);
    }
    p.drawPath(wave);
    p.drawLine(QPointF(440, 300), QPointF(780, 300));
    p.drawLine(QPointF(440, 300), QPointF(440, 130));
    p.drawPolyline(QPolygonF({QPointF(460, 340), QPointF(520, 320), QPointF(600, 350),
                              QPointF(700, 330), QPointF(760, 345)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(200, 386, 624, 8)); // chalk tray
    // Windows on the left wall with daylight falling in.
    for (int k = 0; k < 2; ++k) {
        const QRectF win(30 + k * 90, 100, 70, 260);
        fillVertical(p, win, {{0.0, QColor(150, 200, 240)}, {1.0, QColor(230, 244, 250)}});
        p.setPen(QPen(QColor(250, 250, 246), 6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(win);
        p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
        p.setPen(Qt::NoPen);
    }
    // A soft light over wall and floor stands for the daylight. It comes before the desks, so they
    // are not brightened by it.
    glow(p, QPointF(150, 500), 360, QColor(255, 250, 220, 80));
    // A clock and rows of desks.
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QPointF(900, 110), 34, 34);
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawLine(QPointF(900, 110), QPointF(900, 88));
    p.drawLine(QPointF(900, 110), QPointF(916, 116));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 5; ++c) {
            // The second row is the nearer one: 1.3 times as large, 90 units lower and painted
            // later, so it overlaps the first. Its shift of -30 keeps the last desk on the canvas:
            // 850 + 169 = 1019.
            const double scale = row ? 1.3 : 1.0;
            const double x = 80 + c * 200 + (row ? -30 : 0);
            const double y = row ? 690 : 600;
            p.setBrush(QColor(200, 160, 110));
            p.drawRect(QRectF(x, y - 40 * scale, 130 * scale, 12 * scale));
            p.setBrush(QColor(70, 80, 90));
            // The legs start where the desk top ends: 40 - 12 = 28 units above y, scaled alike.
            p.drawRect(QRectF(x + 6, y - 28 * scale, 6, 50 * scale));
            p.drawRect(QRectF(x + 120 * scale, y - 28 * scale, 6, 50 * scale));
        }
    }
    p.end();
    addGrain(canvas, 44, 3);
}

// Layers the café from the brick wall forwards. The counter comes after the lamps, so their glow
// does not tint it.
void cafe(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(405);
    // Brick wall.
    p.fillRect(QRectF(0, 0, W, 560), QColor(150, 84, 60));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 28; ++row) {
        // Odd rows are shifted by half a brick. Starting at -1 fills the gap this opens at the
        // left: that brick begins at -30, and the next at 30.
        for (int k = -1; k < 18; ++k) {
            const double x = k * 60 + (row % 2) * 30;
            p.setBrush(mix(QColor(170, 90, 62), QColor(120, 64, 48), rng.uniform()));
            // The brick leaves 2 units free on each side of its 60 by 20 cell, and the wall colour
            // below shows there as mortar 4 units wide.
            p.drawRect(QRectF(x + 2, row * 20 + 2, 56, 16));
        }
    }
    // A chalk menu board.
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(380, 70, 264, 200));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(392, 82, 240, 176));
    p.setPen(QPen(QColor(240, 236, 220, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 5; ++line) {
        const double y = 120 + line * 28;
        // The random lengths end between 500 and 550, so the text strokes stay clear of the price
        // strokes that start at 580.
        p.drawLine(QPointF(410, y), QPointF(410 + rng.uniform(90, 140), y));
        p.drawLine(QPointF(580, y), QPointF(610, y));
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(512, 100), 14, 8); // a cup drawn in chalk
    p.setPen(Qt::NoPen);
    // Shelves with cups and jars.
    for (int side = 0; side < 2; ++side) {
        for (int s = 0; s < 2; ++s) {
            const double x = side ? 700 : 60;
            const double y = 160 + s * 110;
            p.setBrush(QColor(110, 70, 40));
            p.drawRect(QRectF(x, y, 260, 10));
            for (int c = 0; c < 6; ++c) {
                // The remainder gives 0, 0.5 and 1, so three tints repeat along the shelf. The
                // division by 2.0 has to stay in floating point, or the middle tint would be lost.
                p.setBrush(mix(QColor(240, 236, 226), QColor(90, 150, 160), (c % 3) / 2.0));
                p.drawRoundedRect(QRectF(x + 10 + c * 42, y - 40, 30, 40), 5, 5);
            }
        }
    }
    // Pendant lamps.
    for (double x : {200.0, 512.0, 824.0}) {
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.drawLine(QPointF(x, 0), QPointF(x, 300));
        p.setPen(Qt::NoPen);
        // The glow goes on before the shade, which therefore stays dark against it, and the bulb
        // is added last below the rim.
        glow(p, QPointF(x, 320), 260, QColor(255, 200, 120, 140));
        p.setBrush(QColor(30, 40, 40));
        QPainterPath shade;
        shade.moveTo(x - 12, 296);
        shade.lineTo(x + 12, 296);
        shade.lineTo(x + 40, 330);
        shade.lineTo(x - 40, 330);
        shade.closeSubpath();
        p.drawPath(shade);
        p.setBrush(QColor(255, 230, 170));
        p.drawEllipse(QPointF(x, 332), 14, 6);
    }
    // Counter with an espresso machine.
    fillVertical(p, QRectF(0, 520, W, 40), {{0.0, QColor(80, 50, 30)}, {1.0, QColor(60, 36, 22)}});
    fillVertical(p, QRectF(0, 560, W, H - 560),
                 {{0.0, QColor(110, 70, 44)}, {1.0, QColor(70, 44, 28)}});
    p.setPen(QPen(QColor(60, 36, 22), 2));
    for (int x = 0; x < W; x += 64) {
        p.drawLine(QPointF(x, 560), QPointF(x, H));
    }
    p.setPen(Qt::NoPen);
    // The gradient is fixed to the canvas and spans exactly the machine's width, 700 to 860. If
    // the machine moves, these ends must move with it.
    QLinearGradient steel(700, 0, 860, 0);
    steel.setColorAt(0.0, QColor(120, 124, 130));
    steel.setColorAt(0.5, QColor(230, 232, 236));
    steel.setColorAt(1.0, QColor(110, 114, 120));
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(700, 410, 160, 112), 8, 8);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(730, 470, 20, 30));
    p.drawRect(QRectF(800, 470, 20, 30));
    p.setBrush(QColor(250, 250, 246));
    // Both cups have their base at 520, the edge of the counter: 490 + 30 and 496 + 24.
    p.drawRoundedRect(QRectF(120, 490, 40, 30), 6, 6);
    p.drawRoundedRect(QRectF(180, 496, 34, 24), 6, 6);
    vignette(p, 0.4);
    p.end();
    addGrain(canvas, 45, 4);
}

// Paints the bright hall first, then the aisle and chairs, and last the flower arch and the
// chandelier.
void weddingHall(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(406);
    fillVertical(
        p, QRectF(0, 0, W, H),
        {{0.0, QColor(250, 240, 236)}, {0.6, QColor(246, 226, 220)}, {1.0, QColor(230, 210, 200)}});
    // Tall arched windows of light along the back wall.
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 5; ++k) {
        const double x = 90 + k * 190;
        QPainterPath arch;
        arch.moveTo(x, 420);
        arch.lineTo(x, 160);
        // The arc starts at 180 degrees, the left end of its box at (x, 160), exactly where the
        // line before it stops. The negative sweep carries it clockwise over the top to (x + 90,
        // 160); a positive one would bulge downwards.
        arch.arcTo(QRectF(x, 100, 90, 120), 180, -180);
        arch.lineTo(x + 90, 420);
        arch.closeSubpath();
        QLinearGradient g(0, 100, 0, 420);
        g.setColorAt(0.0, QColor(255, 255, 255));
        g.setColorAt(1.0, QColor(250, 236, 220));
        p.setBrush(g);
        p.drawPath(arch);
    }
    // Aisle with a runner and rows of white chairs in perspective.
    const QPointF vanish(512, 380);
    fillVertical(p, QRectF(0, 420, W, H - 420),
                 {{0.0, QColor(226, 210, 200)}, {1.0, QColor(200, 184, 176)}});
    QPainterPath runner;
    runner.moveTo(vanish + QPointF(-40, 40));
    runner.lineTo(vanish + QPointF(40, 40));
    runner.lineTo(700, H);
    runner.lineTo(324, H);
    runner.closeSubpath();
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(runner);
    // Rows run from far to near, so that closer chairs cover those behind. Each row back
    // multiplies t by 0.78: r = 8 gives t of about 0.137, y of about 481 and a scale of about
    // 0.46, while r = 0 gives y = 740 and a scale of 1.5.
    for (int r = 8; r >= 0; --r) {
        const double t = std::pow(0.78, r);
        const double y = 440 + t * 300;
        const double s = 0.3 + t * 1.2;
        for (int side = -1; side <= 1; side += 2) {
            for (int c = 0; c < 4; ++c) {
                // Chairs are counted outwards from the aisle. In the nearest row the first one is
                // centred 260 units from the middle, which leaves the runner free; the outer ones
                // may run off the canvas.
                const double x = vanish.x() + side * (60 + t * 200 + c * 70 * s);
                p.setBrush(QColor(255, 255, 255));
                p.drawRoundedRect(QRectF(x - 22 * s, y - 60 * s, 44 * s, 60 * s), 6 * s, 6 * s);
                p.setBrush(QColor(200, 190, 186));
                p.drawRect(QRectF(x - 22 * s, y, 44 * s, 6 * s));
                // Only the chair next to the aisle gets a flower. Subtracting side moves it
                // towards the runner on both sides.
                if (c == 0) {
                    p.setBrush(QColor(240, 160, 170));
                    p.drawEllipse(QPointF(x - side * 20 * s, y - 40 * s), 8 * s, 8 * s);
                }
            }
        }
    }
    // Flower arch at the far end and a chandelier.
    for (int i = 0; i < 90; ++i) {
        // Dividing by 89 makes the last of the 90 steps land on the far foot. The half ellipse
        // stands at x = 392 and 632 on y = 420, with its crown at 220. Every third flower is pink.
        const double a = 3.14159 * i / 89.0;
        const QPointF at(512 - std::cos(a) * 120, 420 - std::sin(a) * 200);
        p.setBrush(i % 3 ? QColor(250, 250, 246) : QColor(240, 170, 180));
        p.drawEllipse(at + QPointF(rng.uniform(-8, 8), rng.uniform(-8, 8)), 12, 12);
        p.setBrush(QColor(120, 160, 110));
        p.drawEllipse(at + QPointF(rng.uniform(-14, 14), rng.uniform(-14, 14)), 7, 4);
    }
    p.setPen(QPen(QColor(200, 170, 100), 2));
    p.drawLine(QPointF(512, 0), QPointF(512, 60));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 9; ++k) {
        // The lights are about an eighth of a turn apart on an ellipse of 70 by 14, so the ring
        // looks as if seen almost from the side.
        const QPointF at(512 + std::cos(k * 0.785) * 70, 70 + std::sin(k * 0.785) * 14);
        glow(p, at, 30, QColor(255, 230, 170, 220));
        p.setBrush(QColor(255, 250, 230));
        p.drawEllipse(at, 4, 6);
    }
    glow(p, QPointF(512, 70), 200, QColor(255, 230, 190, 80));
    p.end();
    addGrain(canvas, 46, 3);
}

// The paper is shaded as one surface, and only then do the dark strips, the roll and the props go
// over it. The random numbers here just tint the plant's leaves.
void paperSweep(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(407);
    // A seamless paper roll curving from wall to floor, lit from the upper left.
    const QColor paperColour(236, 150, 120);
    // The lightest band sits at 0.75 of the height, y = 576, where the paper turns from wall to
    // floor. There is no hard edge, because a single gradient covers both.
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, scaled(paperColour, 0.7)},
                  {0.55, paperColour},
                  {0.75, paperColour.lighter(108)},
                  {1.0, scaled(paperColour, 0.9)}});
    // Brightens around (300, 260) and darkens with distance. Beyond a radius of 700 the last
    // colour simply continues, so the lower right corner, about 884 away, gets the full shade.
    QRadialGradient light(QPointF(300, 260), 700);
    light.setColorAt(0.0, QColor(255, 255, 255, 90));
    light.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(QRectF(0, 0, W, H), light);
    // Edges of the roll and the studio beyond.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    // The strips leave the paper visible from 70 to 954, the same 884 units as the roll above it.
    p.drawRect(QRectF(0, 0, 70, H));
    p.drawRect(QRectF(954, 0, 70, H));
    p.setBrush(QColor(20, 20, 22));
    p.drawRoundedRect(QRectF(50, 14, 924, 30), 14, 14);
    QLinearGradient rollShade(0, 14, 0, 44);
    rollShade.setColorAt(0.0, scaled(paperColour, 0.9));
    rollShade.setColorAt(1.0, scaled(paperColour, 0.6));
    p.setBrush(rollShade);
    p.drawRoundedRect(QRectF(70, 18, 884, 24), 12, 12);
    // Floor shadow and a pair of props: a wooden cube and a plant.
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow has to follow the paper and its lighting but come before the props, so that it
    // darkens the floor and not the objects.
    p.drawEllipse(QPointF(512, 700), 300, 34);
    p.setBrush(QColor(210, 180, 130));
    p.drawRect(QRectF(760, 600, 110, 110));
    p.setBrush(QColor(180, 150, 104));
    // A darker, slightly shorter strip against the right side reads as the cube's second face.
    p.drawRect(QRectF(870, 610, 22, 100));
    p.setBrush(QColor(240, 236, 226));
    p.drawRoundedRect(QRectF(160, 620, 70, 90), 8, 8);
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(195, 620);
        // The leaves turn about the middle of the pot's rim, from -70 degrees to -70 + 11 * 12 =
        // 62. Saving and restoring for each leaf keeps the turns from adding up.
        p.rotate(-70 + i * 12);
        p.setBrush(mix(QColor(40, 110, 60), QColor(110, 170, 90), rng.uniform()));
        p.drawEllipse(QPointF(0, -70), 12, 60);
        p.restore();
    }
    p.end();
    addGrain(canvas, 47, 3);
}

// An entry's position is its scene index, and the indoor foregrounds refer to it by number. A new
// scene is best added at the end, so that existing pairings stay valid.
constexpr std::array kScenes = {
    SceneEntry{"影棚柔光", studio},     SceneEntry{"温馨客厅", livingRoom},
    SceneEntry{"书香满架", library},    SceneEntry{"明亮教室", classroom},
    SceneEntry{"街角咖啡馆", cafe},     SceneEntry{"婚礼殿堂", weddingHall},
    SceneEntry{"纸幕影棚", paperSweep},
};

} // namespace

std::span<const SceneEntry> indoorScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
