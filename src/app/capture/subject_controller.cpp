#include "app/capture/subject_controller.h"

#include <QFileInfo>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/composition/composition_controller.h"
#include "platform/file_dialog_service.h"
#include "app/file_dialogs.h"
#include "platform/file_filter.h"
#include "app/main_window.h"
#include "platform/message_service.h"
#include "capture/subject_file.h"
#include "ui_main_window.h"

namespace {

QString refusalText(const QString& path, SubjectFileError error) {
    const QString name = QFileInfo(path).fileName();
    if (error == SubjectFileError::Unreadable)
        return QStringLiteral("无法打开文件“%1”。").arg(name);
    return QStringLiteral("“%1”不是可以加载的图片（文件已损坏、格式不支持或尺寸过大）。").arg(name);
}

} // namespace

SubjectController::SubjectController(MainWindow& window) : QObject(&window), window_(window) {
    connect(window.ui().按钮_加载, &QPushButton::clicked, this, &SubjectController::loadSubject);
}

void SubjectController::loadSubject() {
    Ui::MainWindow& ui = window_.ui();
    // The live picture gives way to the loaded photo; the next preview click starts it again.
    ui.按钮_视频预览->setText(QStringLiteral("视频预览"));
    ui.视频设备->hide();
    const QString path = window_.environment().fileDialogs->openFile(
        &window_, kSubjectDialog.title.toString(), qtFileFilter(kSubjectDialog.filter));
    if (path.isEmpty())
        return;
    loadFreshSubject(path);
}

bool SubjectController::loadSubjectFile(const QString& path) {
    SubjectFile file = ::loadSubjectFile(path);
    if (!file.isLoaded()) {
        window_.environment().messages->information(&window_, QStringLiteral("提示"),
                                                    refusalText(path, file.error));
        return false;
    }
    SubjectState& subject = window_.state().subject;
    releasePicture(subject.subjectPicture);
    subjectFilePath_ = path;
    subject.subjectPicture = std::move(file.picture);
    subject.subjectWidth = file.naturalSize.width();
    subject.subjectHeight = file.naturalSize.height();
    return true;
}

bool SubjectController::loadFreshSubject(const QString& path) {
    if (!loadSubjectFile(path))
        return false;
    window_.state().subject.resetPlacement();
    window_.composition().rebuildComposite();
    return true;
}
