#include "app/capture/key_colour_controller.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "app/composition/composition_controller.h"
#include "platform/file_dialog_service.h"
#include "app/file_dialogs.h"
#include "platform/file_filter.h"
#include "app/main_window.h"
#include "platform/message_service.h"
#include "core/settings_file.h"
#include "core/atomic_file.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/codecs/picture_decoder.h"
#include "ui_main_window.h"

namespace {

constexpr QStringView kSettingsFile = u"pzsz.ini";
constexpr QStringView kKeyColourKey = u"ysz";
constexpr QStringView kPickPictureFile = u"取色图.jpg";

const QString kAutoLoadOn = QStringLiteral("自动加载(开)");
const QString kAutoLoadOff = QStringLiteral("自动加载(关)");
const QString kShowPickPicture = QStringLiteral("加载图片");
const QString kClearPickPicture = QStringLiteral("清除图片");

// The bytes as the pick canvas can show them: as they are when it decodes them, else converted
// to a bitmap (PNG and TIFF files); empty when they are no picture.
std::vector<std::uint8_t> showableBytes(std::vector<std::uint8_t> bytes) {
    if (!pictureSize(bytes).isEmpty())
        return bytes;
    std::vector<std::uint8_t> bitmap;
    convertPicture(bytes, static_cast<int>(ConvertedFormat::Bmp), QString(), bitmap);
    return bitmap;
}

} // namespace

KeyColourController::KeyColourController(MainWindow& window) : QObject(&window), window_(window) {
    connectControls();
}

void KeyColourController::connectControls() {
    Ui::MainWindow& ui = window_.ui();
    connect(ui.按钮_手动加载, &QPushButton::clicked, this, &KeyColourController::loadPickPicture);
    connect(ui.按钮_加载清除, &QPushButton::clicked, this, &KeyColourController::togglePickPicture);
    connect(ui.按钮_自动加载, &QPushButton::clicked, this, &KeyColourController::toggleAutoLoad);
    connect(ui.颜色选择器1, &ColourPicker::colourChosen, this,
            &KeyColourController::setKeyColourFromPicker);
    ui.画板6_取色->setMouseTracking(true);
    connect(ui.画板6_取色, &CanvasWidget::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { previewHoverColour(at.x(), at.y()); });
    // The press commits the pixel under the pointer, even when no move came first.
    connect(ui.画板6_取色, &CanvasWidget::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint& at) {
                if (button != Qt::LeftButton)
                    return;
                previewHoverColour(at.x(), at.y());
                commitKeyColour();
            });
    ui.透明标签_置颜色->setMouseTracking(true);
    ui.透明标签_置颜色->installEventFilter(this);
}

bool KeyColourController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.ui().透明标签_置颜色 && event->type() == QEvent::MouseMove)
        restoreKeyColourPreview();
    return QObject::eventFilter(watched, event);
}

void KeyColourController::loadPickPicture() {
    const QString path = window_.environment().fileDialogs->openFile(
        &window_, kPickDialog.title.toString(), qtFileFilter(kPickDialog.filter));
    if (path.isEmpty())
        return;
    if (!storePickPicture(readWholeFile(path), kPickPictureFile.toString()))
        window_.environment().messages->information(
            &window_, QStringLiteral("提示"),
            QStringLiteral("“%1”不是可以加载的图片。").arg(QFileInfo(path).fileName()));
}

bool KeyColourController::storePickPicture(std::vector<std::uint8_t> bytes,
                                           const QString& fileName) {
    std::vector<std::uint8_t> showable = showableBytes(std::move(bytes));
    if (showable.empty())
        return false;
    Canvas& canvas = window_.ui().画板6_取色->canvas();
    canvas.setBackgroundPicture(std::move(showable));
    const QString file = window_.environment().runFile(fileName);
    std::vector<std::uint8_t> jpeg;
    convertPicture(canvas.image().bytes(), static_cast<int>(ConvertedFormat::Jpeg), file, jpeg);
    canvas.setBackgroundPicture(readWholeFile(file));
    return true;
}

void KeyColourController::togglePickPicture() {
    QPushButton* button = window_.ui().按钮_加载清除;
    Canvas& canvas = window_.ui().画板6_取色->canvas();
    if (button->text() == kClearPickPicture) {
        button->setText(kShowPickPicture);
        canvas.setBackgroundPicture(std::vector<std::uint8_t>());
        return;
    }
    button->setText(kClearPickPicture);
    canvas.setBackgroundPicture(readWholeFile(window_.environment().runFile(kPickPictureFile)));
}

void KeyColourController::toggleAutoLoad() {
    QPushButton* button = window_.ui().按钮_自动加载;
    button->setText(autoLoadOn() ? kAutoLoadOff : kAutoLoadOn);
}

bool KeyColourController::autoLoadOn() const {
    return window_.ui().按钮_自动加载->text() == kAutoLoadOn;
}

void KeyColourController::previewHoverColour(int x, int y) {
    Ui::MainWindow& ui = window_.ui();
    const Colour colour = ui.画板6_取色->canvas().pointColour(x, y);
    if (colour == 0xFFFFFFFFu)
        return;
    ui.标签_颜色值->setText(QStringLiteral("颜色值：%1").arg(colour));
    ui.颜色选择器1->setColour(colour);
    showScratchColour(colour);
    hoverColour_ = colour;
}

void KeyColourController::commitKeyColour() {
    window_.setKeyColour(hoverColour_);
    saveKeyColour(hoverColour_);
    window_.composition().rebuildComposite();
}

void KeyColourController::setKeyColourFromPicker() {
    Ui::MainWindow& ui = window_.ui();
    const Colour colour = ui.颜色选择器1->colour();
    ui.画板6_取色->canvas().setBackgroundColour(colour);
    showScratchColour(colour);
    window_.setKeyColour(colour);
    saveKeyColour(colour);
    window_.composition().rebuildComposite();
}

void KeyColourController::restoreKeyColourPreview() {
    window_.ui().颜色选择器1->setColour(window_.keyColour());
    showScratchColour(window_.keyColour());
}

// The two subject scratch layers follow the picker, so the key mask removes what the subject
// does not cover.
void KeyColourController::showScratchColour(Colour colour) {
    Ui::MainWindow& ui = window_.ui();
    ui.画板5_合成->canvas().setBackgroundColour(colour);
    ui.画板11_合成->canvas().setBackgroundColour(ui.画板5_合成->canvas().backgroundColour());
}

void KeyColourController::saveKeyColour(Colour colour) {
    SettingsFile(window_.environment().runFile(kSettingsFile))
        .write(kKeyColourKey, QString::number(colour));
}
