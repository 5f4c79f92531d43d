// Every text of both programs' windows, in every skin: rendered on the offscreen platform and
// measured against what is painted behind it. The controls are found by their kind, so controls a
// window gains later are measured without a change here.
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/capture/burst_window.h"
#include "app/composition/preview_window.h"
#include "app/main_window.h"
#include "app/sheets/id_photo_window.h"
#include "app/sheets/sticker_window.h"
#include "app/splash_window.h"
#include "imaging/final_picture.h"
#include "installer/installer_window.h"
#include "platform/recording_services.h"
#include "skin/skin.h"
#include "text_contrast.h"

namespace {

// A disabled control's text stands out from its background at most this share of the enabled
// control's contrast, and at least this much: clearly quieter, still there.
constexpr double kDisabledShare = 0.67;
constexpr double kDisabledLeast = 1.5;

struct ControlLooks {
    std::optional<TextLook> enabled;
    std::optional<TextLook> disabled;
};

// The control's text measured enabled and disabled; its own enabled state is put back.
ControlLooks measureBothStates(QWidget& control) {
    const bool disabledItself = control.testAttribute(Qt::WA_ForceDisabled);
    ControlLooks looks;
    control.setEnabled(true);
    if (control.isEnabled())
        looks.enabled = measureText(control);
    control.setEnabled(false);
    looks.disabled = measureText(control);
    control.setEnabled(!disabledItself);
    return looks;
}

// The open list of a combo box, its current item selected.
std::optional<TextLook> measureOpenList(QComboBox& combo) {
    if (!combo.isEnabled() || combo.count() == 0)
        return std::nullopt;
    combo.showPopup();
    QApplication::processEvents();
    std::optional<TextLook> look = measureText(*combo.view());
    combo.hidePopup();
    return look;
}

// Measures every text control of `window` in every skin; returns the names of the controls
// measured.
std::set<QString> expectReadableInEverySkin(QWidget& window) {
    applySkin(0);
    std::vector<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->window() == &window && showsText(*control))
            controls.push_back(control);
    std::set<QString> measured;
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        applySkin(skin);
        QApplication::processEvents();
        for (QWidget* control : controls) {
            const ControlLooks looks = measureBothStates(*control);
            const QString name = describe(*control);
            if (looks.enabled) {
                measured.insert(control->objectName());
                EXPECT_GE(looks.enabled->contrast, kReadableContrast)
                    << "skin " << skin << ": " << qPrintable(name) << " text "
                    << qPrintable(looks.enabled->text.name());
            }
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                const std::optional<TextLook> list = measureOpenList(*combo);
                if (list) {
                    EXPECT_GE(list->contrast, kReadableContrast)
                        << "skin " << skin << ": the list of " << qPrintable(name) << " text "
                        << qPrintable(list->text.name());
                }
            }
            if (looks.disabled) {
                EXPECT_GE(looks.disabled->contrast, kDisabledLeast)
                    << "skin " << skin << ": disabled " << qPrintable(name);
                if (looks.enabled) {
                    EXPECT_LE(looks.disabled->contrast, looks.enabled->contrast * kDisabledShare)
                        << "skin " << skin << ": " << qPrintable(name)
                        << " looks the same disabled, text "
                        << qPrintable(looks.disabled->text.name()) << " against "
                        << qPrintable(looks.enabled->text.name());
                }
            }
        }
    }
    return measured;
}

void expectMeasured(const std::set<QString>& measured, std::initializer_list<const char*> names) {
    for (const char* name : names)
        EXPECT_TRUE(measured.count(QString::fromUtf8(name))) << name;
}

class SkinReadabilityTest : public ::testing::Test {
protected:
    void TearDown() override { applySkin(0); }

    MainWindow& mainWindow() {
        if (!main_) {
            main_ = std::make_unique<MainWindow>(
                AppEnvironment{run_.path(), &messages_, &fileDialogs_, &desktop_});
            main_->show();
        }
        return *main_;
    }

    QTemporaryDir run_;
    RecordingMessageService messages_;
    RecordingFileDialogService fileDialogs_;
    RecordingDesktopService desktop_;
    RecordingFolderDialogService folders_;
    std::unique_ptr<MainWindow> main_;
};

// The frame line leaves a gap for the title; under the high-contrast skins that line is the
// title's own colour, so measuring against the line would find the title unreadable.
TEST_F(SkinReadabilityTest, GroupBoxTitleIsMeasuredOnWhatIsBehindIt) {
    QWidget window;
    window.resize(260, 90);
    auto* box = new QGroupBox(QStringLiteral("背景颜色"), &window);
    box->setGeometry(6, 6, 244, 80);
    window.show();
    applySkin(28); // white title and frame line on black
    QApplication::processEvents();
    const ControlLooks looks = measureBothStates(*box);
    ASSERT_TRUE(looks.enabled && looks.disabled);
    EXPECT_GT(looks.enabled->contrast, 18);
    EXPECT_GT(looks.enabled->text.lightness(), 240);
    EXPECT_GT(looks.disabled->contrast, 4.5); // grey on black
    EXPECT_LT(looks.disabled->text.lightness(), 160);
    EXPECT_EQ(box->title(), QStringLiteral("背景颜色"));
    EXPECT_TRUE(box->styleSheet().isEmpty());
    EXPECT_FALSE(box->property("measureHidesTitle").isValid());
}

TEST_F(SkinReadabilityTest, MainWindow) {
    const std::set<QString> measured = expectReadableInEverySkin(mainWindow());
    expectMeasured(measured, {"标签_滤色调节", "标签_缩放调节", "标签_移动调节", "标签7", "标签1",
                              "按钮_设置", "编辑框_跳转", "组合框_图库选择", "单选框_用户图库",
                              "透明标签_当前"});
}

// Opened the way the operator opens it, so it is measured with whatever it holds.
TEST_F(SkinReadabilityTest, SettingsWindow) {
    MainWindow& main = mainWindow();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QWidget* settings = QApplication::activeModalWidget();
        ASSERT_NE(settings, nullptr);
        opened = true;
        expectReadableInEverySkin(*settings);
        settings->close();
    });
    main.findChild<QPushButton*>(QStringLiteral("按钮_设置"))->click();
    EXPECT_TRUE(opened);
}

TEST_F(SkinReadabilityTest, PreviewAndSplashWindows) {
    FinalPictureBuilder builder;
    PreviewWindow preview(builder, FinalPictureSources{}, nullptr);
    SplashWindow splash;
    preview.show();
    splash.show();
    expectReadableInEverySkin(preview);
    expectReadableInEverySkin(splash);
}

TEST_F(SkinReadabilityTest, SheetAndBurstWindows) {
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(20, 176, 42));
    const SheetServices services{&messages_, &fileDialogs_, nullptr};
    IdPhotoWindow ids(photo, colourFromRgb(20, 176, 42), services, nullptr);
    StickerWindow stickers({photo}, services, nullptr);
    BurstWindow burst(QList<QImage>{photo, photo}, nullptr);
    for (QWidget* window : std::initializer_list<QWidget*>{&ids, &stickers, &burst}) {
        window->show();
        expectReadableInEverySkin(*window);
    }
}

TEST_F(SkinReadabilityTest, InstallerWindow) {
    InstallerWindow installer(
        InstallerEnvironment{run_.path(), run_.path(), run_.path(), &messages_, &folders_});
    installer.show();
    const std::set<QString> measured = expectReadableInEverySkin(installer);
    expectMeasured(measured, {"透明标签2", "编辑框2", "编辑框1", "进度提示标签", "超级按钮_取消",
                              "超级按钮_目录"});
}

} // namespace
