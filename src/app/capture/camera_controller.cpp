#include "app/capture/camera_controller.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "app/capture/key_colour_controller.h"
#include "app/main_window.h"
#include "platform/message_service.h"
#include "app/capture/subject_controller.h"
#include "widgets/video_area.h"
#include "core/atomic_file.h"
#include "capture/video_source.h"
#include "ui_main_window.h"

namespace {

const QString kPreviewCaption = QStringLiteral("视频预览");
const QString kShootCaption = QStringLiteral("拍摄");
constexpr QStringView kAutoLoadFile = u"取色图1.jpg";

} // namespace

CameraController::CameraController(MainWindow& window, VideoSource* source,
                                   SubjectController& subject, KeyColourController& keyColours)
    : QObject(&window), window_(window), source_(source), subject_(subject),
      keyColours_(keyColours) {
    connect(window.ui().按钮_视频预览, &QPushButton::clicked, this,
            &CameraController::previewOrShoot);
    if (source_)
        connect(source_, &VideoSource::frameArrived, window.ui().视频设备, &VideoArea::showFrame);
}

QString CameraController::shotFilePath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("1.bmp"));
}

void CameraController::listVideoSources() {
    sourceCount_ = source_ ? std::min(source_->sourceCount(), VideoSource::kMaxSources) : 0;
    QComboBox* list = window_.ui().组合框2;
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
        window_.environment().messages->information(&window_, QStringLiteral("提示"),
                                                    QStringLiteral("没有来源或当前没使用它！"));
        return;
    }
    if (window_.ui().按钮_视频预览->text() == kPreviewCaption)
        startPreview();
    else
        shoot();
}

void CameraController::startPreview() {
    Ui::MainWindow& ui = window_.ui();
    ui.按钮_视频预览->setText(kShootCaption);
    source_->setPreview(true);
    ui.视频设备->show();
    ui.视频设备->raise();
}

void CameraController::shoot() {
    Ui::MainWindow& ui = window_.ui();
    ui.按钮_视频预览->setText(kPreviewCaption);
    source_->setPreview(false);
    const QString shot = shotFilePath();
    if (!saveLatestFrame(*source_, shot)) {
        ui.视频设备->hide();
        window_.environment().messages->information(&window_, QStringLiteral("提示"),
                                                    QStringLiteral("没有拍到画面，请重新拍摄。"));
        return;
    }
    if (subject_.loadFreshSubject(shot) && keyColours_.autoLoadOn())
        keyColours_.storePickPicture(readWholeFile(shot), kAutoLoadFile.toString());
    ui.视频设备->hide();
}
