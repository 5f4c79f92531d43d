/*
 * Turns the placement controls into changes of the subject and recompositions. The widgets
 * themselves hold the state: settings() reads the pickers, the tolerance box and the button
 * captions anew for each composition, so a handler must write its widget before it composes. The
 * move and zoom buttons change the subject in the booth state, with step sizes taken from their
 * boxes, and then rebuild the composite.
 */
#include "app/composition/composition_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/booth_state.h"
#include "app/captions.h"
#include "widgets/colour_picker.h"
#include "app/main_window.h"
#include "core/number_text.h"
#include "widgets/right_button_release.h"
#include "ui_main_window.h"

namespace {

constexpr int kToleranceReset = 85;
constexpr int kZoomReset = 5;
constexpr int kMoveReset = 10;

CompositionLayers layersOf(Ui::MainWindow& ui) {
    return {ui.画板1_背景->canvas(),  ui.画板2_前景->canvas(),  ui.画板3_蒙版->canvas(),
            ui.画板3_蒙版1->canvas(), ui.画板4_预览->canvas(),  ui.画板5_合成->canvas(),
            ui.画板11_合成->canvas(), ui.画板8_前景->canvas(), ui.画板9_蒙版->canvas(),
            ui.动画框2->box()};
}

} // namespace

// The composer takes its layers from the window's widgets here, so the window's ui must already be
// set up when this runs.
CompositionController::CompositionController(MainWindow& window, BoothState& state)
    : QObject(&window), window_(window), state_(state), composer_(layersOf(window.ui())) {
    Ui::MainWindow& ui = window.ui();
    connectBar(ui.容差滚动条, ui.编辑框_容差调节, kToleranceReset, true);
    connectBar(ui.缩放滚动条, ui.编辑框_缩放调节, kZoomReset, false);
    connectBar(ui.移动滚动条, ui.编辑框_移动调节, kMoveReset, false);
    connectButtons();
}

void CompositionController::rebuildComposite() {
    composer_.rebuildComposite(state_.subject, settings());
}

void CompositionController::composeWithCurrentMask() {
    composer_.composeWithCurrentMask(state_.subject, settings());
}

void CompositionController::rebuildOutputMask() {
    composer_.rebuildOutputMask(state_.subject, settings());
}

void CompositionController::applyOverlayLayer() {
    composer_.applyOverlayLayer(settings());
}

CompositionSettings CompositionController::settings() const {
    const Ui::MainWindow& ui = window_.ui();
    CompositionSettings s;
    s.keyColour = ui.颜色选择器1->colour();
    // Taken from the box, not the bar, so the box must be up to date before any composition.
    s.tolerance = numberFromText(ui.编辑框_容差调节->text());
    s.plainColour = ui.颜色选择器_单色->colour();
    s.subjectBelowOverlay = ui.按钮_下层->text() == captions::kSubjectBelow;
    s.retouchMode = ui.按钮_手动修补->text() != captions::kRetouchOff;
    s.overlayPicture = state_.overlayPicture;
    return s;
}

// A bar writes its position into its box; a right-button release puts both back to the start
// value. The tolerance bar recomposes after either.
void CompositionController::connectBar(QScrollBar* bar, QLineEdit* box, int resetValue,
                                       bool recompose) {
    // The box is written first because rebuildComposite() reads the tolerance from it.
    connect(bar, &QScrollBar::valueChanged, this, [this, box, recompose](int value) {
        box->setText(QString::number(value));
        if (recompose)
            rebuildComposite();
    });
    new RightButtonRelease(bar, [this, bar, box, resetValue, recompose] {
        // Without the blocker, setValue would fire the handler above and the tolerance bar would
        // recompose twice. As that handler stays silent, the box is written by hand, which also
        // corrects it when the bar already stands at the start value.
        const QSignalBlocker quiet(bar);
        bar->setValue(resetValue);
        box->setText(QString::number(resetValue));
        if (recompose)
            rebuildComposite();
    });
}

void CompositionController::connectButtons() {
    Ui::MainWindow& ui = window_.ui();
    connect(ui.按钮_左移, &QPushButton::clicked, this, [this] { move(-moveStep(), 0); });
    connect(ui.按钮_右移, &QPushButton::clicked, this, [this] { move(moveStep(), 0); });
    connect(ui.按钮_上移, &QPushButton::clicked, this, [this] { move(0, -moveStep()); });
    connect(ui.按钮_下移, &QPushButton::clicked, this, [this] { move(0, moveStep()); });
    connect(ui.按钮_放大, &QPushButton::clicked, this, [this] { zoom(Zoom::Enlarge); });
    connect(ui.按钮_缩小, &QPushButton::clicked, this, [this] { zoom(Zoom::Reduce); });
    connect(ui.按钮_下层, &QPushButton::clicked, this, &CompositionController::toggleLayer);
}

void CompositionController::move(int dx, int dy) {
    moveSubject(state_.subject, dx, dy);
    rebuildComposite();
}

void CompositionController::zoom(Zoom direction) {
    const int step = numberFromText(window_.ui().编辑框_缩放调节->text());
    // Recomposes only when zoomSubject returns true; a move, by contrast, always recomposes.
    if (zoomSubject(state_.subject, step, direction))
        rebuildComposite();
}

// The caption is the state: "下层" puts the foreground over the subject, "上层" hides it.
void CompositionController::toggleLayer() {
    Ui::MainWindow& ui = window_.ui();
    // Any caption other than kSubjectAbove takes the else branch, which only hides the box and
    // composes nothing.
    if (ui.按钮_下层->text() == captions::kSubjectAbove) {
        // The caption must change before applyOverlayLayer(), whose settings() derives
        // subjectBelowOverlay from it.
        ui.按钮_下层->setText(captions::kSubjectBelow);
        applyOverlayLayer();
        // Outside the normal mode the layer is brought up to date but the box is not shown here.
        if (ui.单选框_正常模式->isChecked())
            ui.动画框2->show();
    } else {
        ui.按钮_下层->setText(captions::kSubjectAbove);
        ui.动画框2->hide();
    }
}

int CompositionController::moveStep() const {
    return numberFromText(window_.ui().编辑框_移动调节->text());
}
