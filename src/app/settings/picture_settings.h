#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include "app/app_environment.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The settings window's group for how the finished picture is made.
struct PictureSettingsControls {
    QWidget* window = nullptr;         // parent of the messages and dialogs
    QComboBox* matteMode = nullptr;    // 组合框_抠像方式: 精细, 标准
    QComboBox* finishedSize = nullptr; // 组合框_成品尺寸: 1024 x 768, 2048 x 1536, 3072 x 2304
    QPushButton* shootPlate = nullptr; // 按钮_拍摄空背景
    QPushButton* clearPlate = nullptr; // 按钮_清除空背景
    QLabel* plateNote = nullptr;       // 透明标签_空背景
    QCheckBox* autoFraming = nullptr;  // 复选框_自动构图
    QSpinBox* copyCap = nullptr;       // 数字框_份数上限
};

// 抠像方式 (`kxfs`), 成品尺寸 (`cpcc`), 自动构图 (`zdgt`) and the most copies one print may ask
// for (`dyfs`), stored in "pzsz.ini" as soon as they
// are chosen, and the clean plate: the operator's shot of the empty backdrop, kept as "kbj.png" in
// the run directory. 拍摄空背景 takes the camera's latest frame when the camera has one, else a
// photo of the empty backdrop chosen by the operator; an existing plate is replaced only when the
// operator agrees. 清除空背景 removes it after asking.
class PictureSettings : public QObject {
    Q_OBJECT
public:
    PictureSettings(const PictureSettingsControls& controls, const AppEnvironment& environment,
                    QObject* parent);

    // The stored choices and whether a plate is kept, as the window opens.
    void showStored();
    void chooseMatteMode(int index);
    void chooseFinishedSize(int index);
    void chooseAutoFraming(bool on);
    void chooseCopyCap(int copies);
    void shootCleanPlate();
    void clearCleanPlate();

    // The clean plate kept in `runDirectory`'s "kbj.png"; null when there is none or it cannot be
    // read.
    static QImage storedCleanPlate(const AppEnvironment& environment);

private:
    // The empty backdrop: the camera's latest frame, else a photo the operator chooses; null when
    // there is none (the operator has been told why).
    QImage emptyBackdrop();
    void showPlate();
    void tell(const QString& text);
    QString settingsPath() const;
    QString platePath() const;

    PictureSettingsControls controls_;
    const AppEnvironment& environment_;
};
