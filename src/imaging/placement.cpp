#include "imaging/placement.h"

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
    next.offsetX -= sign * nearest(dw / 2);
    next.offsetY -= sign * nearest(dh / 2);
    const SubjectState::Placement before = subject.placement();
    subject.setPlacement(next);
    const QRect drawn = subject.workingRect();
    if (direction == Zoom::Reduce && (drawn.width() <= 0 || drawn.height() <= 0)) {
        subject.setPlacement(before);
        return false;
    }
    return true;
}
