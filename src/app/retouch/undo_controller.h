#pragma once

#include <QObject>
#include <QtGlobal>

#include "retouch/mask_brush.h"
#include "retouch/undo_history.h"

class BoothComposition;
class BoothModes;
class CanvasWidget;
class MessageService;
class QPushButton;
class QWidget;

// The controls undo and redo drive, and the masks they restore.
struct UndoControls {
    QWidget* window = nullptr;          // parent of the messages
    QPushButton* undo = nullptr;        // 按钮_撤消
    QPushButton* redo = nullptr;        // 按钮_恢复
    CanvasWidget* mask = nullptr;       // 画板3_蒙版
    CanvasWidget* maskView = nullptr;   // 画板3_蒙版1
    CanvasWidget* outputMask = nullptr; // 画板9_蒙版
    CanvasWidget* background = nullptr; // 画板1_背景
    CanvasWidget* subject = nullptr;    // 画板2_前景
    CanvasWidget* preview = nullptr;    // 画板4_预览
};

// Undo and redo of finished strokes while retouching: both masks go back and forth together.
// The buttons are enabled exactly when a step is available. If memory runs out while a stroke is
// recorded, or during an undo or a redo, the masks stay as they are (both from one moment) and
// undo is off until the mode is left.
class UndoController : public QObject {
    Q_OBJECT
public:
    UndoController(const UndoControls& controls, const BoothModes& modes,
                   BoothComposition& composition, MessageService& messages, QObject* parent);

    // Entering the mode: the masks as they are become the state the first undo returns to.
    void begin(int depth);
    // A press of the mode button that kept the mode on: the history is kept at the new depth.
    void changeDepth(int depth);
    // Leaving the mode: the history is emptied.
    void end();

    int depth() const { return history_.depth(); }
    // Where a stroke segment may have changed the masks since the last recorded state.
    void noteStrokeArea(const MaskArea& area) { pending_ |= area; }
    // After a finished stroke: the masks as they are now become the current state.
    void recordStroke();
    void undoStep();
    void redoStep();
    // Memory ran out while the masks were being painted or shown: undo is turned off with the
    // message (when it was on); the masks stay as they are.
    void memoryRanOut();

    UndoHistory& history() { return history_; }

private:
    void step(bool back);
    MaskArea staleArea() const;
    void restore(const MaskState& from, const MaskState& to, const MaskArea& stale);
    void startFromLiveMasks();
    void turnOffAfterFailure();
    void showButtons();

    UndoControls controls_;
    const BoothModes& modes_;
    BoothComposition& composition_;
    MessageService& messages_;
    UndoHistory history_;
    MaskArea pending_;
    // The composition's mask rebuild count when the current state was taken: a rebuild since
    // then may have changed the masks anywhere.
    quint64 rebuildsSeen_ = 0;
    bool failed_ = false;
};
