/*
 * Lets the operator pick the colour to key out, from a picture on the pick canvas or from the
 * colour picker. Hovering is a preview that touches the picker, the readout, the two scratch
 * layers and hoverColour_. A left press or a picker choice goes on to commit, which stores the
 * colour in the shared booth state, saves it and rebuilds the composite. Moving over the restore
 * area shows the committed colour again. New pick pictures, from a file or a camera shot, pass
 * through storePickPicture, which encodes them as JPEG.
 */
#include "app/capture/key_colour_controller.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "app/file_dialogs.h"
#include "core/atomic_file.h"
#include "core/booth_settings.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/codecs/picture_decoder.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

// A shot has its own file, so it does not overwrite the picture loaded by hand, which is the one
// togglePickPicture reads back.
constexpr QStringView kPickPictureFile = u"取色图.jpg";
constexpr QStringView kShotPickPictureFile = u"取色图1.jpg";

const QString kAutoLoadOn = QStringLiteral("自动加载(开)");
const QString kAutoLoadOff = QStringLiteral("自动加载(关)");
const QString kShowPickPicture = QStringLiteral("加载图片");
const QString kClearPickPicture = QStringLiteral("清除图片");

// A bitmap of a JPEG turned upright by its EXIF orientation; empty when it needs no turn or does
// not decode.
std::vector<std::uint8_t> uprightBitmap(std::span<const std::uint8_t> bytes) {
    // Orientation 1 means the picture is stored upright, so the decoding is skipped.
    const int orientation = exifOrientation(bytes);
    if (orientation == 1)
        return {};
    const QImage stored = decodeJpeg(bytes);
    if (stored.isNull())
        return {};
    return imageBytesFromQImage(uprightImage(stored, orientation)).bytes();
}

// The bytes as the pick canvas can show them: as they are when it decodes them, a bitmap of the
// upright picture for a camera JPEG shot on its side, else converted to a bitmap (PNG and TIFF
// files); empty when they are no picture.
std::vector<std::uint8_t> showableBytes(std::vector<std::uint8_t> bytes) {
    if (!pictureSize(bytes).isEmpty()) {
        std::vector<std::uint8_t> upright = uprightBitmap(bytes);
        // A non-empty result means the picture had to be turned; otherwise the original bytes go
        // on without being encoded again.
        return upright.empty() ? bytes : upright;
    }
    std::vector<std::uint8_t> bitmap;
    // A failed conversion shows as an empty bitmap, which storePickPicture turns into false.
    convertPicture(bytes, static_cast<int>(ConvertedFormat::Bmp), QString(), bitmap);
    return bitmap;
}

} // namespace

KeyColourController::KeyColourController(const KeyColourControls& controls,
                                         const AppEnvironment& environment, BoothState& state,
                                         BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), state_(state),
      composition_(composition) {
    connectControls();
}

void KeyColourController::connectControls() {
    const KeyColourControls& c = controls_;
    connect(c.loadPicture, &QPushButton::clicked, this, &KeyColourController::loadPickPicture);
    connect(c.showOrClear, &QPushButton::clicked, this, &KeyColourController::togglePickPicture);
    connect(c.autoLoad, &QPushButton::clicked, this, &KeyColourController::toggleAutoLoad);
    connect(c.picker, &ColourPicker::colourChosen, this,
            &KeyColourController::setKeyColourFromPicker);
    // Without tracking, Qt sends moves only while a button is held, and hovering would preview
    // nothing.
    c.pickCanvas->setMouseTracking(true);
    connect(c.pickCanvas, &CanvasWidget::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { previewHoverColour(at.x(), at.y()); });
    // The press commits the pixel under the pointer, even when no move came first.
    connect(c.pickCanvas, &CanvasWidget::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint& at) {
                if (button != Qt::LeftButton)
                    return;
                previewHoverColour(at.x(), at.y());
                commitKeyColour();
            });
    c.restoreArea->setMouseTracking(true);
    // The label's moves are watched from outside; eventFilter passes them on unconsumed, so the
    // label still gets them.
    c.restoreArea->installEventFilter(this);
}

bool KeyColourController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.restoreArea && event->type() == QEvent::MouseMove)
        restoreKeyColourPreview();
    return QObject::eventFilter(watched, event);
}

// Sets the state directly instead of through commit, so taking up the saved colour neither writes
// the settings again nor rebuilds the composite. The colour is read back from the picker, so the
// state and the layers get exactly what the picker holds.
void KeyColourController::restoreSavedKeyColour() {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    controls_.picker->setColour(static_cast<Colour>(settings.keyColour()));
    const Colour picked = controls_.picker->colour();
    controls_.pickCanvas->canvas().setBackgroundColour(picked);
    state_.keyColour = picked;
    controls_.scratch->canvas().setBackgroundColour(picked);
    controls_.outputScratch->canvas().setBackgroundColour(picked);
}

void KeyColourController::loadPickPicture() {
    const QString path = environment_.fileDialogs->openFile(
        controls_.window, kPickDialog.title.toString(), qtFileFilter(kPickDialog.filter));
    if (path.isEmpty())
        return;
    if (!storePickPicture(readWholeFile(path), kPickPictureFile.toString()))
        tell(QStringLiteral("“%1”不是可以加载的图片。").arg(QFileInfo(path).fileName()));
}

void KeyColourController::tell(const QString& text) {
    environment_.messages->information(controls_.window, QStringLiteral("提示"), text);
}

void KeyColourController::takeShotAsPickPicture(std::vector<std::uint8_t> shot) {
    if (autoLoadOn())
        storePickPicture(std::move(shot), kShotPickPictureFile.toString());
}

// The canvas shows the JPEG as it is stored, so what the operator picks from is the file's
// colours.
bool KeyColourController::storePickPicture(std::vector<std::uint8_t> bytes,
                                           const QString& fileName) {
    std::vector<std::uint8_t> showable = showableBytes(std::move(bytes));
    // Checked before the canvas is touched, so bytes that are no picture leave the current one
    // showing.
    if (showable.empty())
        return false;
    Canvas& canvas = controls_.pickCanvas->canvas();
    // The picture is set twice: here so that the canvas can render it for encoding, and below as
    // the finished JPEG.
    canvas.setBackgroundPicture(std::move(showable));
    std::vector<std::uint8_t> jpeg;
    convertPicture(canvas.image().bytes(), static_cast<int>(ConvertedFormat::Jpeg), QString(),
                   jpeg);
    if (!writeFileAtomically(environment_.runFile(fileName), jpeg))
        tell(QStringLiteral("保存失败：无法写入取色图文件 %1").arg(fileName));
    canvas.setBackgroundPicture(std::move(jpeg));
    return true;
}

void KeyColourController::togglePickPicture() {
    QPushButton* button = controls_.showOrClear;
    Canvas& canvas = controls_.pickCanvas->canvas();
    // The caption doubles as the state, so changing it elsewhere would change what the next click
    // does.
    if (button->text() == kClearPickPicture) {
        button->setText(kShowPickPicture);
        canvas.setBackgroundPicture(std::vector<std::uint8_t>());
        return;
    }
    button->setText(kClearPickPicture);
    canvas.setBackgroundPicture(readWholeFile(environment_.runFile(kPickPictureFile)));
}

void KeyColourController::toggleAutoLoad() {
    controls_.autoLoad->setText(autoLoadOn() ? kAutoLoadOff : kAutoLoadOn);
}

bool KeyColourController::autoLoadOn() const {
    // Any caption other than the one for on counts as off, so toggling from such a text switches
    // auto-load on.
    return controls_.autoLoad->text() == kAutoLoadOn;
}

void KeyColourController::previewHoverColour(int x, int y) {
    const Colour colour = controls_.pickCanvas->canvas().pointColour(x, y);
    // This value marks a point off the canvas. Returning here leaves hoverColour_ at the last
    // colour previewed.
    if (colour == 0xFFFFFFFFu)
        return;
    controls_.colourValue->setText(QStringLiteral("颜色值：%1").arg(colour));
    controls_.picker->setColour(colour);
    showScratchColour(colour);
    hoverColour_ = colour;
}

void KeyColourController::commitKeyColour() {
    commit(hoverColour_);
}

void KeyColourController::setKeyColourFromPicker() {
    adoptKeyColour(controls_.picker->colour());
}

// Unlike a hover, this also recolours the pick canvas background before it commits.
void KeyColourController::adoptKeyColour(Colour colour) {
    controls_.picker->setColour(colour);
    controls_.pickCanvas->canvas().setBackgroundColour(colour);
    showScratchColour(colour);
    commit(colour);
}

// Undoes a hover by showing the colour held in the state again. Nothing is saved or rebuilt, since
// a hover does not change the committed colour.
void KeyColourController::restoreKeyColourPreview() {
    controls_.picker->setColour(state_.keyColour);
    showScratchColour(state_.keyColour);
}

void KeyColourController::commit(Colour colour) {
    // The state comes first, so the new colour is in place when the composite is rebuilt. A failed
    // save is told, but the colour still holds for this run.
    state_.keyColour = colour;
    if (!BoothSettings(environment_.runFile(BoothSettings::kFileName)).setKeyColour(colour))
        tell(QStringLiteral("保存失败：无法写入设置文件 pzsz.ini"));
    composition_.rebuildComposite();
}

// The two subject scratch layers follow the picker, so the key mask removes what the subject
// does not cover.
void KeyColourController::showScratchColour(Colour colour) {
    controls_.scratch->canvas().setBackgroundColour(colour);
    // Read back from the first layer, so both layers are given the same colour.
    controls_.outputScratch->canvas().setBackgroundColour(
        controls_.scratch->canvas().backgroundColour());
}
