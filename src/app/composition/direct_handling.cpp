/*
 * Filters the mouse, wheel and key events of the view and the foreground over it, and turns them
 * into placement changes followed by a recomposition. A press stores the start point and the
 * placement, each move works from that stored pair, and a release or double click ends the drag.
 * Events that lead to no action go on to the base filter, as do all of them while there is no
 * subject picture or retouching is on.
 */
#include "app/composition/direct_handling.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "imaging/placement.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"

DirectHandling::DirectHandling(const DirectHandlingControls& controls, const BoothModes& modes,
                               BoothState& state, BoothComposition& composition,
                               std::function<void()> reframe, QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), state_(state), composition_(composition),
      reframe_(std::move(reframe)) {
    // A click on the view gives it the keys.
    controls_.view->setFocusPolicy(Qt::ClickFocus);
    // Both widgets need the filter: where the foreground covers the view, the mouse events go to
    // the foreground.
    controls_.view->installEventFilter(this);
    controls_.overlay->installEventFilter(this);
}

bool DirectHandling::handles() const {
    return state_.subject.subjectPicture && !modes_.retouching();
}

QPointF DirectHandling::onView(QPointF global) const {
    return controls_.view->mapFromGlobal(global);
}

namespace {

bool isHandlingEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

} // namespace

// Events reach the filter from the view and from the foreground lying over it; both are taken in
// the view's pixels, which are the working view's. Other events (the window closing among them,
// when the modes may be gone) pass untouched.
bool DirectHandling::eventFilter(QObject* watched, QEvent* event) {
    if (!isHandlingEvent(event->type()) || !handles())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && press(e->globalPosition()))
            return true;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && drag(e->globalPosition()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        // Only ends the drag; the release itself still travels on to the widget.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            dragStart_.reset();
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // With no start point left, moving on with the button still held cannot drag the
            // subject away from its new framing.
            dragStart_.reset();
            reframe_();
            return true;
        }
        break;
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        if (wheel(e->globalPosition(), e->angleDelta().y()))
            return true;
        break;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (nudge(e->key(), e->modifiers() & Qt::ShiftModifier))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool DirectHandling::press(QPointF global) {
    // A press on the foreground does not focus the view by itself, so the focus is set here for
    // the arrow keys to work afterwards.
    controls_.view->setFocus(Qt::MouseFocusReason);
    dragStart_ = onView(global);
    dragFrom_ = state_.subject.placement();
    return true;
}

bool DirectHandling::drag(QPointF global) {
    if (!dragStart_)
        return false;
    // Measured from the start of the drag, not from the last event, so rounding does not add up:
    // two moves of 0.4 pixel give 0.8 and shift the subject by 1, where rounding each alone would
    // give 0.
    const QPointF moved = onView(global) - *dragStart_;
    SubjectState::Placement p = dragFrom_;
    p.offsetX += static_cast<int>(std::lround(moved.x()));
    p.offsetY += static_cast<int>(std::lround(moved.y()));
    const SubjectState::Placement now = state_.subject.placement();
    // Still the same whole pixel: the event counts as handled, but the costly recomposition is
    // spared.
    if (p.offsetX == now.offsetX && p.offsetY == now.offsetY)
        return true;
    state_.subject.setPlacement(p);
    composition_.rebuildComposite();
    return true;
}

// Each notch (120 eighths of a degree) zooms one step; a touchpad's finer steps add up.
bool DirectHandling::wheel(QPointF global, int angle) {
    // No vertical turn, as with a purely sideways scroll: the event is passed on.
    if (angle == 0)
        return false;
    // An angle of 120 gives 1.1, -120 gives 1/1.1 or about 0.91, and four touchpad steps of 30
    // multiply to the same 1.1 as one notch.
    const double factor = std::pow(kWheelFactor, angle / 120.0);
    if (zoomSubjectAbout(state_.subject, factor, onView(global)))
        composition_.rebuildComposite();
    return true;
}

bool DirectHandling::nudge(int key, bool bigStep) {
    // At least 1, so that Shift with an arrow key still moves the right way when the move step is
    // 0 or negative.
    const int step = bigStep ? std::max(1, modes_.moveStep()) : 1;
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        // Other keys are not consumed and reach the widget as usual.
        return false;
    }
    moveSubject(state_.subject, dx, dy);
    composition_.rebuildComposite();
    return true;
}
