#include "app/composition/placement_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/booth_state.h"
#include "app/captions.h"
#include "app/composition/booth_composition.h"
#include "core/number_text.h"
#include "widgets/animation_box_widget.h"
#include "widgets/right_button_release.h"

namespace {

constexpr int kToleranceReset = 85;
constexpr int kZoomReset = 5;
constexpr int kMoveReset = 10;

} // namespace

PlacementController::PlacementController(const PlacementControls& controls, BoothState& state,
                                         BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), state_(state), composition_(composition) {
    connectBar(controls_.bars.toleranceBar, controls_.bars.toleranceBox, kToleranceReset, true);
    connectBar(controls_.bars.zoomBar, controls_.bars.zoomBox, kZoomReset, false);
    connectBar(controls_.bars.moveBar, controls_.bars.moveBox, kMoveReset, false);
    connectButtons();
}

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
        const QSignalBlocker quiet(bar);
        bar->setValue(resetValue);
        box->setText(QString::number(resetValue));
        if (recompose)
            composition_.rebuildComposite();
    });
}

void PlacementController::connectButtons() {
    const PlacementControls& c = controls_;
    connect(c.left, &QPushButton::clicked, this, [this] { move(-moveStep(), 0); });
    connect(c.right, &QPushButton::clicked, this, [this] { move(moveStep(), 0); });
    connect(c.up, &QPushButton::clicked, this, [this] { move(0, -moveStep()); });
    connect(c.down, &QPushButton::clicked, this, [this] { move(0, moveStep()); });
    connect(c.enlarge, &QPushButton::clicked, this, [this] { zoom(Zoom::Enlarge); });
    connect(c.reduce, &QPushButton::clicked, this, [this] { zoom(Zoom::Reduce); });
    connect(c.layerButton, &QPushButton::clicked, this, &PlacementController::toggleLayer);
}

void PlacementController::move(int dx, int dy) {
    moveSubject(state_.subject, dx, dy);
    composition_.rebuildComposite();
}

void PlacementController::zoom(Zoom direction) {
    const int step = numberFromText(controls_.bars.zoomBox->text());
    if (zoomSubject(state_.subject, step, direction))
        composition_.rebuildComposite();
}

// The caption is the state: "下层" puts the foreground over the subject, "上层" hides it.
void PlacementController::toggleLayer() {
    QPushButton* button = controls_.layerButton;
    if (button->text() == captions::kSubjectAbove) {
        button->setText(captions::kSubjectBelow);
        composition_.applyOverlayLayer();
        if (controls_.normalView->isChecked())
            controls_.overlay->show();
    } else {
        button->setText(captions::kSubjectAbove);
        controls_.overlay->hide();
    }
}

int PlacementController::moveStep() const {
    return numberFromText(controls_.bars.moveBox->text());
}
