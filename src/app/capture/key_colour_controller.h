#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QString>

#include "imaging/colour.h"

class MainWindow;

// The key-colour panel: previewing the colour under the pointer on the pick canvas 画板6_取色,
// committing it with a click, the colour picker 颜色选择器1, and the pick picture (loaded by hand,
// shown or cleared, or taken from each camera shot when auto-load is on). A committed colour is
// saved as `ysz` at once and recomposed.
class KeyColourController : public QObject {
    Q_OBJECT
public:
    explicit KeyColourController(MainWindow& window);

    void loadPickPicture();
    void togglePickPicture();
    void toggleAutoLoad();
    // The colour under (x, y) of the pick canvas shown in the picker, the readout and the scratch
    // layers; nothing saved or recomposed. Points off the canvas are ignored.
    void previewHoverColour(int x, int y);
    void commitKeyColour();
    void setKeyColourFromPicker();
    void restoreKeyColourPreview();

    // Whether 按钮_自动加载 reads "自动加载(开)".
    bool autoLoadOn() const;
    // Shows the picture bytes on the pick canvas, stores the canvas's picture as a JPEG in the run
    // file `fileName` and shows that file. Bytes the canvas cannot show are first converted; false
    // (nothing changed) when they are no picture at all.
    bool storePickPicture(std::vector<std::uint8_t> bytes, const QString& fileName);

    Colour hoverColour() const { return hoverColour_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void showScratchColour(Colour colour);
    void saveKeyColour(Colour colour);

    MainWindow& window_;
    Colour hoverColour_ = 0;
};
