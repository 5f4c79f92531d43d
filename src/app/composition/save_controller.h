#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "imaging/image_bytes.h"

class QPushButton;
class QWidget;
struct BoothState;

// 按钮_保存: asks where to save the finished picture (保存文件通用对话框) and writes it there in
// the format its name ends in, whole or not at all, saying which in a "提示" message.
class SaveController : public QObject {
    Q_OBJECT
public:
    using PictureSource = std::function<ImageBytes()>;

    SaveController(QWidget* window, QPushButton* saveButton, const AppEnvironment& environment,
                   const BoothState& state, PictureSource finishedPicture, QObject* parent);

    void savePicture();

signals:
    // The picture was written whole at `path`.
    void pictureSaved(const QString& path);

private:
    void tell(const QString& text);

    QWidget* window_;
    const AppEnvironment& environment_;
    const BoothState& state_;
    PictureSource finishedPicture_;
};
