/*
 * Exercises loading a photo as the subject: a click on the load button takes the path given by the
 * scripted file dialog, and the tests then read the shared booth state, the recorded messages and
 * single pixels of the preview canvas. The fixture wires the key-colour, camera and subject
 * controllers to one state and starts with a moved subject, so that a reset and an untouched
 * placement can be told apart. Settings must be written before the saved key colour is restored,
 * and the composite rebuilt once the subject is complete.
 */
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "app/capture/camera_controller.h"
#include "app/capture/key_colour_controller.h"
#include "app/capture/subject_controller.h"
#include "booth_bench.h"
#include "capture_fixtures.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/tiff_codec.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

using namespace capture_fixture;

// Uses Qt's image writer on an in-memory buffer, so a test can make a PNG, which keeps the alpha
// channel, without touching the disk.
std::vector<std::uint8_t> encodedAs(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.cbegin(), bytes.cend()};
}

// The load button with its controller on the bench, beside the key-colour panel (which reads the
// saved green key colour as the window opens) and the camera (without a source) that a load
// stops; keyed on green over a blue background, holding a subject that has been moved.
class SubjectLoadingTest : public BoothBench {
protected:
    void SetUp() override {
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\n");
        auto* keyColours = new KeyColourController(
            KeyColourControls{&window, pickCanvas, keyPicker, add<QLabel>("标签_颜色值"),
                              add<QLabel>("透明标签_置颜色"),
                              addButton("按钮_手动加载", "手动加载"),
                              addButton("按钮_加载清除", "加载图片"),
                              addButton("按钮_自动加载", "自动加载(关)"), scratch, outputScratch},
            environment, state, *composition, &window);
        keyColours->restoreSavedKeyColour();
        auto* camera = new CameraController(
            CameraControls{&window, add<QComboBox>("组合框2"), cameraButton, liveArea}, *modes,
            environment, &window);
        subjects = new SubjectController(SubjectControls{&window, addButton("按钮_加载", "加载")},
                                         environment, state, *composition, &window);
        // This connection is what lets a load end the live view: the subject controller only
        // announces the start, and the camera controller gives way.
        QObject::connect(subjects, &SubjectController::loadStarted, camera,
                         &CameraController::giveWayToPhoto);
        showBench();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        background->canvas().setBackgroundPicture(imageBytesFromQImage(blue));
        toleranceBox->setText(QStringLiteral("40"));
        // The subject is put in place without the load button, so picture, source size and
        // placement must all be set before the composite is rebuilt. At a tenth of the photo's
        // size from 180,180, the placement 7, -3, 12, 9 gives a working rectangle at 187,177 of
        // 112 x 109.
        SubjectState& subject = state.subject;
        subject.subjectPicture = loadPicture(bitmapBytes(greenBackdropPhoto(1000, 1000)));
        subject.subjectWidth = subject.subjectHeight = 1000;
        subject.setPlacement({7, -3, 12, 9});
        composition->rebuildComposite();
    }

    QString photoFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        const QString path = runFile(QString::fromUtf8(name));
        writeFile(path, bytes);
        return path;
    }
    void clickLoad() { QTest::mouseClick(find<QPushButton>("按钮_加载"), Qt::LeftButton); }
    Colour preview(int x, int y) {
        return find<CanvasWidget>("画板4_预览")->canvas().pointColour(x, y);
    }
    SubjectState& subject() { return state.subject; }

    SubjectController* subjects = nullptr;
};

TEST_F(SubjectLoadingTest, LoadResetsThePlacementAndKeepsKeyAndTolerance) {
    fileDialogs.chosen = photoFile("person.jpg", encodeJpeg(greenBackdropPhoto(2000, 1500), 95));
    clickLoad();
    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    EXPECT_EQ(fileDialogs.asked[0].title, QStringLiteral("加载图片"));
    EXPECT_EQ(subject().subjectWidth, 2000);
    EXPECT_EQ(subject().subjectHeight, 1500);
    // 2000 x 1500 at a tenth is 200 x 150; the origin is back at 180,180 because the old offsets 7
    // and -3 are gone.
    EXPECT_EQ(subject().workingRect(), QRect(180, 180, 200, 150));
    EXPECT_EQ(state.keyColour, kGreen);
    EXPECT_EQ(find<ColourPicker>("颜色选择器1")->colour(), kGreen);
    EXPECT_EQ(find<QLineEdit>("编辑框_容差调节")->text(), QStringLiteral("40"));
    EXPECT_TRUE(messages.shown.empty());
    // Recomposed: the backdrop is keyed out, the person (from 230,217) is shown.
    EXPECT_EQ(preview(185, 185), kBlue);
    // JPEG is lossy, so the colour is compared within 8 levels per channel rather than exactly.
    const QRgb person = toQColor(preview(280, 250)).rgb();
    EXPECT_NEAR(qRed(person), 230, 8);
    EXPECT_NEAR(qGreen(person), 20, 8);
}

TEST_F(SubjectLoadingTest, LoadingHidesTheLivePicture) {
    // The live state is set up by hand, as the camera has no source here. No file is chosen
    // either, so the live picture has to give way when a load starts, even if the dialog brings
    // nothing.
    find<QPushButton>("按钮_视频预览")->setText(QStringLiteral("拍摄"));
    find<QWidget>("视频设备")->show();
    clickLoad();
    EXPECT_EQ(find<QPushButton>("按钮_视频预览")->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(find<QWidget>("视频设备")->isVisible());
}

TEST_F(SubjectLoadingTest, CancelledDialogChangesNothing) {
    const std::uint32_t before = subject().subjectPicture.id();
    clickLoad();
    EXPECT_EQ(subject().subjectPicture.id(), before);
    EXPECT_EQ(subject().workingRect(), QRect(187, 177, 112, 109));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SubjectLoadingTest, UnusableFilesAreRefusedWithTheReasonAndNothingLost) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(greenBackdropPhoto(640, 480));
    // Each entry fails for a different reason: a JPEG cut off after 600 bytes, 200000 x 200000 =
    // 40,000,000,000 pixels against the limit of a hundred million, text under a .jpg name, a path
    // never written, and a directory.
    const std::pair<QString, QString> files[] = {
        {photoFile("corrupt.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 600)),
         QStringLiteral("图片“corrupt.jpg”已损坏或不完整，无法读出。")},
        {photoFile("huge.bmp", hugeBitmap(200000, 200000)),
         QStringLiteral("图片“huge.bmp”的尺寸过大（超过一亿像素），不能加载。")},
        {photoFile("text.jpg", std::vector<std::uint8_t>(100, 'x')),
         QStringLiteral(
             "“text.jpg”不是可以加载的图片格式（可以加载 JPG、BMP、GIF、TIFF 和 PNG）。")},
        {runFile(QStringLiteral("missing.jpg")), QStringLiteral("找不到文件“missing.jpg”。")},
        {runDirectory.path(), QStringLiteral("无法读取文件“%1”（不是普通文件或没有读取权限）。")
                                  .arg(QFileInfo(runDirectory.path()).fileName())},
    };
    // Taken once before the loop, so damage done by one file would still show while the next ones
    // are tried.
    const std::uint32_t before = subject().subjectPicture.id();
    const Colour shown = preview(185, 185);
    for (const auto& [file, text] : files) {
        SCOPED_TRACE(file.toStdString());
        messages.shown.clear();
        fileDialogs.chosen = file;
        clickLoad();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(subject().subjectPicture.id(), before);
        EXPECT_EQ(subject().subjectWidth, 1000);
        EXPECT_EQ(subject().workingRect(), QRect(187, 177, 112, 109));
        EXPECT_EQ(preview(185, 185), shown);
    }
}

TEST_F(SubjectLoadingTest, TiffJpegAndPngPhotosLoad) {
    const QImage photo = greenBackdropPhoto(1000, 750);
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"person.tiff", encodeTiff(photo)},
        {"person.tif", encodeTiff(photo)},
        {"person.jpeg", encodeJpeg(photo, 95)},
        {"person.png", encodedAs(photo, "PNG")},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        fileDialogs.chosen = photoFile(name, bytes);
        clickLoad();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(subject().subjectWidth, 1000);
        EXPECT_EQ(subject().workingRect(), QRect(180, 180, 100, 75));
        EXPECT_EQ(preview(182, 182), kBlue) << "the backdrop keyed out";
        const QRgb person = toQColor(preview(230, 217)).rgb();
        EXPECT_NEAR(qRed(person), 230, 8);
        EXPECT_NEAR(qGreen(person), 20, 8);
    }
    // The dialog offers every one of them.
    const QString filter = fileDialogs.asked.back().filter;
    for (const char* pattern : {"*.jpg", "*.jpeg", "*.tiff", "*.tif", "*.png", "*.bmp", "*.gif"})
        EXPECT_TRUE(filter.contains(QString::fromLatin1(pattern))) << pattern;
}

// A photo already cut out: its clear pixels (white, far from the key colour) are cut by the alpha.
TEST_F(SubjectLoadingTest, APngWithTransparencyIsCutOutByItsAlpha) {
    QImage cut(1000, 1000, QImage::Format_ARGB32);
    cut.fill(QColor(255, 255, 255, 0));
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is encoded. The square from 250 to 750 lands at 205 to 255 on the canvas:
    // 230 is inside it, 182 and 278 are in the clear margin.
    QPainter(&cut).fillRect(250, 250, 500, 500, toQColor(kRed));
    fileDialogs.chosen = photoFile("cut.png", encodedAs(cut, "PNG"));
    clickLoad();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(subject().workingRect(), QRect(180, 180, 100, 100));
    EXPECT_EQ(preview(182, 182), kBlue);
    EXPECT_EQ(preview(278, 278), kBlue);
    EXPECT_EQ(preview(230, 230), kRed);
}

// In the fine cut a photo already cut out keeps its own alpha: even a part in the key colour stays.
TEST_F(SubjectLoadingTest, InTheFineCutAPngWithTransparencyKeepsItsKeyColouredParts) {
    state.refinedMatte = true;
    QImage cut(1000, 1000, QImage::Format_ARGB32);
    cut.fill(QColor(255, 255, 255, 0));
    QPainter painter(&cut);
    painter.fillRect(250, 250, 500, 500, toQColor(kRed));
    // On the canvas this lies from 220 to 240, inside the red from 205 to 255, so 210 samples red
    // and 230 samples the key colour.
    painter.fillRect(400, 400, 200, 200, toQColor(kGreen));
    // This painter lives on to the end of the test, so painting is ended explicitly before the
    // image is encoded.
    painter.end();
    fileDialogs.chosen = photoFile("cut.png", encodedAs(cut, "PNG"));
    clickLoad();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(preview(182, 182), kBlue);
    EXPECT_EQ(preview(210, 210), kRed);
    EXPECT_EQ(preview(230, 230), kGreen);
}

// A photo larger than the working copy a finished size needs: a new finished size decodes it
// again for that size, keeping its placement.
TEST_F(SubjectLoadingTest, ANewFinishedSizeDecodesThePhotoAgainKeepingItsPlacement) {
    state.finishedWidth = 1024;
    fileDialogs.chosen = photoFile("large.png", encodedAs(greenBackdropPhoto(4000, 3000), "PNG"));
    clickLoad();
    // Finished width 1024 gives a 1600 x 1200 working copy; doubling it to 2048 below doubles the
    // copy to 3200 x 2400, still under the photo's own 4000 x 3000.
    ASSERT_EQ(subject().subjectPicture.image().size(), QSize(1600, 1200));
    // Set after the load, which would have reset it; these are the offsets the second decode must
    // keep.
    subject().setPlacement({12, -3, 0, 0});

    state.finishedWidth = 2048;
    subjects->reloadForFinishedSize();
    EXPECT_EQ(subject().subjectPicture.image().size(), QSize(3200, 2400));
    EXPECT_EQ(subject().subjectWidth, 4000);
    EXPECT_EQ(subject().placement().offsetX, 12);
    EXPECT_EQ(subject().placement().offsetY, -3);
}

} // namespace
