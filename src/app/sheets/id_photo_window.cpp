/*
 * Makes a sheet of ID photos from one subject picture, a crop frame and a backdrop colour. Changes
 * of frame or backdrop lead to refreshPhoto, which renders the two photo sizes into oneInch_ and
 * twoInch_, and sheet() lays those out on the chosen paper when saving or printing asks for it.
 * The slider and the crop view both control the frame and are kept in step. Backdrop and paper
 * choices are written to the settings as they change and restored at the next opening.
 */
#include "app/sheets/id_photo_window.h"

#include <QSignalBlocker>

#include "core/booth_settings.h"
#include "imaging/sheets/id_photo.h"
#include "ui_id_photo_window.h"
#include "widgets/colour_picker.h"
#include "widgets/crop_view.h"

const QColor IdPhotoWindow::kWhite(255, 255, 255);
const QColor IdPhotoWindow::kBlue(67, 142, 219);
const QColor IdPhotoWindow::kRed(255, 0, 0);

IdPhotoWindow::IdPhotoWindow(const QImage& subjectPhoto, Colour keyColour,
                             const SheetServices& services, QWidget* parent,
                             std::optional<MatteOptions> matte)
    : QDialog(parent), ui_(std::make_unique<Ui::IdPhotoWindow>()), subject_(subjectPhoto),
      keyColour_(keyColour), matte_(std::move(matte)), services_(services) {
    ui_->setupUi(this);
    move(50, 50);
    // This grey stands when there is no settings path; otherwise showKeptChoices replaces it.
    ui_->颜色选择器_背景->setColour(colourFromRgb(230, 230, 230));
    // Restoring comes before connectControls, so setting the buttons and the paper here neither
    // writes the settings back nor renders a photo before the frame exists.
    showKeptChoices();
    CropView& view = *ui_->裁剪框;
    view.setPhoto(subject_);
    const QSize photoSize = subject_.size();
    // The rule holds its own copy of the photo's size and so does not depend on the window's
    // members.
    view.setFrameRule([photoSize](const QRect& asked) { return clampIdCrop(asked, photoSize); });
    view.setFrame(defaultIdCrop(subject_, keyColour_, matte_ ? &*matte_ : nullptr));
    showFrameSizeOnSlider();
    connectControls();
    refreshPhoto();
}

IdPhotoWindow::~IdPhotoWindow() = default;

void IdPhotoWindow::connectControls() {
    connect(ui_->裁剪框, &CropView::frameChosen, this, [this] {
        showFrameSizeOnSlider();
        refreshPhoto();
    });
    connect(ui_->滑块_大小, &QSlider::valueChanged, this, &IdPhotoWindow::sizeFrameFromSlider);
    for (QRadioButton* choice :
         {ui_->单选框_白色, ui_->单选框_蓝色, ui_->单选框_红色, ui_->单选框_其他})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // Switching buttons toggles the old one off and the new one on. Acting on the second
            // alone saves and renders once per switch.
            if (!on)
                return;
            keepChoices();
            refreshPhoto();
        });
    // Paper affects the layout but not the single photo on display, so nothing is rendered here;
    // sheet() reads the paper when called.
    connect(ui_->组合框_相纸, &QComboBox::currentIndexChanged, this, &IdPhotoWindow::keepChoices);
    connect(ui_->颜色选择器_背景, &ColourPicker::colourChosen, this, [this] {
        keepChoices();
        // A button that is already checked emits no toggled signal, so the photo is refreshed
        // directly. Otherwise checking it runs the handler above, which stores the new backdrop
        // and refreshes.
        if (ui_->单选框_其他->isChecked())
            refreshPhoto();
        else
            ui_->单选框_其他->setChecked(true);
    });
    connect(ui_->按钮_保存, &QPushButton::clicked, this,
            [this] {
                saveSheet(this, services_, sheet(), u"Lumivex_一寸照", SharedKind::IdSheet,
                          codeSlot());
            });
    connect(ui_->按钮_打印, &QPushButton::clicked, this, [this] {
        printSheet(this, services_, sheet(), printPaperFor(paper()), "一寸照", SharedKind::IdSheet,
                   codeSlot());
    });
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

// Maps the stored backdrop number to its button. Blue is 1 and also the fallback for a number
// outside 0 to 3.
QRadioButton* backdropChoice(Ui::IdPhotoWindow& ui, int index) {
    switch (index) {
    case 0:
        return ui.单选框_白色;
    case 2:
        return ui.单选框_红色;
    case 3:
        return ui.单选框_其他;
    default:
        return ui.单选框_蓝色;
    }
}

} // namespace

void IdPhotoWindow::showKeptChoices() {
    if (services_.settingsPath.isEmpty())
        return;
    const BoothSettings::SheetChoices kept = BoothSettings(services_.settingsPath).sheetChoices();
    // The colour is packed as 0xRRGGBB: 0xE6E6E6 splits into 230, 230, 230. The top part needs no
    // mask because keepChoices stores 24 bits.
    ui_->颜色选择器_背景->setColour(colourFromRgb(
        kept.idOtherColour >> 16, (kept.idOtherColour >> 8) & 0xFF, kept.idOtherColour & 0xFF));
    backdropChoice(*ui_, kept.idBackdrop)->setChecked(true);
    ui_->组合框_相纸->setCurrentIndex(kept.idPaper == 1 ? 1 : 0);
}

void IdPhotoWindow::keepChoices() {
    if (services_.settingsPath.isEmpty())
        return;
    BoothSettings settings(services_.settingsPath);
    // The stored choices are read first and changed in place, so fields this window does not set
    // keep their values.
    BoothSettings::SheetChoices choices = settings.sheetChoices();
    for (int index = 0; index < 4; ++index)
        if (backdropChoice(*ui_, index)->isChecked())
            choices.idBackdrop = index;
    choices.idOtherColour = int(ui_->颜色选择器_背景->qColor().rgb() & 0xFFFFFF);
    choices.idPaper = ui_->组合框_相纸->currentIndex();
    settings.setSheetChoices(choices);
}

QColor IdPhotoWindow::backdrop() const {
    if (ui_->单选框_白色->isChecked())
        return kWhite;
    if (ui_->单选框_红色->isChecked())
        return kRed;
    if (ui_->单选框_其他->isChecked())
        return ui_->颜色选择器_背景->qColor();
    return kBlue;
}

// Depends on the paper, so it must be asked for together with the sheet it is used on. The layout
// has to hold at least one one-inch place.
QRect IdPhotoWindow::codeSlot() const {
    // The last one-inch photo's place: no photo is half covered by the code.
    return idSheetLayout(paper()).oneInch.back();
}

IdPaper IdPhotoWindow::paper() const {
    return ui_->组合框_相纸->currentIndex() == 1 ? IdPaper::SixInch : IdPaper::FiveInch;
}

QImage IdPhotoWindow::sheet() const {
    return idPhotoSheet(paper(), oneInch_, twoInch_);
}

// The matte runs once, for the two-inch photo, and the one-inch photo is scaled from that result,
// so both show the same cut-out. The scaling forces the exact one-inch pixel size, and the dots
// per metre are set to match the larger photo.
void IdPhotoWindow::refreshPhoto() {
    twoInch_ = idPhoto(subject_, ui_->裁剪框->frame(), keyColour_, backdrop(), kTwoInchPhoto,
                       matte_ ? &*matte_ : nullptr);
    oneInch_ = twoInch_.scaled(kOneInchPhoto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    oneInch_.setDotsPerMeterX(twoInch_.dotsPerMeterX());
    oneInch_.setDotsPerMeterY(twoInch_.dotsPerMeterY());
    const QSize shown = ui_->标签_照片->size();
    ui_->标签_照片->setPixmap(
        QPixmap::fromImage(oneInch_.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The slider gives the frame's width as a share of the widest frame the photo holds.
void IdPhotoWindow::sizeFrameFromSlider(int percent) {
    const QRect widest =
        clampIdCrop(QRect(0, 0, subject_.width(), subject_.height()), subject_.size());
    CropView& view = *ui_->裁剪框;
    // With a widest frame of 1000 pixels, 60 percent gives 600 wide and 600 * 35 / 25 = 840 high.
    // Multiplying before dividing matters, as 35 / 25 alone is 1 in integers. The frame keeps its
    // centre while its size changes.
    QRect sized(0, 0, widest.width() * percent / 100, 0);
    sized.setHeight(sized.width() * 35 / 25);
    sized.moveCenter(view.frame().center());
    view.setFrame(sized);
    refreshPhoto();
}

void IdPhotoWindow::showFrameSizeOnSlider() {
    const QRect widest =
        clampIdCrop(QRect(0, 0, subject_.width(), subject_.height()), subject_.size());
    // Guards the division below against a zero width.
    if (widest.isEmpty())
        return;
    // Without the blocker, setValue would call sizeFrameFromSlider and resize the frame just
    // chosen to a rounded percentage: 333 of 1000 pixels shows as 33, which would shrink the frame
    // to 330.
    const QSignalBlocker quiet(ui_->滑块_大小);
    ui_->滑块_大小->setValue(ui_->裁剪框->frame().width() * 100 / widest.width());
}
