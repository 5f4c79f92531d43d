#include "app/retouch/undo_controller.h"

#include <new>

#include <QPushButton>

#include "app/booth_modes.h"
#include "app/composition/booth_composition.h"
#include "platform/message_service.h"
#include "retouch/mask_restore.h"
#include "widgets/canvas_widget.h"

namespace {

const QString kOutOfMemory =
    QStringLiteral("内存不足，本次手动修补的撤消和恢复已关闭，当前的修补内容保持不变！");

QRect wholeOf(const Canvas& canvas) {
    return {0, 0, canvas.width(), canvas.height()};
}

} // namespace

UndoController::UndoController(const UndoControls& controls, const BoothModes& modes,
                               BoothComposition& composition, MessageService& messages,
                               QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), composition_(composition),
      messages_(messages) {
    connect(controls_.undo, &QPushButton::clicked, this, &UndoController::undoStep);
    connect(controls_.redo, &QPushButton::clicked, this, &UndoController::redoStep);
}

void UndoController::begin(int depth) {
    failed_ = false;
    const bool kept = history_.begin(depth, controls_.mask->canvas().content(),
                                     controls_.outputMask->canvas().content());
    startFromLiveMasks();
    if (!kept)
        turnOffAfterFailure();
    showButtons();
}

void UndoController::changeDepth(int depth) {
    if (failed_ || depth == history_.depth())
        return;
    const bool wasOn = history_.isOn();
    const bool kept = history_.setDepth(depth, controls_.mask->canvas().content(),
                                        controls_.outputMask->canvas().content());
    if (!wasOn)
        startFromLiveMasks();
    if (!kept)
        turnOffAfterFailure();
    showButtons();
}

void UndoController::end() {
    history_.clear();
    failed_ = false;
    pending_ = {};
    showButtons();
}

void UndoController::recordStroke() {
    if (!history_.isOn())
        return;
    const Canvas& mask = controls_.mask->canvas();
    const Canvas& output = controls_.outputMask->canvas();
    const MaskArea stale = staleArea();
    bool kept = false;
    try {
        kept = history_.record({mask.content(), output.content(), stale.mask, stale.outputMask});
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    if (kept)
        startFromLiveMasks();
    else
        turnOffAfterFailure();
    showButtons();
}

void UndoController::undoStep() {
    step(true);
}

void UndoController::redoStep() {
    step(false);
}

// The history moves first (nothing else changes if that fails), then both masks are written
// together or not at all. Whatever runs out of memory turns undo off: the masks then hold what
// they held before the step, or the step's state, either way both from one moment.
void UndoController::step(bool back) {
    if (back ? !history_.canUndo() : !history_.canRedo())
        return;
    const MaskArea stale = staleArea();
    try {
        if (back) {
            history_.undo();
            restore(history_.redoState(), history_.current(), stale);
        } else {
            history_.redo();
            restore(history_.undoState(), history_.current(), stale);
        }
    } catch (const std::bad_alloc&) {
        memoryRanOut();
    }
}

void UndoController::memoryRanOut() {
    if (history_.isOn())
        turnOffAfterFailure();
    else
        showButtons();
}

// Where the live masks may differ from the current state: what strokes reached since it was
// taken, or everywhere after the composition rebuilt the masks.
MaskArea UndoController::staleArea() const {
    if (composition_.maskRebuilds() != rebuildsSeen_)
        return {wholeOf(controls_.mask->canvas()), wholeOf(controls_.outputMask->canvas())};
    return pending_;
}

void UndoController::restore(const MaskState& from, const MaskState& to, const MaskArea& stale) {
    restoreChangedTiles(from, to, stale, controls_.mask->canvas(), controls_.maskView->canvas(),
                        controls_.outputMask->canvas());
    startFromLiveMasks();
    showButtons();
    // In the mask view the restored mask is what is shown; the preview follows at the next view.
    if (modes_.view() != WorkingView::Mask)
        blendPreview(controls_.preview->canvas(), controls_.background->canvas(),
                     controls_.subject->canvas(), controls_.mask->canvas());
    composition_.refreshAfterMaskChange();
}

// The live masks equal the current state from here on.
void UndoController::startFromLiveMasks() {
    pending_ = {};
    rebuildsSeen_ = composition_.maskRebuilds();
}

void UndoController::turnOffAfterFailure() {
    history_.clear();
    failed_ = true;
    showButtons();
    messages_.information(controls_.window, QStringLiteral("提示"), kOutOfMemory);
}

void UndoController::showButtons() {
    controls_.undo->setEnabled(history_.canUndo());
    controls_.redo->setEnabled(history_.canRedo());
}
