#pragma once

#include <QObject>

#include "imaging/composition.h"
#include "imaging/placement.h"

class MainWindow;
class QScrollBar;
class QLineEdit;
struct BoothState;

// Runs the compositions of the main window and handles its placement controls: the move and zoom
// buttons, the three adjustment bars with their boxes, and the layer button. Compositions read the
// controls at the moment they run (key colour picker, tolerance box, plain-colour picker, layer
// and retouch captions).
class CompositionController : public QObject {
    Q_OBJECT
public:
    CompositionController(MainWindow& window, BoothState& state);

    void rebuildComposite();
    void composeWithCurrentMask();
    void rebuildOutputMask();
    void applyOverlayLayer();

    // What the controls say now.
    CompositionSettings settings() const;

private:
    void connectBar(QScrollBar* bar, QLineEdit* box, int resetValue, bool recompose);
    void connectButtons();
    void move(int dx, int dy);
    void zoom(Zoom direction);
    void toggleLayer();
    int moveStep() const;

    MainWindow& window_;
    BoothState& state_;
    Composer composer_;
};
