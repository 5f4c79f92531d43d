/*
 * Runs one camera through a live picture and a shot. The live flag kept in BoothModes decides what
 * a button click does: start the source, or stop it and save its latest frame. Arriving frames
 * keep restarting a stall timer; a failed source and a silent one both end in endWithMessage.
 * Shots, failures and photo loading all leave the live picture through stopPreview, so timer,
 * flag, source and live area change together.
 */
#include "app/capture/camera_controller.h"

#include <QComboBox>
#include <QPushButton>

#include "app/booth_modes.h"
#include "core/working_folder.h"
#include "platform/message_service.h"
#include "widgets/video_area.h"

namespace {

const QString kTitle = QStringLiteral("提示");

} // namespace

CameraController::CameraController(const CameraControls& controls, BoothModes& modes,
                                   const AppEnvironment& environment, QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), environment_(environment),
      source_(environment.camera) {
    connect(controls_.button, &QPushButton::clicked, this, &CameraController::previewOrShoot);
    stall_.setSingleShot(true);
    stall_.setInterval(kStallTimeoutMs);
    connect(&stall_, &QTimer::timeout, this, &CameraController::stalled);
    if (!source_)
        return;
    connect(source_, &VideoSource::frameArrived, this, &CameraController::noteFrame);
    connect(source_, &VideoSource::failed, this, &CameraController::sourceFailed);
}

void CameraController::listVideoSources() {
    sourceCount_ = source_ ? std::min(source_->sourceCount(), VideoSource::kMaxSources) : 0;
    QComboBox* list = controls_.sources;
    for (int i = 1; i <= sourceCount_; ++i)
        list->addItem(QString(), i);
    // sourceName() takes no index, so each source is selected in turn to read its name.
    for (int i = 1; i <= list->count(); ++i) {
        source_->selectSource(i);
        list->setItemText(i - 1, source_->sourceName());
    }
    list->setCurrentIndex(0);
}

bool CameraController::hasUsableSource() const {
    // The count is non-zero only with a camera, so this order keeps a null source_ from being
    // used.
    return sourceCount_ != 0 && source_->currentSource() != -1;
}

void CameraController::previewOrShoot() {
    if (!hasUsableSource()) {
        environment_.messages->information(controls_.window, kTitle,
                                           QStringLiteral("没有来源或当前没使用它！"));
        return;
    }
    if (isPreviewing())
        shoot();
    else
        startPreview();
}

bool CameraController::isPreviewing() const {
    return modes_.cameraLive();
}

bool CameraController::ensurePreview() {
    if (!hasUsableSource()) {
        environment_.messages->information(controls_.window, kTitle,
                                           QStringLiteral("没有来源或当前没使用它！"));
        return false;
    }
    if (!isPreviewing())
        startPreview();
    // Asked again because the source may report a failure before startPreview returns, and the
    // live flag is then off already.
    return isPreviewing();
}

void CameraController::startPreview() {
    // Flag and name are set before the source opens: endWithMessage needs the flag to show its
    // message and the name to fill it.
    modes_.setCameraLive(true);
    previewedName_ = source_->sourceName();
    controls_.liveArea->show();
    controls_.liveArea->raise();
    stall_.start();
    // Last: a source that cannot be opened reports it at once and the preview ends again.
    source_->setPreview(true);
}

void CameraController::stopPreview() {
    stall_.stop();
    modes_.setCameraLive(false);
    if (source_)
        source_->setPreview(false);
    controls_.liveArea->hide();
}

void CameraController::giveWayToPhoto() {
    if (isPreviewing())
        stopPreview();
    controls_.liveArea->hide();
}

void CameraController::shoot() {
    stopPreview();
    // Read after the preview has stopped, so the source must still hold its last frame then. A
    // failure here or at the write leaves the live picture off, and the next click starts it
    // again.
    const std::vector<std::uint8_t> bitmap = latestFrameBitmap(*source_);
    if (bitmap.empty()) {
        environment_.messages->information(controls_.window, kTitle,
                                           QStringLiteral("没有拍到画面，请重新拍摄。"));
        return;
    }
    // Every shot gets a new file of its own: an earlier shot a record or sheet still uses stays.
    WorkingFolder& folder = *environment_.workingFolder;
    const QString shot = folder.writeNewFile(u"1", u"bmp", bitmap);
    if (shot.isEmpty()) {
        environment_.messages->information(
            controls_.window, kTitle, QStringLiteral("照片没有保存：%1。").arg(folder.failure()));
        return;
    }
    emit shotTaken(shot, bitmap);
}

void CameraController::noteFrame() {
    // A late frame after stopPreview must not arm the timer again. While it runs, each frame moves
    // the deadline: with 3000 ms, a frame at 2900 ms moves it to 5900 ms.
    if (stall_.isActive())
        stall_.start();
}

void CameraController::sourceFailed(VideoSource::Failure failure) {
    if (failure == VideoSource::Failure::Busy)
        endWithMessage(QStringLiteral("视频来源“%1”正被其他程序使用，无法打开。"));
    else
        endWithMessage(QStringLiteral("视频来源“%1”已断开，预览已停止。"));
}

void CameraController::stalled() {
    endWithMessage(QStringLiteral("视频来源“%1”没有送来画面，预览已停止。"));
}

void CameraController::endWithMessage(const QString& text) {
    // A live picture already given way to a loaded photo ends quietly.
    const bool shown = isPreviewing();
    // Clears the live flag, which is why it was read first.
    stopPreview();
    if (!shown)
        return;
    emit previewFailed();
    environment_.messages->information(controls_.window, kTitle, text.arg(previewedName_));
}
