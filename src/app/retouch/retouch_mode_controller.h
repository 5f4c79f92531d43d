#pragma once

#include <vector>

#include <QObject>
#include <QString>

class BoothComposition;
class BoothModes;
class CanvasWidget;
class MaskBrushController;
class MessageService;
class QLabel;
class QPushButton;
class RetouchViews;
class UndoController;
class QWidget;

// The mode button and what it locks and unlocks.
struct RetouchModeControls {
    QWidget* window = nullptr;             // parent of the messages
    QPushButton* modeButton = nullptr;     // 按钮_手动修补
    QLabel* blocker = nullptr;             // 透明标签_禁止, over the key-colour panel
    std::vector<QWidget*> lockedControls;  // placement, capture and load: off while retouching
    std::vector<QWidget*> retouchControls; // brush and view controls: on while retouching
    CanvasWidget* background = nullptr;    // 画板1_背景
};

// What the retouch mode works with besides its controls.
struct RetouchParts {
    BoothModes& modes;
    BoothComposition& composition;
    MaskBrushController& brush;
    RetouchViews& views;
    UndoController& undo;
    MessageService& messages;
    QString settingsPath; // pzsz.ini, for the undo depth
};

// Switches retouch mode on and off. Entering locks the subject in place, covers the key-colour
// panel, unlocks the brush and views, keys a fresh output-size mask and starts the undo history at
// the depth in the settings file. Leaving asks first, then throws every stroke and the history
// away and rebuilds both masks from the key.
class RetouchModeController : public QObject {
    Q_OBJECT
public:
    RetouchModeController(const RetouchModeControls& controls, const RetouchParts& parts,
                          QObject* parent);

    void toggleRetouchMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterMode(int depth);
    void leaveMode();
    void setModeControls(bool retouching);

    RetouchModeControls controls_;
    RetouchParts parts_;
};
