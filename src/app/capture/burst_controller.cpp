/*
 * Takes a timed series of shots from the live camera and lets the operator pick one. A single
 * one-shot timer drives both phases: while countdown_ is above zero a tick counts down, afterwards
 * it takes a shot, and each step arms the next. A burst ends through endShots, or through abandon
 * when the preview fails; both restore the held buttons, empty shots_ and emit finished.
 */
#include "app/capture/burst_controller.h"

#include <QPushButton>

#include "app/capture/burst_window.h"
#include "app/capture/camera_controller.h"
#include "capture/video_source.h"
#include "core/booth_settings.h"
#include "core/working_folder.h"
#include "imaging/bitmap_conversion.h"
#include "platform/message_service.h"
#include "widgets/video_area.h"

BurstController::BurstController(const BurstControls& controls, const AppEnvironment& environment,
                                 CameraController& camera, std::function<LiveKeyInput()> keyInput,
                                 QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), camera_(camera),
      keyInput_(std::move(keyInput)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &BurstController::tick);
    connect(controls_.burstButton, &QPushButton::clicked, this, &BurstController::startBurst);
    connect(&camera_, &CameraController::previewFailed, this, &BurstController::abandon);
}

void BurstController::startBurst() {
    if (running_ || !camera_.ensurePreview())
        return;
    // Read afresh for each burst, so changed settings apply from the next burst and never alter a
    // running one.
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    shotsWanted_ = settings.burstShots();
    shotInterval_ = settings.burstInterval();
    shotsTaken_ = 0;
    shots_.clear();
    writeFailure_.clear();
    running_ = true;
    holdControls();
    countdown_ = kCountdownFrom;
    showCountdown();
}

void BurstController::showCountdown() {
    controls_.liveArea->setOverlayText(QString::number(countdown_));
    emit countdownShown(countdown_);
    timer_.start(countdownStep_);
}

void BurstController::tick() {
    if (countdown_ > 0)
        countdownTick();
    else
        takeShot();
}

void BurstController::countdownTick() {
    // Counting from 3, the captions 3, 2 and 1 stand for one step each, and the tick that reaches
    // 0 clears the caption and shoots at once. countdown_ then stays 0, which sends later ticks to
    // takeShot.
    if (--countdown_ > 0) {
        showCountdown();
        return;
    }
    controls_.liveArea->setOverlayText(QString());
    takeShot();
}

void BurstController::takeShot() {
    // Counted before the attempt, so a failed one uses up its turn and the burst can't run on.
    // With four wanted and no frame at the second, three shots remain, numbered 1, 3 and 4.
    ++shotsTaken_;
    const VideoSource& source = *camera_.source();
    Shot shot{{}, latestFrameBitmap(source), source.latestFrame()};
    // A moment without a frame, or a file that cannot be written, gives no shot. Each shot is a
    // new file, so no burst touches the shots of an earlier one.
    if (!shot.bitmap.empty()) {
        WorkingFolder& folder = *environment_.workingFolder;
        shot.path =
            folder.writeNewFile(QStringLiteral("连拍%1").arg(shotsTaken_), u"bmp", shot.bitmap);
        if (shot.path.isEmpty()) {
            writeFailure_ = folder.failure();
        } else {
            shots_.push_back(std::move(shot));
            // The shot has been moved from, so its path is read from the stored element.
            emit shotSaved(shotsTaken_, shots_.back().path);
        }
    }
    if (shotsTaken_ < shotsWanted_)
        timer_.start(shotInterval_);
    else
        endShots();
}

void BurstController::endShots() {
    // Cleared before the preview stops and the modal windows run, so a preview failure meanwhile
    // makes abandon return early instead of emptying shots_ under the picker.
    running_ = false;
    camera_.stopPreview();
    releaseControls();
    if (shots_.empty() && !writeFailure_.isEmpty()) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("照片没有保存：%1。").arg(writeFailure_));
    } else if (shots_.empty()) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("没有拍到画面，请重新拍摄。"));
    } else if (!offerShots()) {
        dropShotFiles(); // nobody will use the shots of a cancelled burst
    }
    shots_.clear();
    emit finished();
}

bool BurstController::offerShots() {
    BurstWindow picker(keyedThumbnails(), controls_.window);
    // Accepting without a choice counts as cancelling, and the caller then deletes the files.
    if (picker.exec() != QDialog::Accepted || picker.pickedShot() < 0)
        return false;
    // The thumbnails are in the order of shots_, so the picked index fits both. The reference
    // holds because shots_ is cleared only after this method returns.
    const Shot& picked = shots_[std::size_t(picker.pickedShot())];
    QStringList paths;
    for (const Shot& shot : shots_)
        paths.append(shot.path);
    emit burstKept(paths);
    emit shotPicked(picked.path, picked.bitmap);
    return true;
}

void BurstController::dropShotFiles() {
    for (const Shot& shot : shots_)
        environment_.workingFolder->removeFile(shot.path);
}

QList<QImage> BurstController::keyedThumbnails() const {
    // Fetched once, so all thumbnails are keyed with the same values.
    const LiveKeyInput input = keyInput_();
    QList<QImage> thumbnails;
    for (const Shot& shot : shots_)
        thumbnails.append(qImageFromImageBytes(keyLiveFrame(shot.frame, input)));
    return thumbnails;
}

void BurstController::abandon() {
    if (!running_)
        return;
    running_ = false;
    timer_.stop();
    controls_.liveArea->setOverlayText(QString());
    releaseControls();
    dropShotFiles();
    shots_.clear();
    emit finished();
}

void BurstController::holdControls() {
    held_.clear();
    for (QPushButton* button :
         {controls_.burstButton, controls_.previewButton, controls_.retouchButton}) {
        // The earlier state is kept with each button, so one that was already disabled stays so
        // after the burst.
        held_.emplace_back(button, button->isEnabled());
        button->setEnabled(false);
    }
}

void BurstController::releaseControls() {
    for (const auto& [button, wasEnabled] : held_)
        button->setEnabled(wasEnabled);
    // Emptied so that a repeated release changes nothing.
    held_.clear();
}
