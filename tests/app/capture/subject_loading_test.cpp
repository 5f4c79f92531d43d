/*
 * Runs the subject load through a complete main window: a click on the load button takes the path
 * from the scripted file dialog, and the tests check the window's state, its controls, the
 * recorded messages and preview pixels. Each test starts with a moved subject over blue and the
 * key colour green, so a load must reset the placement, while a cancelled or refused one must
 * leave it alone.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "app/composition/booth_composition.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "capture_fixtures.h"
#include "main_window_fixture.h"

namespace {

using namespace capture_fixture;

// A window keyed on green over a blue background, holding a subject that has been moved.
class SubjectLoadingTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The saved key colour has to be on disk before start(), because the window takes it up as
        // it opens.
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\n");
        window = start();
        window->show();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        control<CanvasWidget>(*window, "画板1_背景")
            ->canvas()
            .setBackgroundPicture(imageBytesFromQImage(blue));
        QLineEdit* tolerance = control<QLineEdit>(*window, "编辑框_容差调节");
        tolerance->setText(QStringLiteral("40"));
        SubjectState& subject = window->state().subject;
        subject.subjectPicture = loadPicture(bitmapBytes(greenBackdropPhoto(1000, 1000)));
        subject.subjectWidth = subject.subjectHeight = 1000;
        subject.setPlacement({7, -3, 12, 9});
        // Needed because the subject fields above are written straight into the state; the preview
        // pixels compared later come from this composite.
        window->composition().rebuildComposite();
    }

    QString photoFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        const QString path = runFile(QString::fromUtf8(name));
        writeFile(path, bytes);
        return path;
    }
    void clickLoad() {
        QTest::mouseClick(control<QPushButton>(*window, "按钮_加载"), Qt::LeftButton);
    }
    Colour preview(int x, int y) {
        return control<CanvasWidget>(*window, "画板4_预览")->canvas().pointColour(x, y);
    }
    // Refers into the window's own state, so it sees each load's result and is valid only while
    // the window lives.
    SubjectState& subject() { return window->state().subject; }

    std::unique_ptr<MainWindow> window;
};

TEST_F(SubjectLoadingTest, LoadResetsThePlacementAndKeepsKeyAndTolerance) {
    fileDialogs.chosen = photoFile("person.jpg", encodeJpeg(greenBackdropPhoto(2000, 1500), 95));
    clickLoad();
    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    EXPECT_EQ(fileDialogs.asked[0].title, QStringLiteral("加载图片"));
    EXPECT_FALSE(fileDialogs.asked[0].filter.contains(QStringLiteral("png")));
    EXPECT_EQ(subject().subjectWidth, 2000);
    EXPECT_EQ(subject().subjectHeight, 1500);
    // A tenth of 2000 x 1500, at the origin 180,180; the old offsets and size changes are gone.
    EXPECT_EQ(subject().workingRect(), QRect(180, 180, 200, 150));
    EXPECT_EQ(window->keyColour(), kGreen);
    EXPECT_EQ(control<ColourPicker>(*window, "颜色选择器1")->colour(), kGreen);
    EXPECT_EQ(control<QLineEdit>(*window, "编辑框_容差调节")->text(), QStringLiteral("40"));
    EXPECT_TRUE(messages.shown.empty());
    // Recomposed: the backdrop is keyed out, the person (from 230,217) is shown.
    EXPECT_EQ(preview(185, 185), kBlue);
    const QRgb person = toQColor(preview(280, 250)).rgb();
    EXPECT_NEAR(qRed(person), 230, 8);
    EXPECT_NEAR(qGreen(person), 20, 8);
}

TEST_F(SubjectLoadingTest, LoadingHidesTheLivePicture) {
    control<QPushButton>(*window, "按钮_视频预览")->setText(QStringLiteral("拍摄"));
    control<QWidget>(*window, "视频设备")->show();
    // With no file chosen the dialog is cancelled, yet starting the load is already enough to hide
    // the live view.
    clickLoad();
    EXPECT_EQ(control<QPushButton>(*window, "按钮_视频预览")->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(control<QWidget>(*window, "视频设备")->isVisible());
}

TEST_F(SubjectLoadingTest, CancelledDialogChangesNothing) {
    const std::uint32_t before = subject().subjectPicture.id();
    clickLoad();
    EXPECT_EQ(subject().subjectPicture.id(), before);
    // The moved placement survives: 180 + 7, 180 - 3, 100 + 12 and 100 + 9.
    EXPECT_EQ(subject().workingRect(), QRect(187, 177, 112, 109));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SubjectLoadingTest, UnusableFilesAreRefusedWithAMessageAndNothingLost) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(greenBackdropPhoto(640, 480));
    const QString files[] = {
        photoFile("corrupt.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 600)),
        photoFile("huge.bmp", hugeBitmap(200000, 200000)),
        photoFile("text.jpg", std::vector<std::uint8_t>(100, 'x')),
        runFile(QStringLiteral("missing.jpg")),
    };
    // One baseline serves all four files, so a change made by an earlier refusal would not be
    // hidden by a later one.
    const std::uint32_t before = subject().subjectPicture.id();
    const Colour shown = preview(185, 185);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        messages.shown.clear();
        fileDialogs.chosen = file;
        clickLoad();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
        // The wording is left open; the message only has to name the file.
        EXPECT_TRUE(messages.shown[0].text.contains(QFileInfo(file).fileName()));
        EXPECT_EQ(subject().subjectPicture.id(), before);
        EXPECT_EQ(subject().subjectWidth, 1000);
        EXPECT_EQ(subject().workingRect(), QRect(187, 177, 112, 109));
        EXPECT_EQ(preview(185, 185), shown);
    }
}

} // namespace
