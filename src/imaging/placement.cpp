/*
 * Turns moves and zooms into whole-pixel offsets and size corrections held in a SubjectState.
 * Zooms about a point work on the drawn rectangle in floating point and convert it back through
 * placementDrawnAt, which rounds once at the end. The button zoom about the centre changes the
 * stored numbers directly. Bringing a part back into view maps it onto the working view first,
 * then moves the whole subject.
 */
#include "imaging/placement.h"

#include <algorithm>
#include <cmath>

namespace {

int nearest(double v) {
    return static_cast<int>(std::round(v)); // halves away from zero
}

} // namespace

void moveSubject(SubjectState& subject, int dx, int dy) {
    subject.offsetX += dx;
    subject.offsetY += dy;
}

bool zoomSubject(SubjectState& subject, int step, Zoom direction) {
    if (step <= 0)
        return false;
    const double dw = subject.subjectWidth / (step * 20.0);
    const double dh = subject.subjectHeight / (step * 20.0);
    const int sign = direction == Zoom::Enlarge ? 1 : -1;
    SubjectState::Placement next = subject.placement();
    next.widthDelta += sign * nearest(dw);
    next.heightDelta += sign * nearest(dh);
    // Rounded apart from the size: with a width of 500 and step 5 the width grows by 5 and the
    // left edge moves by 3, not 2.5.
    next.offsetX -= sign * nearest(dw / 2);
    next.offsetY -= sign * nearest(dh / 2);
    const SubjectState::Placement before = subject.placement();
    // Applied before it is checked, because workingRect reads the subject's own state; a reduction
    // that leaves nothing is rolled back.
    subject.setPlacement(next);
    const QRect drawn = subject.workingRect();
    if (direction == Zoom::Reduce && (drawn.width() <= 0 || drawn.height() <= 0)) {
        subject.setPlacement(before);
        return false;
    }
    return true;
}

namespace {

void setDrawnRect(SubjectState& subject, const QRectF& r) {
    subject.setPlacement(placementDrawnAt(QSize(subject.subjectWidth, subject.subjectHeight), r));
}

// Each edge's distance from the fixed point is scaled: with the point at 100, a left edge at 60
// and a factor of 1.5, the new edge is at 40.
QRectF scaledAbout(const QRectF& r, double fx, double fy, QPointF fixed) {
    return {fixed.x() - (fixed.x() - r.left()) * fx, fixed.y() - (fixed.y() - r.top()) * fy,
            r.width() * fx, r.height() * fy};
}

} // namespace

// Size corrections count from a tenth of the natural size: a photo 1000 wide drawn 130 wide gets
// 30.
SubjectState::Placement placementDrawnAt(QSize naturalSize, const QRectF& drawn) {
    return {nearest(drawn.left() - SubjectState::kStartCorner),
            nearest(drawn.top() - SubjectState::kStartCorner),
            nearest(drawn.width() - naturalSize.width() / 10.0),
            nearest(drawn.height() - naturalSize.height() / 10.0)};
}

bool zoomSubjectAbout(SubjectState& subject, double factor, QPointF fixed) {
    const QRectF next = scaledAbout(drawnRect(subject), factor, factor, fixed);
    if (factor <= 0 || next.width() < 2 || next.height() < 2)
        return false;
    setDrawnRect(subject, next);
    return true;
}

bool zoomSubjectStepAbout(SubjectState& subject, int step, Zoom direction, QPointF fixed) {
    if (step <= 0)
        return false;
    const int sign = direction == Zoom::Enlarge ? 1 : -1;
    const QRectF r = drawnRect(subject);
    // The change is rounded before it becomes a factor, so it matches zoomSubject's.
    const double w = r.width() + sign * nearest(subject.subjectWidth / (step * 20.0));
    const double h = r.height() + sign * nearest(subject.subjectHeight / (step * 20.0));
    // The tests on r also keep the divisions below from dividing by zero.
    if (w < 2 || h < 2 || r.width() <= 0 || r.height() <= 0)
        return false;
    setDrawnRect(subject, scaledAbout(r, w / r.width(), h / r.height(), fixed));
    return true;
}

QRectF placedPart(const SubjectState& subject, const QRectF& inPhoto) {
    const QRectF r = drawnRect(subject);
    if (subject.subjectWidth <= 0 || subject.subjectHeight <= 0)
        return {};
    // Each axis has its own scale, as width and height are corrected separately.
    const double sx = r.width() / subject.subjectWidth;
    const double sy = r.height() / subject.subjectHeight;
    return {r.left() + inPhoto.left() * sx, r.top() + inPhoto.top() * sy, inPhoto.width() * sx,
            inPhoto.height() * sy};
}

void keepPartInView(SubjectState& subject, const QRectF& part, double least) {
    const QRectF placed = placedPart(subject, part);
    if (placed.isEmpty())
        return;
    // How far the part must move on one axis so at least `need` of it lies within 0..size.
    const auto shift = [least](double from, double to, double size) {
        // A part smaller than `least` need only be wholly inside. Otherwise, with 24 needed, a
        // part from -90 to 10 moves by 14.
        const double need = std::min(least, to - from);
        if (to < need)
            return need - to;
        if (from > size - need)
            return size - need - from;
        return 0.0;
    };
    moveSubject(subject, nearest(shift(placed.left(), placed.right(), kWorkingFrame.width())),
                nearest(shift(placed.top(), placed.bottom(), kWorkingFrame.height())));
}
