#include "app/retouch/retouch_mode_controller.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/booth_modes.h"
#include "app/composition/booth_composition.h"
#include "app/retouch/mask_brush_controller.h"
#include "app/retouch/retouch_views.h"
#include "app/retouch/undo_controller.h"
#include "core/booth_settings.h"
#include "platform/message_service.h"
#include "widgets/canvas_widget.h"

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kLeaveQuestion =
    QStringLiteral("是否要关闭手动修补模式，关闭后所有更改的内容将恢复初始值！");
const QString kPanelBlocked = QStringLiteral("当前为手动修补模式此功能暂不能用！");

} // namespace

RetouchModeController::RetouchModeController(const RetouchModeControls& controls,
                                             const RetouchParts& parts, QObject* parent)
    : QObject(parent), controls_(controls), parts_(parts) {
    connect(controls_.modeButton, &QPushButton::clicked, this,
            &RetouchModeController::toggleRetouchMode);
    controls_.blocker->installEventFilter(this);
}

// The pens and the plain colour are applied and the undo depth read at every press, answered or
// not; a press that keeps the mode on leaves both masks as they are.
void RetouchModeController::toggleRetouchMode() {
    controls_.background->canvas().setBackgroundColour(parts_.modes.plainColour());
    parts_.composition.composeWithCurrentMask();
    parts_.brush.applyPenShade();
    parts_.brush.applyPenWidth();
    const int depth = BoothSettings(parts_.settingsPath).undoDepth();
    if (!parts_.modes.retouching()) {
        enterMode(depth);
        return;
    }
    if (parts_.messages.question(controls_.window, kTitle, kLeaveQuestion))
        leaveMode();
    else
        parts_.undo.changeDepth(depth);
}

// The view radios keep their selection and no view is redrawn.
void RetouchModeController::enterMode(int depth) {
    parts_.modes.setRetouching(true);
    setModeControls(true);
    parts_.composition.rebuildOutputMask();
    parts_.undo.begin(depth);
}

void RetouchModeController::leaveMode() {
    parts_.undo.end();
    parts_.modes.setRetouching(false);
    setModeControls(false);
    parts_.views.resetToNormalView();
    parts_.composition.rebuildComposite();
    parts_.composition.rebuildOutputMask();
}

void RetouchModeController::setModeControls(bool retouching) {
    for (QWidget* control : controls_.lockedControls)
        control->setEnabled(!retouching);
    for (QWidget* control : controls_.retouchControls)
        control->setEnabled(retouching);
    controls_.blocker->setVisible(retouching);
    if (retouching)
        controls_.blocker->raise();
}

// The blocking label lies over the key-colour panel and answers every left click.
bool RetouchModeController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.blocker && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        parts_.messages.information(controls_.window, kTitle, kPanelBlocked);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
