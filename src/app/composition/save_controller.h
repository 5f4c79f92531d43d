#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/app_environment.h"
#include "imaging/image_bytes.h"

class QPushButton;
class QWidget;
struct BoothState;

// 按钮_保存: asks where to save the finished picture (保存文件通用对话框) and writes it there,
// whole or not at all, saying which (and why not) in a "提示" message. A typed known ending
// decides the format; otherwise the type chosen in the dialog's list does and its ending is
// added. Any existing file the save would replace (the picture, and the files written beside it)
// is named in a question first.
class SaveController : public QObject {
    Q_OBJECT
public:
    using PictureSource = std::function<ImageBytes()>;

    SaveController(QWidget* window, QPushButton* saveButton, const AppEnvironment& environment,
                   const BoothState& state, PictureSource finishedPicture, QObject* parent);

    void savePicture();
    // The existing files that saving a picture at a path would also replace beside it.
    void setFilesBeside(std::function<QStringList(const QString& picturePath)> filesBeside) {
        filesBeside_ = std::move(filesBeside);
    }

signals:
    // The picture was written whole at `path`.
    void pictureSaved(const QString& path);

private:
    bool confirmReplacing(const QString& path);
    void tell(const QString& text);

    QWidget* window_;
    const AppEnvironment& environment_;
    const BoothState& state_;
    PictureSource finishedPicture_;
    std::function<QStringList(const QString&)> filesBeside_;
};
