#pragma once

#include <QObject>
#include <QPoint>

class BoothComposition;
class BoothModes;
class CanvasWidget;
class QLabel;
class QPushButton;
class QSlider;
class UndoController;

// The brush controls and the canvases strokes go onto.
struct BrushControls {
    QSlider* width = nullptr;           // 滑块条_画笔粗细
    QLabel* widthLabel = nullptr;       // 透明标签_画笔大小
    QSlider* shade = nullptr;           // 滑块条_画笔透明
    QLabel* shadeLabel = nullptr;       // 透明标签_画笔透明
    QPushButton* paintErase = nullptr;  // 按钮_颜色切换
    CanvasWidget* preview = nullptr;    // 画板4_预览: the surface in the normal and plain views
    CanvasWidget* maskView = nullptr;   // 画板3_蒙版1: the surface in the mask view
    CanvasWidget* mask = nullptr;       // 画板3_蒙版
    CanvasWidget* outputMask = nullptr; // 画板9_蒙版
    CanvasWidget* background = nullptr; // 画板1_背景
    CanvasWidget* subject = nullptr;    // 画板2_前景
};

// Paints the masks with the left mouse button while retouching: every segment goes onto the
// working mask and, at doubled coordinates and width, onto the output-size mask, with a feedback
// line on the surface. The release recomposes the preview and records the stroke for undo.
class MaskBrushController : public QObject {
    Q_OBJECT
public:
    // Strokes go on only while retouching.
    MaskBrushController(const BrushControls& controls, const BoothModes& modes,
                        BoothComposition& composition, UndoController& undo, QObject* parent);

    // The sliders' positions onto the pens and labels.
    void applyPenWidth();
    void applyPenShade();
    void togglePaintErase();

    void startStroke(QPoint at);
    void continueStroke(QPoint to, bool overMaskView);
    void finishStroke(bool overMaskView);

private:
    void connectSurface(CanvasWidget* surface, bool isMaskView);
    void connectResets();
    void setMaskPens(int grey);

    BrushControls controls_;
    const BoothModes& modes_;
    BoothComposition& composition_;
    UndoController& undo_;
    bool strokeActive_ = false;
    QPoint lastPoint_;
};
