/*
 * Turns the subject's natural size, offsets and deltas into drawing rectangles for layers of
 * different widths. Each rectangle is computed in doubles from the stored integers and truncated
 * last, so the larger sizes do not inherit the rounding of the smaller one.
 */
#include "imaging/subject_state.h"

namespace {

constexpr int kStartLeft = SubjectState::kStartCorner;
constexpr int kStartTop = SubjectState::kStartCorner;

// QRect takes a width and height as given; a negative one is kept so that callers see "no area".
QRect rectOf(double left, double top, double width, double height) {
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
            static_cast<int>(height)};
}

} // namespace

QRectF drawnRect(const SubjectState& s) {
    return {double(s.offsetX + kStartLeft), double(s.offsetY + kStartTop),
            s.subjectWidth / 10.0 + s.widthDelta, s.subjectHeight / 10.0 + s.heightDelta};
}

QRect SubjectState::workingRect() const {
    const QRectF drawn = drawnRect(*this);
    return rectOf(drawn.left(), drawn.top(), drawn.width(), drawn.height());
}

// Not simply workingRect doubled: a subjectWidth of 1005 with no delta is 100.5 wide, which gives
// 100 in workingRect but 201 here.
QRect SubjectState::outputRect() const {
    return rectOf((offsetX + kStartLeft) * 2.0, (offsetY + kStartTop) * 2.0,
                  (subjectWidth / 10.0 + widthDelta) * 2, (subjectHeight / 10.0 + heightDelta) * 2);
}

// A width of 1024 makes the scale 2 and so gives the same rectangle as outputRect.
QRect SubjectState::rectOnWidth(int width) const {
    const double scale = width / 512.0;
    return rectOf((offsetX + kStartLeft) * scale, (offsetY + kStartTop) * scale,
                  (subjectWidth / 10.0 + widthDelta) * scale,
                  (subjectHeight / 10.0 + heightDelta) * scale);
}

void SubjectState::setPlacement(const Placement& p) {
    offsetX = p.offsetX;
    offsetY = p.offsetY;
    widthDelta = p.widthDelta;
    heightDelta = p.heightDelta;
}
