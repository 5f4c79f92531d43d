/*
 * Writes the operator's picture choices to the settings file at the moment they are made, and
 * keeps a photo of the empty backdrop as a file too. Each choose method opens the settings by
 * path, sets one value and, when the write fails, shows a message and calls showStored, so the
 * controls fall back to what the file holds. A new plate goes from emptyBackdrop through PNG
 * encoding to disk, and showPlate then reads it from there. The object holds no copy of a choice
 * or of the plate.
 */
#include "app/settings/picture_settings.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "capture/subject_file.h"
#include "capture/video_source.h"
#include "core/atomic_file.h"
#include "core/booth_settings.h"
#include "imaging/codecs/picture_conversion.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"

namespace {

// The choices in list order.
constexpr bool kMatteModes[] = {true, false}; // 精细, 标准
constexpr QStringView kPlateDialogTitle = u"选择空背景照片";
constexpr QStringView kPlateDialogFilter =
    u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff";
// A finished width so large that every photo is decoded whole.
constexpr int kWholePhotoWidth = 1 << 14;
const QString kWriteFailed = QStringLiteral("保存失败：无法写入设置文件 pzsz.ini");

} // namespace

PictureSettings::PictureSettings(const PictureSettingsControls& controls,
                                 const AppEnvironment& environment, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment) {
    // activated and clicked fire for the operator's own actions and not for setCurrentIndex or
    // setChecked, so showStored can fill those controls freely. valueChanged of the spin box also
    // fires for setValue and needs a blocker there.
    connect(controls_.matteMode, &QComboBox::activated, this, &PictureSettings::chooseMatteMode);
    connect(controls_.finishedSize, &QComboBox::activated, this,
            &PictureSettings::chooseFinishedSize);
    connect(controls_.autoFraming, &QCheckBox::clicked, this, &PictureSettings::chooseAutoFraming);
    connect(controls_.copyCap, &QSpinBox::valueChanged, this, &PictureSettings::chooseCopyCap);
    connect(controls_.shootPlate, &QPushButton::clicked, this, &PictureSettings::shootCleanPlate);
    connect(controls_.clearPlate, &QPushButton::clicked, this, &PictureSettings::clearCleanPlate);
}

QString PictureSettings::settingsPath() const {
    return environment_.runFile(BoothSettings::kFileName);
}

QString PictureSettings::platePath() const {
    return environment_.runFile(BoothSettings::kCleanPlateFileName);
}

// A missing file and one that cannot be decoded both give a null image, so callers need only test
// isNull.
QImage PictureSettings::storedCleanPlate(const AppEnvironment& environment) {
    const QString path = environment.runFile(BoothSettings::kCleanPlateFileName);
    return QFile::exists(path) ? QImage(path, "png") : QImage();
}

void PictureSettings::tell(const QString& text) {
    environment_.messages->information(controls_.window, QStringLiteral("提示"), text);
}

void PictureSettings::showStored() {
    const BoothSettings settings(settingsPath());
    // Index 0 stands for refined, as in kMatteModes; the two must change together.
    controls_.matteMode->setCurrentIndex(settings.refinedMatte() ? 0 : 1);
    const auto& widths = BoothSettings::kFinishedWidths;
    // The offset of the stored width in kFinishedWidths is used as the item index, and
    // chooseFinishedSize goes the other way, so the combo box items must stand in the order of
    // that array.
    controls_.finishedSize->setCurrentIndex(
        static_cast<int>(std::ranges::find(widths, settings.finishedWidth()) - std::begin(widths)));
    controls_.autoFraming->setChecked(settings.autoFraming());
    // Without this, setValue would run chooseCopyCap and write the value just read back to the
    // file.
    const QSignalBlocker quiet(controls_.copyCap);
    controls_.copyCap->setValue(settings.printCopyCap());
    showPlate();
}

void PictureSettings::chooseMatteMode(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kMatteModes)))
        return;
    if (!BoothSettings(settingsPath()).setRefinedMatte(kMatteModes[index])) {
        tell(kWriteFailed);
        showStored();
    }
}

void PictureSettings::chooseFinishedSize(int index) {
    const auto& widths = BoothSettings::kFinishedWidths;
    if (index < 0 || index >= static_cast<int>(std::size(widths)))
        return;
    if (!BoothSettings(settingsPath()).setFinishedWidth(widths[index])) {
        tell(kWriteFailed);
        showStored();
    }
}

void PictureSettings::chooseAutoFraming(bool on) {
    if (!BoothSettings(settingsPath()).setAutoFraming(on)) {
        tell(kWriteFailed);
        showStored();
    }
}

void PictureSettings::chooseCopyCap(int copies) {
    if (!BoothSettings(settingsPath()).setPrintCopyCap(copies)) {
        tell(kWriteFailed);
        showStored();
    }
}

QImage PictureSettings::emptyBackdrop() {
    // A camera without a frame yet counts as no camera: the operator is asked for a photo instead.
    if (environment_.camera) {
        const QImage frame = environment_.camera->latestFrame();
        if (!frame.isNull())
            return frame.convertToFormat(QImage::Format_RGB32);
    }
    const QString path = environment_.fileDialogs->openFile(
        controls_.window, kPlateDialogTitle.toString(), qtFileFilter(kPlateDialogFilter));
    // A cancelled dialog gives an empty path and ends here without a message.
    if (path.isEmpty())
        return {};
    // Read as a subject photo is (turned upright, sizes checked), at its full resolution.
    const SubjectFile photo = loadSubjectFile(path, kWholePhotoWidth);
    if (!photo.isLoaded()) {
        tell(QStringLiteral("“%1”不是可以使用的照片，空背景没有改变。").arg(path));
        return {};
    }
    return photo.picture.image().convertToFormat(QImage::Format_RGB32);
}

void PictureSettings::shootCleanPlate() {
    // Asked before the backdrop is fetched: a refusal touches neither camera nor dialog, and after
    // a yes the frame is the latest one at that moment.
    if (QFile::exists(platePath()) &&
        !environment_.messages->question(controls_.window, QStringLiteral("提示"),
                                         QStringLiteral("已有一张空背景照片，要用新的替换它吗？")))
        return;
    const QImage plate = emptyBackdrop();
    if (plate.isNull())
        return;
    // A failed encoding gives no bytes and is reported like a failed write, so an empty file is
    // never written as the plate.
    const std::vector<std::uint8_t> png = encodePng(plate);
    if (png.empty() || !writeFileAtomically(platePath(), png)) {
        tell(QStringLiteral("空背景没有保存：无法写入 %1").arg(platePath()));
        return;
    }
    showPlate();
    tell(QStringLiteral("空背景已保存，抠像方式为精细时使用。"));
}

void PictureSettings::clearCleanPlate() {
    if (!QFile::exists(platePath()))
        return;
    if (!environment_.messages->question(controls_.window, QStringLiteral("提示"),
                                         QStringLiteral("要删除空背景照片吗？")))
        return;
    if (!QFile::remove(platePath()))
        tell(QStringLiteral("空背景照片无法删除：%1").arg(platePath()));
    // Runs after a failed removal too, so the note and the button follow what is really on disk.
    showPlate();
}

void PictureSettings::showPlate() {
    const QImage plate = storedCleanPlate(environment_);
    controls_.plateNote->setText(
        plate.isNull()
            ? QStringLiteral("空背景：未拍摄")
            : QStringLiteral("空背景：已拍摄（%1×%2）").arg(plate.width()).arg(plate.height()));
    // Depends on the file being there, not on its being readable: a damaged kbj.png is noted as
    // not shot, yet can still be cleared.
    controls_.clearPlate->setEnabled(QFile::exists(platePath()));
}
