#pragma once

#include <QObject>

#include "app/composition/adjustment_bars.h"
#include "imaging/placement.h"

class AnimationBoxWidget;
class BoothComposition;
class BoothModes;
class QLineEdit;
class QPushButton;
class QScrollBar;
struct BoothState;

// The placement panel: the move and zoom buttons, the three adjustment bars with their boxes, and
// the layer button with the overlay it shows or hides.
struct PlacementControls {
    AdjustmentBars bars;
    QPushButton* left = nullptr;           // 按钮_左移
    QPushButton* right = nullptr;          // 按钮_右移
    QPushButton* up = nullptr;             // 按钮_上移
    QPushButton* down = nullptr;           // 按钮_下移
    QPushButton* enlarge = nullptr;        // 按钮_放大
    QPushButton* reduce = nullptr;         // 按钮_缩小
    QPushButton* layerButton = nullptr;    // 按钮_下层: its click turns the overlay on or off
    AnimationBoxWidget* overlay = nullptr; // 动画框2
};

// Moves and scales the subject and recomposes. A bar writes its position into its box; a
// right-button release puts both back to the start value; the tolerance bar recomposes after
// either.
class PlacementController : public QObject {
    Q_OBJECT
public:
    PlacementController(const PlacementControls& controls, BoothModes& modes, BoothState& state,
                        BoothComposition& composition, QObject* parent);

    // Each box shows its bar's position.
    void showAdjustmentValues();

private:
    void connectBar(QScrollBar* bar, QLineEdit* box, int resetValue, bool recompose);
    void connectButtons();
    void move(int dx, int dy);
    void zoom(Zoom direction);
    void toggleLayer();

    PlacementControls controls_;
    BoothModes& modes_;
    BoothState& state_;
    BoothComposition& composition_;
};
