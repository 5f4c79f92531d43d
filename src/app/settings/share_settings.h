#pragma once

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "core/booth_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// The settings window's 分享 group.
struct ShareSettingsControls {
    QWidget* window = nullptr;
    QCheckBox* on = nullptr;         // 复选框_开启分享
    QSpinBox* port = nullptr;        // 数字框_分享端口
    QComboBox* network = nullptr;    // 组合框_分享网络
    QPushButton* wifi = nullptr;     // 按钮_照相亭WiFi
    QPushButton* pictures = nullptr; // 按钮_分享的照片
    QLabel* status = nullptr;        // 标签_分享状态
    QLabel* check = nullptr;         // 标签_分享自检
    QCheckBox* shots = nullptr;      // 复选框_分享拍摄
    QCheckBox* codes = nullptr;      // 复选框_印二维码
    QLineEdit* pin = nullptr;        // 编辑框_相册密码
    QPushButton* setPin = nullptr;   // 按钮_设置相册密码
    QLabel* pinState = nullptr;      // 标签_相册状态
};

// Sharing with guests, stored in pzsz.ini as soon as chosen (`fxkg`, `fxdk`, `fxjk`, `fxps`,
// `fxew`, `fxmm`) and applied at once: the server starts, moves or stops, and the group shows
// the guests' address and whether the guest page could be reached through it (green or red).
// The event gallery's PIN is kept only as a hash. 照相亭 Wi-Fi opens the Wi-Fi window, 分享的照片
// the list of shared pictures.
class ShareSettings : public QObject {
    Q_OBJECT
public:
    ShareSettings(const ShareSettingsControls& controls, const AppEnvironment& environment,
                  QObject* parent);

    void showStored();
    void choose(const BoothSettings::ShareChoices& choices);
    void setPin();
    void openWifi();
    void openSharedPictures();

private:
    BoothSettings::ShareChoices shown() const;
    void fillNetworks(const QString& chosen);
    void showStatus();
    void showCheck(bool reachable, const QString& text);
    void showPinState(const BoothSettings::ShareChoices& choices);

    ShareSettingsControls controls_;
    const AppEnvironment& environment_;
};
