#include "app/retouch/mask_brush_controller.h"

#include <new>

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/booth_modes.h"
#include "app/composition/booth_composition.h"
#include "app/retouch/undo_controller.h"
#include "retouch/mask_brush.h"
#include "retouch/mask_restore.h"
#include "widgets/canvas_widget.h"
#include "widgets/right_button_release.h"

namespace {

constexpr int kWidthReset = 10;
constexpr int kShadeReset = 0;
// The paint/erase switch's two fixed greys.
constexpr int kEraseGrey = 80;
constexpr int kPaintGrey = 200;
const QString kPaintCaption = QStringLiteral("画色");
const QString kEraseCaption = QStringLiteral("去色");

} // namespace

MaskBrushController::MaskBrushController(const BrushControls& controls, const BoothModes& modes,
                                         BoothComposition& composition, UndoController& undo,
                                         QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), composition_(composition), undo_(undo) {
    connect(controls_.width, &QSlider::valueChanged, this, &MaskBrushController::applyPenWidth);
    connect(controls_.shade, &QSlider::valueChanged, this, &MaskBrushController::applyPenShade);
    connect(controls_.paintErase, &QPushButton::clicked, this,
            &MaskBrushController::togglePaintErase);
    connectResets();
    connectSurface(controls_.preview, false);
    connectSurface(controls_.maskView, true);
}

void MaskBrushController::connectResets() {
    new RightButtonRelease(controls_.width, [this] {
        const QSignalBlocker quiet(controls_.width);
        controls_.width->setValue(kWidthReset);
        applyPenWidth();
    });
    new RightButtonRelease(controls_.shade, [this] {
        const QSignalBlocker quiet(controls_.shade);
        controls_.shade->setValue(kShadeReset);
        applyPenShade();
    });
}

void MaskBrushController::connectSurface(CanvasWidget* surface, bool isMaskView) {
    connect(surface, &CanvasWidget::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint& at) {
                if (button == Qt::LeftButton)
                    startStroke(at);
            });
    connect(
        surface, &CanvasWidget::mouseMoved, this,
        [this, isMaskView](Qt::MouseButtons, const QPoint& at) { continueStroke(at, isMaskView); });
    connect(surface, &CanvasWidget::mouseReleased, this,
            [this, isMaskView](Qt::MouseButton button) {
                if (button == Qt::LeftButton)
                    finishStroke(isMaskView);
            });
}

void MaskBrushController::applyPenWidth() {
    const int width = controls_.width->value();
    controls_.maskView->setPenWidth(width);
    controls_.mask->setPenWidth(width);
    controls_.preview->setPenWidth(width);
    controls_.outputMask->setPenWidth(2 * width);
    controls_.widthLabel->setText(QStringLiteral("画笔粗细度：") + QString::number(width));
}

void MaskBrushController::applyPenShade() {
    const int grey = controls_.shade->value();
    setMaskPens(grey);
    controls_.shadeLabel->setText(QStringLiteral("画笔透明度：") + QString::number(grey));
}

// Whichever of the switch and the shade slider was used last decides the pens' grey.
void MaskBrushController::togglePaintErase() {
    const bool painting = controls_.paintErase->text() == kPaintCaption;
    controls_.paintErase->setText(painting ? kEraseCaption : kPaintCaption);
    setMaskPens(painting ? kEraseGrey : kPaintGrey);
}

void MaskBrushController::setMaskPens(int grey) {
    const QColor colour(grey, grey, grey);
    controls_.mask->setPenColour(colour);
    controls_.outputMask->setPenColour(colour);
}

void MaskBrushController::startStroke(QPoint at) {
    if (!modes_.retouching())
        return;
    strokeActive_ = true;
    lastPoint_ = at;
}

// Moves without a stroke only follow the pointer, so a segment always starts where it was.
void MaskBrushController::continueStroke(QPoint to, bool overMaskView) {
    if (!modes_.retouching())
        return;
    if (strokeActive_) {
        BrushSurfaces surfaces{controls_.mask->canvas(), controls_.maskView->canvas(),
                               controls_.outputMask->canvas(), controls_.preview->canvas()};
        try {
            undo_.noteStrokeArea(paintSegment(surfaces, lastPoint_, to, overMaskView));
        } catch (const std::bad_alloc&) {
            // A canvas that could not be copied for drawing keeps its content; the masks may
            // now differ from the history, so undo goes off.
            undo_.memoryRanOut();
        }
    }
    lastPoint_ = to;
}

// The preview is blended afresh through the painted working mask, which takes the feedback lines
// away; the mask-view surface is given the new mask for the same reason. A click without a drag
// is finished and recorded like any stroke. Running out of memory on the way turns undo off and
// keeps what was painted.
void MaskBrushController::finishStroke(bool overMaskView) {
    if (!modes_.retouching())
        return;
    strokeActive_ = false;
    Canvas& mask = controls_.mask->canvas();
    try {
        if (overMaskView)
            controls_.maskView->canvas().setBackgroundPicture(mask.image());
        blendPreview(controls_.preview->canvas(), controls_.background->canvas(),
                     controls_.subject->canvas(), mask);
        composition_.refreshAfterMaskChange();
    } catch (const std::bad_alloc&) {
        // What was painted stays on both masks; only what shows them may lag behind.
        undo_.memoryRanOut();
        return;
    }
    if (undo_.depth() != 0)
        undo_.recordStroke();
}
