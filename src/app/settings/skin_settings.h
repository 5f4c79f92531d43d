#pragma once

#include <QObject>
#include <QString>

#include "app/app_environment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The lower group of the settings window.
struct SkinSettingsControls {
    QWidget* window = nullptr;   // parent of the messages
    QComboBox* skins = nullptr;  // 组合框_图库选择: the heading and the five offered skins
    QPushButton* save = nullptr; // 按钮_保存
    QLabel* skinNote = nullptr;  // 透明标签_皮肤提示
    QLineEdit* undoDepth = nullptr; // 编辑框_撤销次数
    QPushButton* confirm = nullptr; // 按钮_确定
};

// Choosing, previewing and saving the skin, and saving the undo depth, in "pzsz.ini". A skin
// chosen in the list shows at once; only 保存 stores it, and restoreSavedSkin() brings back the
// stored one.
class SkinSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxUndoDepth = 20;

    SkinSettings(const SkinSettingsControls& controls, const AppEnvironment& environment,
                 QObject* parent);

    // The note for the stored skin and the stored undo depth, as the window opens.
    void showStored();
    void previewSkin(int index);
    void saveSkin();
    void saveUndoDepth();
    void restoreSavedSkin();

private:
    void tell(const QString& text);
    QString settingsPath() const;

    SkinSettingsControls controls_;
    const AppEnvironment& environment_;
};
