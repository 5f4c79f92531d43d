/*
 * Loads the photo of the person and places it in the composition. Files and camera shots both
 * become a SubjectFile and pass through adopt, which replaces the picture in the shared booth
 * state or tells the operator why not. Fresh loads go on to freshPlacement, which resets the
 * placement and, with auto-framing on, lets frameSubject place the person found before the
 * composite is rebuilt. reloadForFinishedSize swaps in a picture read for the present finished
 * width and keeps the placement.
 */
#include "app/capture/subject_controller.h"

#include <QFileInfo>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "app/file_dialogs.h"
#include "capture/subject_file.h"
#include "imaging/auto_framing.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"

namespace {

// Says what kept the file from loading.
QString refusalText(const QString& path, SubjectFileError error) {
    const QString name = QFileInfo(path).fileName();
    switch (error) {
    case SubjectFileError::Missing:
        return QStringLiteral("找不到文件“%1”。").arg(name);
    case SubjectFileError::Unreadable:
        return QStringLiteral("无法读取文件“%1”（不是普通文件或没有读取权限）。").arg(name);
    case SubjectFileError::FileTooLarge:
        return QStringLiteral("文件“%1”太大（超过 512 MB），不能加载。").arg(name);
    case SubjectFileError::UnknownFormat:
        return QStringLiteral("“%1”不是可以加载的图片格式（可以加载 JPG、BMP、GIF、TIFF 和 PNG）。")
            .arg(name);
    case SubjectFileError::TooManyPixels:
        return QStringLiteral("图片“%1”的尺寸过大（超过一亿像素），不能加载。").arg(name);
    default:
        return QStringLiteral("图片“%1”已损坏或不完整，无法读出。").arg(name);
    }
}

} // namespace

SubjectController::SubjectController(const SubjectControls& controls,
                                     const AppEnvironment& environment, BoothState& state,
                                     BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), state_(state),
      composition_(composition) {
    connect(controls_.load, &QPushButton::clicked, this, &SubjectController::loadSubject);
}

void SubjectController::loadSubject() {
    // The live picture gives way to the loaded photo; the next preview click starts it again.
    emit loadStarted();
    const QString path = environment_.fileDialogs->openFile(
        controls_.window, kSubjectDialog.title.toString(), qtFileFilter(kSubjectDialog.filter));
    // Cancelling keeps the subject, but loadStarted has already gone out by then.
    if (path.isEmpty())
        return;
    // An edit record is not loaded as a picture: its path is handed on by signal and the current
    // subject stays as it is. Capitals in the ending match too.
    if (path.endsWith(QStringLiteral(".lumivex"), Qt::CaseInsensitive)) {
        emit editRecordChosen(path);
        return;
    }
    loadFreshSubject(path);
}

bool SubjectController::loadSubjectFile(const QString& path) {
    // The leading :: reaches the free loader; without it the name would find this method.
    return adopt(::loadSubjectFile(path, state_.finishedWidth), path);
}

bool SubjectController::loadFreshSubject(const QString& path) {
    return freshPlacement(loadSubjectFile(path));
}

bool SubjectController::loadFreshShot(const QString& path, std::span<const std::uint8_t> bitmap) {
    // Decodes the bytes in memory rather than the file. The path is still kept, since
    // reloadForFinishedSize reads the picture from there.
    return freshPlacement(adopt(loadSubjectPicture(bitmap, state_.finishedWidth), path));
}

bool SubjectController::adopt(SubjectFile file, const QString& path) {
    // Checked before anything changes, so a refused file leaves the current subject and its path
    // in place.
    if (!file.isLoaded()) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           refusalText(path, file.error));
        return false;
    }
    SubjectState& subject = state_.subject;
    releasePicture(subject.subjectPicture);
    subjectFilePath_ = path;
    subject.subjectPicture = std::move(file.picture);
    subject.subjectWidth = file.naturalSize.width();
    subject.subjectHeight = file.naturalSize.height();
    // The figure box belongs to the photo just replaced.
    state_.figure.reset();
    return true;
}

void SubjectController::reloadForFinishedSize() {
    SubjectState& subject = state_.subject;
    if (subjectFilePath_.isEmpty() || !subject.subjectPicture)
        return;
    SubjectFile file = ::loadSubjectFile(subjectFilePath_, state_.finishedWidth);
    // A failed read is silent and keeps the current picture. So does a different natural size,
    // which means the file no longer holds the same picture: with 3000 x 4000 recorded, a file now
    // 4000 x 3000 is not taken.
    if (!file.isLoaded() || file.naturalSize != QSize(subject.subjectWidth, subject.subjectHeight))
        return;
    releasePicture(subject.subjectPicture);
    subject.subjectPicture = std::move(file.picture);
}

bool SubjectController::freshPlacement(bool loaded) {
    if (!loaded)
        return false;
    state_.subject.resetPlacement();
    // frameSubject rebuilds the composite itself, so only the other branch does it here.
    if (state_.autoFraming)
        frameSubject();
    else
        composition_.rebuildComposite();
    return true;
}

// The person found in the photo is centred with the head near the top; a photo with nobody to
// find keeps the placement it has.
void SubjectController::frameSubject() {
    SubjectState& subject = state_.subject;
    if (!subject.subjectPicture)
        return;
    const MatteOptions options = state_.matteOptions(composition_.settings().tolerance);
    // Cleared before the search, so a photo with nobody found keeps no box from an earlier one.
    state_.figure.reset();
    if (const std::optional<FoundFigure> found = findFigureOf(subject, options)) {
        state_.figure = found->box;
        subject.setPlacement(
            framedPlacement(*found, QSize(subject.subjectWidth, subject.subjectHeight)));
    }
    composition_.rebuildComposite();
}
