#include "retouch/mask_brush.h"

#include <algorithm>
#include <cmath>

#include "imaging/canvas.h"

namespace {

// Farther than this from the canvas a coordinate is clipped before it reaches the painter, whose
// fixed-point arithmetic holds coordinates well beyond it.
constexpr qint64 kExactRange = 1 << 14;

bool withinExactRange(qint64 v, int size) {
    return v >= -kExactRange && v <= size + kExactRange;
}

// Liang-Barsky: shrinks [t0, t1] to where p + t * d lies inside [low, high].
bool clipAxis(double p, double d, double low, double high, double& t0, double& t1) {
    if (d == 0)
        return p >= low && p <= high;
    double a = (low - p) / d, b = (high - p) / d;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

QRect touchedBy(const Canvas& canvas, const QLine& line) {
    const int reach = canvas.penWidth() / 2 + 2;
    const QRect box = QRect(line.p1(), line.p2()).normalized();
    return box.adjusted(-reach, -reach, reach, reach)
        .intersected(QRect(0, 0, canvas.width(), canvas.height()));
}

QRect drawClipped(Canvas& canvas, qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
    const QRect bounds(0, 0, canvas.width(), canvas.height());
    const std::optional<QLine> line = segmentNear(bounds, canvas.penWidth(), x1, y1, x2, y2);
    if (!line)
        return {};
    canvas.drawLine(line->x1(), line->y1(), line->x2(), line->y2());
    return touchedBy(canvas, *line);
}

} // namespace

std::optional<QLine> segmentNear(QRect canvas, int penWidth, qint64 x1, qint64 y1, qint64 x2,
                                 qint64 y2) {
    if (withinExactRange(x1, canvas.width()) && withinExactRange(x2, canvas.width()) &&
        withinExactRange(y1, canvas.height()) && withinExactRange(y2, canvas.height()))
        return QLine(int(x1), int(y1), int(x2), int(y2));
    // Far ends are moved along the line onto a border well outside the pen's reach, so the part
    // over the canvas is drawn as before.
    const double margin = penWidth / 2.0 + 64;
    const double px = x1, py = y1, dx = double(x2 - x1), dy = double(y2 - y1);
    double t0 = 0, t1 = 1;
    if (!clipAxis(px, dx, -margin, canvas.width() + margin, t0, t1) ||
        !clipAxis(py, dy, -margin, canvas.height() + margin, t0, t1))
        return std::nullopt;
    return QLine(int(std::lround(px + t0 * dx)), int(std::lround(py + t0 * dy)),
                 int(std::lround(px + t1 * dx)), int(std::lround(py + t1 * dy)));
}

MaskArea paintSegment(BrushSurfaces& surfaces, QPoint from, QPoint to, bool overMaskView) {
    MaskArea area;
    area.mask = drawClipped(surfaces.mask, from.x(), from.y(), to.x(), to.y());
    if (overMaskView)
        drawClipped(surfaces.maskView, from.x(), from.y(), to.x(), to.y());
    area.outputMask = drawClipped(surfaces.outputMask, 2 * qint64(from.x()), 2 * qint64(from.y()),
                                  2 * qint64(to.x()), 2 * qint64(to.y()));
    drawClipped(surfaces.preview, from.x(), from.y(), to.x(), to.y());
    return area;
}
