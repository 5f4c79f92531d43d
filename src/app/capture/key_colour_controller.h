#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QString>

#include "app/app_environment.h"
#include "imaging/colour.h"

class BoothComposition;
class CanvasWidget;
class ColourPicker;
class QLabel;
class QPushButton;
class QWidget;
struct BoothState;

// The key-colour panel and the two scratch layers that follow its colour.
struct KeyColourControls {
    QWidget* window = nullptr;             // parent of the dialogs and messages
    CanvasWidget* pickCanvas = nullptr;    // 画板6_取色
    ColourPicker* picker = nullptr;        // 颜色选择器1
    QLabel* colourValue = nullptr;         // 标签_颜色值
    QLabel* restoreArea = nullptr;         // 透明标签_置颜色
    QPushButton* loadPicture = nullptr;    // 按钮_手动加载
    QPushButton* showOrClear = nullptr;    // 按钮_加载清除
    QPushButton* autoLoad = nullptr;       // 按钮_自动加载
    CanvasWidget* scratch = nullptr;       // 画板5_合成
    CanvasWidget* outputScratch = nullptr; // 画板11_合成
};

// Previewing the colour under the pointer on the pick canvas, committing it with a click, the
// colour picker, and the pick picture (loaded by hand, shown or cleared, or taken from each
// camera shot when auto-load is on). A committed colour goes into the booth state, is saved as
// `ysz` at once and recomposed.
class KeyColourController : public QObject {
    Q_OBJECT
public:
    KeyColourController(const KeyColourControls& controls, const AppEnvironment& environment,
                        BoothState& state, BoothComposition& composition, QObject* parent);

    // The saved key colour, committed and shown (a missing or unreadable value is black).
    void restoreSavedKeyColour();
    void loadPickPicture();
    void togglePickPicture();
    void toggleAutoLoad();
    // The colour under (x, y) of the pick canvas shown in the picker, the readout and the scratch
    // layers; nothing saved or recomposed. Points off the canvas are ignored.
    void previewHoverColour(int x, int y);
    void commitKeyColour();
    void setKeyColourFromPicker();
    // Commits a colour as if the operator had chosen it in the picker.
    void adoptKeyColour(Colour colour);
    void restoreKeyColourPreview();

    // Whether 按钮_自动加载 reads "自动加载(开)".
    bool autoLoadOn() const;
    // With auto-load on, a camera shot's bytes become the pick picture "取色图1.jpg".
    void takeShotAsPickPicture(std::vector<std::uint8_t> shot);
    // Shows the picture bytes on the pick canvas as the JPEG stored in the run file `fileName`.
    // Bytes the canvas cannot show are first converted; false (nothing changed) when they are no
    // picture at all. A file that cannot be written is said, the canvas shows the picture anyway.
    bool storePickPicture(std::vector<std::uint8_t> bytes, const QString& fileName);

    Colour hoverColour() const { return hoverColour_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void commit(Colour colour);
    void showScratchColour(Colour colour);
    void tell(const QString& text);

    KeyColourControls controls_;
    const AppEnvironment& environment_;
    BoothState& state_;
    BoothComposition& composition_;
    Colour hoverColour_ = 0;
};
