/*
 * Turns clicks on the placement buttons into a changed subject in the shared BoothState, then has
 * BoothComposition rebuild the picture from it. Step sizes come from BoothModes at the moment of
 * the click, so a changed step counts from the next click on. The layer button leaves the
 * placement alone and switches a flag in BoothModes together with the overlay.
 */
#include "app/composition/placement_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "widgets/animation_box_widget.h"
#include "widgets/right_button_release.h"

namespace {

// These start values must lie inside their bars' ranges: a bar clamps a value outside its range,
// while its box would still show the unclamped number.
constexpr int kToleranceReset = 85;
constexpr int kZoomReset = 5;
constexpr int kMoveReset = 10;

} // namespace

PlacementController::PlacementController(const PlacementControls& controls, BoothModes& modes,
                                         BoothState& state, BoothComposition& composition,
                                         QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), state_(state),
      composition_(composition) {
    connectBar(controls_.bars.toleranceBar, controls_.bars.toleranceBox, kToleranceReset, true);
    connectBar(controls_.bars.zoomBar, controls_.bars.zoomBox, kZoomReset, false);
    connectBar(controls_.bars.moveBar, controls_.bars.moveBox, kMoveReset, false);
    connectButtons();
}

// Covers positions the bars already hold, since valueChanged fires only on a change.
void PlacementController::showAdjustmentValues() {
    controls_.bars.toleranceBox->setText(QString::number(controls_.bars.toleranceBar->value()));
    controls_.bars.zoomBox->setText(QString::number(controls_.bars.zoomBar->value()));
    controls_.bars.moveBox->setText(QString::number(controls_.bars.moveBar->value()));
}

void PlacementController::connectBar(QScrollBar* bar, QLineEdit* box, int resetValue,
                                     bool recompose) {
    connect(bar, &QScrollBar::valueChanged, this, [this, box, recompose](int value) {
        box->setText(QString::number(value));
        if (recompose)
            composition_.rebuildComposite();
    });
    new RightButtonRelease(bar, [this, bar, box, resetValue, recompose] {
        // With the signal blocked, the handler above does not run too and rebuild a second time.
        // The work is done by hand because a bar already at its start value emits nothing: with
        // the bar at 85 and 60 typed in the box, the box still returns to 85.
        const QSignalBlocker quiet(bar);
        bar->setValue(resetValue);
        box->setText(QString::number(resetValue));
        if (recompose)
            composition_.rebuildComposite();
    });
}

void PlacementController::connectButtons() {
    const PlacementControls& c = controls_;
    connect(c.left, &QPushButton::clicked, this, [this] { move(-modes_.moveStep(), 0); });
    connect(c.right, &QPushButton::clicked, this, [this] { move(modes_.moveStep(), 0); });
    connect(c.up, &QPushButton::clicked, this, [this] { move(0, -modes_.moveStep()); });
    connect(c.down, &QPushButton::clicked, this, [this] { move(0, modes_.moveStep()); });
    connect(c.enlarge, &QPushButton::clicked, this, [this] { zoom(Zoom::Enlarge); });
    connect(c.reduce, &QPushButton::clicked, this, [this] { zoom(Zoom::Reduce); });
    connect(c.layerButton, &QPushButton::clicked, this, &PlacementController::toggleLayer);
}

void PlacementController::move(int dx, int dy) {
    moveSubject(state_.subject, dx, dy);
    composition_.rebuildComposite();
}

// With the automatic framing on, the zoom keeps the visible person where they are and never
// pushes them out of view; otherwise the photo grows and shrinks about its own centre.
void PlacementController::zoom(Zoom direction) {
    SubjectState& subject = state_.subject;
    if (!state_.autoFraming) {
        if (zoomSubject(subject, modes_.zoomStep(), direction))
            composition_.rebuildComposite();
        return;
    }
    const QRectF person =
        state_.figure.value_or(QRectF(0, 0, subject.subjectWidth, subject.subjectHeight));
    const QRectF frame(QPointF(0, 0), QSizeF(kWorkingFrame));
    const QRectF placed = placedPart(subject, person);
    const QRectF seen = placed.intersected(frame);
    // The zoom centres on the visible part: in a frame 500 wide, a person placed from x = -100 to
    // 300 is seen from 0 to 300, so the centre is 150, not 100. A person wholly outside has no
    // visible part, hence the fallback.
    const QPointF centre = seen.isEmpty() ? placed.center() : seen.center();
    if (!zoomSubjectStepAbout(subject, modes_.zoomStep(), direction, centre))
        return;
    // Comes after the zoom, which can push the person out, and before the rebuild, which must draw
    // the corrected place.
    keepPartInView(subject, person);
    composition_.rebuildComposite();
}

// "下层" puts the foreground over the subject, "上层" hides it.
void PlacementController::toggleLayer() {
    if (!modes_.subjectBelowOverlay()) {
        modes_.setSubjectBelowOverlay(true);
        composition_.applyOverlayLayer();
        // In the other views only the flag changes; hiding below needs no such check.
        if (modes_.view() == WorkingView::Normal)
            controls_.overlay->show();
    } else {
        modes_.setSubjectBelowOverlay(false);
        controls_.overlay->hide();
    }
}
