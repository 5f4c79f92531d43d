/*
 * Checks how a key colour is tried out, chosen and stored, using the key-colour panel on a bench
 * instead of the whole window. Hovering over the pick canvas passes a colour to the picker and two
 * canvases for show, while a click or a choice in the picker commits it to the shared state, saves
 * it and rebuilds the composite. The committed colour starts as red and the subject's backdrop is
 * green, so the preview turns from green to blue once green is the key. The remaining tests cover
 * the pick picture, its stored file and the buttons that load or clear it.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/capture/key_colour_controller.h"
#include "booth_bench.h"
#include "capture_fixtures.h"
#include "core/atomic_file.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_conversion.h"
#include "ordinary_user_access.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

using namespace capture_fixture;

// A committed key colour of red read from the settings as the window opens, with a
// green-backdrop subject over a blue background, and the key-colour panel with its controller.
class KeyColourTest : public BoothBench {
protected:
    // The settings are written first, because restoreSavedKeyColour reads the committed red from
    // them. The subject is then put straight into the state, which draws nothing by itself: a test
    // sees a composite after it calls rebuildComposite or after the controller does.
    void SetUp() override {
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kRed) + "\n");
        add<QLabel>("标签_颜色值", {136, 24})->setVisible(false);
        add<QLabel>("透明标签_置颜色", {168, 144});
        controller = new KeyColourController(
            KeyColourControls{&window, pickCanvas, keyPicker, find<QLabel>("标签_颜色值"),
                              find<QLabel>("透明标签_置颜色"),
                              addButton("按钮_手动加载", "手动加载"),
                              addButton("按钮_加载清除", "加载图片"),
                              addButton("按钮_自动加载", "自动加载(关)"), scratch, outputScratch},
            environment, state, *composition, &window);
        controller->restoreSavedKeyColour();
        showBench();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        canvas("画板1_背景").setBackgroundPicture(imageBytesFromQImage(blue));
        state.subject.subjectPicture = loadPicture(bitmapBytes(greenBackdropPhoto(2000, 1500)));
        state.subject.subjectWidth = 2000;
        state.subject.subjectHeight = 1500;
    }

    ColourPicker* picker() { return keyPicker; }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QString readout() { return find<QLabel>("标签_颜色值")->text(); }
    // The left half, x 0 to 63, is green and the right half blue, so 10, 10 picks green and 100,
    // 10 picks blue.
    void showPickPicture() {
        QImage pick(128, 96, QImage::Format_RGB32);
        pick.fill(toQColor(kBlue));
        QPainter(&pick).fillRect(0, 0, 64, 96, toQColor(kGreen));
        canvas("画板6_取色").setBackgroundPicture(imageBytesFromQImage(pick));
    }
    // Sent without a button, which makes it a hover and not a drag or a click.
    void moveOverPick(QPoint at) { sendMouse(pickCanvas, QEvent::MouseMove, at); }
    // The 2000 x 1500 photo is drawn at a tenth of its size from 180, 180, and its red block
    // begins a quarter of the way in, at about 230, 217. The point 185, 185 therefore shows the
    // backdrop: green while it is kept, blue once it is keyed out.
    Colour previewAtSubjectBackdrop() { return canvas("画板4_预览").pointColour(185, 185); }

    KeyColourController* controller = nullptr;
};

TEST_F(KeyColourTest, HoverPreviewsAndTheMarginRestoresTheCommittedColour) {
    showPickPicture();
    const QByteArray before = settingsBytes();
    moveOverPick({10, 10});
    // Pure green has 255 in the second byte of the colour number, and 255 x 256 gives 65280.
    EXPECT_EQ(readout(), QStringLiteral("颜色值：65280"));
    EXPECT_EQ(picker()->colour(), kGreen);
    EXPECT_EQ(canvas("画板5_合成").backgroundColour(), kGreen);
    EXPECT_EQ(canvas("画板11_合成").backgroundColour(), kGreen);
    // A hover must leave the committed colour and the settings file alone; the canvases show green
    // while the state still holds red.
    EXPECT_EQ(state.keyColour, kRed);
    EXPECT_EQ(settingsBytes(), before);

    // The label is larger than the pick picture and forms the margin around it. Moving onto it
    // counts as leaving the picture and brings the committed red back.
    sendMouse(find<QLabel>("透明标签_置颜色"), QEvent::MouseMove, {2, 2});
    EXPECT_EQ(picker()->colour(), kRed);
    EXPECT_EQ(canvas("画板5_合成").backgroundColour(), kRed);
    EXPECT_EQ(canvas("画板11_合成").backgroundColour(), kRed);
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(KeyColourTest, ClickCommitsSavesAndRecomposesWithTheNewKey) {
    showPickPicture();
    // Draws the starting composite explicitly, as SetUp only filled in the state. After the click
    // below no such call is made, so the change to blue comes from the controller.
    composition->rebuildComposite();
    EXPECT_EQ(previewAtSubjectBackdrop(), kGreen); // keyed on red: the backdrop stays
    CanvasWidget* pick = pickCanvas;
    // Hovering over blue beforehand shows that the colour under the press is committed, not the
    // one last hovered over.
    moveOverPick({100, 10}); // blue first, then the click lands on green
    sendMouse(pick, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    sendMouse(pick, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(state.keyColour, kGreen);
    EXPECT_TRUE(settingsBytes().contains("[pzsz]"));
    EXPECT_TRUE(settingsBytes().contains("ysz=65280"));
    EXPECT_EQ(previewAtSubjectBackdrop(), kBlue); // the backdrop is keyed out now
}

TEST_F(KeyColourTest, PickerChoiceRecoloursTheEmptyPickCanvasAndIsSaved) {
    // The chooser stands in for the colour dialog, which would otherwise wait for a person.
    picker()->setChooser([](const QColor&, QWidget*) { return toQColor(kGreen); });
    QTest::mouseClick(picker(), Qt::LeftButton);
    // Without a picture the pick canvas shows its background colour, so its middle turns to the
    // chosen green.
    EXPECT_EQ(canvas("画板6_取色").pointColour(64, 48), kGreen);
    EXPECT_EQ(canvas("画板5_合成").backgroundColour(), kGreen);
    EXPECT_EQ(state.keyColour, kGreen);
    EXPECT_TRUE(settingsBytes().contains("ysz=65280"));
    EXPECT_EQ(previewAtSubjectBackdrop(), kBlue);
}

TEST_F(KeyColourTest, ManualPickPictureIsStoredAndToggledOnAndOff) {
    const QString file = runFile(QStringLiteral("photo.bmp"));
    writeFile(file, bitmapBytes(greenBackdropPhoto(256, 192)));
    fileDialogs.chosen = file;
    QTest::mouseClick(button("按钮_手动加载"), Qt::LeftButton);
    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    EXPECT_EQ(fileDialogs.asked[0].title, QStringLiteral("加载图片"));
    EXPECT_TRUE(fileDialogs.asked[0].filter.contains(QStringLiteral("PNG(*.png)")));
    // The 256 x 192 bitmap is stored as a JPEG of 128 x 96, and the canvas must hold exactly the
    // bytes of that file.
    const auto stored = readWholeFile(runFile(QStringLiteral("取色图.jpg")));
    EXPECT_EQ(jpegSize(stored), QSize(128, 96));
    EXPECT_EQ(canvas("画板6_取色").backgroundPicture(), stored);

    // Loading by hand leaves the toggle at its load step: the first click shows the stored picture
    // and offers to clear it, the second clears it.
    QPushButton* toggle = button("按钮_加载清除");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), QStringLiteral("清除图片"));
    EXPECT_EQ(canvas("画板6_取色").backgroundPicture(), stored);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), QStringLiteral("加载图片"));
    EXPECT_TRUE(canvas("画板6_取色").backgroundPicture().empty());
    EXPECT_EQ(canvas("画板6_取色").pointColour(5, 5), kRed); // the key colour shows
}

TEST_F(KeyColourTest, CancelledOrUnreadablePickLeavesTheStoredPicture) {
    const QString stored = runFile(QStringLiteral("取色图.jpg"));
    // Three bytes that are no picture are enough here, since the test asks whether the file is
    // left untouched, not whether it can be shown.
    writeFile(stored, {1, 2, 3});
    QTest::mouseClick(button("按钮_手动加载"), Qt::LeftButton); // cancelled
    fileDialogs.chosen = runFile(QStringLiteral("not-a-picture.jpg"));
    writeFile(fileDialogs.chosen, std::vector<std::uint8_t>(200, 'x'));
    QTest::mouseClick(button("按钮_手动加载"), Qt::LeftButton);
    EXPECT_EQ(readWholeFile(stored), (std::vector<std::uint8_t>{1, 2, 3}));
    // One message for two attempts: the unreadable file is reported and the cancelled dialog
    // passes silently.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
}

// A program folder the operator cannot write to: the choices still work, and it is said that they
// were not saved.
TEST_F(KeyColourTest, AKeyColourOrPickPictureThatCannotBeSavedIsSaid) {
    // Written while the folder still accepts files; the permissions are taken away afterwards.
    const QString photo = runFile(QStringLiteral("photo.bmp"));
    writeFile(photo, bitmapBytes(greenBackdropPhoto(256, 192)));
    QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadOther);
    // Without write permission on the folder no file can be created or replaced in it, which
    // blocks the pick picture as well as a new settings file.
    QFile::setPermissions(runDirectory.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // Lives for this block alone, so the permissions are given back after it has ended.
        OrdinaryUserFileAccess ordinary;
        picker()->setChooser([](const QColor&, QWidget*) { return toQColor(kGreen); });
        QTest::mouseClick(picker(), Qt::LeftButton);
        fileDialogs.chosen = photo;
        QTest::mouseClick(button("按钮_手动加载"), Qt::LeftButton);
    }
    // Write permission returns before the checks, since files cannot be removed from a folder that
    // lacks it.
    QFile::setPermissions(runDirectory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(state.keyColour, kGreen) << "used, though not saved";
    EXPECT_FALSE(canvas("画板6_取色").backgroundPicture().empty()) << "shown, though not saved";
    QStringList texts;
    for (const auto& message : messages.shown)
        texts << message.text;
    // The order follows the actions: first the colour chosen in the picker, then the picture
    // loaded by hand.
    EXPECT_EQ(texts, (QStringList{"保存失败：无法写入设置文件 pzsz.ini",
                                  "保存失败：无法写入取色图文件 取色图.jpg"}));
}

TEST_F(KeyColourTest, PngPickPictureIsShown) {
    const QString file = runFile(QStringLiteral("photo.png"));
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(convertPicture(bitmapBytes(greenBackdropPhoto(128, 96)), 5, file, png));
    fileDialogs.chosen = file;
    QTest::mouseClick(button("按钮_手动加载"), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    // The stored copy is a JPEG even though the chosen file is a PNG.
    EXPECT_EQ(jpegSize(readWholeFile(runFile(QStringLiteral("取色图.jpg")))), QSize(128, 96));
}

// The caption carries the on or off state, and a second click must bring back the first caption
// exactly.
TEST_F(KeyColourTest, AutoLoadToggles) {
    QPushButton* autoLoad = button("按钮_自动加载");
    EXPECT_EQ(autoLoad->text(), QStringLiteral("自动加载(关)"));
    QTest::mouseClick(autoLoad, Qt::LeftButton);
    EXPECT_EQ(autoLoad->text(), QStringLiteral("自动加载(开)"));
    QTest::mouseClick(autoLoad, Qt::LeftButton);
    EXPECT_EQ(autoLoad->text(), QStringLiteral("自动加载(关)"));
}

} // namespace
