#include "app/capture/camera_controller.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "capture/video_source.h"
#include "core/atomic_file.h"
#include "platform/message_service.h"
#include "widgets/video_area.h"

namespace {

const QString kPreviewCaption = QStringLiteral("视频预览");
const QString kShootCaption = QStringLiteral("拍摄");

} // namespace

CameraController::CameraController(const CameraControls& controls,
                                   const AppEnvironment& environment, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), source_(environment.camera) {
    connect(controls_.button, &QPushButton::clicked, this, &CameraController::previewOrShoot);
    if (source_)
        connect(source_, &VideoSource::frameArrived, controls_.liveArea, &VideoArea::showFrame);
}

QString CameraController::shotFilePath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("1.bmp"));
}

void CameraController::listVideoSources() {
    sourceCount_ = source_ ? std::min(source_->sourceCount(), VideoSource::kMaxSources) : 0;
    QComboBox* list = controls_.sources;
    for (int i = 1; i <= sourceCount_; ++i)
        list->addItem(QString(), i);
    for (int i = 1; i <= list->count(); ++i) {
        source_->selectSource(i);
        list->setItemText(i - 1, source_->sourceName());
    }
    list->setCurrentIndex(0);
}

void CameraController::previewOrShoot() {
    if (sourceCount_ == 0 || source_->currentSource() == -1) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("没有来源或当前没使用它！"));
        return;
    }
    if (controls_.button->text() == kPreviewCaption)
        startPreview();
    else
        shoot();
}

void CameraController::startPreview() {
    controls_.button->setText(kShootCaption);
    source_->setPreview(true);
    controls_.liveArea->show();
    controls_.liveArea->raise();
}

void CameraController::shoot() {
    controls_.button->setText(kPreviewCaption);
    source_->setPreview(false);
    const QString shot = shotFilePath();
    const std::vector<std::uint8_t> bitmap = latestFrameBitmap(*source_);
    if (bitmap.empty() || !writeFileAtomically(shot, bitmap)) {
        controls_.liveArea->hide();
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("没有拍到画面，请重新拍摄。"));
        return;
    }
    emit shotTaken(shot, bitmap);
    controls_.liveArea->hide();
}
