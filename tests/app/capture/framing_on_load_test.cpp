#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "capture_fixtures.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "main_window_fixture.h"
#include "widgets/canvas_widget.h"

namespace {

using namespace capture_fixture;

// The window with the automatic framing on (as a fresh install has it), keyed on green over
// blue.
class FramingOnLoadTest : public MainWindowTest {
protected:
    void SetUp() override {
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\n");
        autoFraming.reset(); // as the settings file says: on when it says nothing
        window = start();
        window->show();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        control<CanvasWidget>(*window, "画板1_背景")
            ->canvas()
            .setBackgroundPicture(imageBytesFromQImage(blue));
        fileDialogs.chosen = runFile(QStringLiteral("person.jpg"));
        writeFile(fileDialogs.chosen, encodeJpeg(offCentrePerson(), 95));
    }
    Colour preview(int x, int y) {
        return control<CanvasWidget>(*window, "画板4_预览")->canvas().pointColour(x, y);
    }
    bool isRed(Colour c) {
        const QColor q = toQColor(c);
        return q.red() > 200 && q.green() < 60 && q.blue() < 60;
    }

    std::unique_ptr<MainWindow> window;
};

// The first composite needs no click: the person stands in the middle of the view, head below
// a tenth of its height, the cut-off edge on the view's bottom.
TEST_F(FramingOnLoadTest, ALoadedPersonIsCentredWithTheHeadNearTheTop) {
    QTest::mouseClick(control<QPushButton>(*window, "按钮_加载"), Qt::LeftButton);
    ASSERT_TRUE(messages.shown.empty());
    EXPECT_TRUE(isRed(preview(256, 60)));
    EXPECT_TRUE(isRed(preview(256, 383)));
    EXPECT_EQ(preview(256, 30), kBlue) << "headroom above the person";
    // 400 of the photo's pixels drawn about 138 wide, centred on 256.
    EXPECT_TRUE(isRed(preview(256 - 60, 200)));
    EXPECT_TRUE(isRed(preview(256 + 60, 200)));
    EXPECT_EQ(preview(256 - 80, 200), kBlue);
    EXPECT_EQ(preview(256 + 80, 200), kBlue);
}

// On the window's working view a drag moves the person and a double click frames them again.
TEST_F(FramingOnLoadTest, TheOperatorMovesThePersonOnTheViewAndFramesThemAgain) {
    QTest::mouseClick(control<QPushButton>(*window, "按钮_加载"), Qt::LeftButton);
    QWidget* view = control<QWidget>(*window, "画板4_预览");
    const QRect framed = drawnPerson(*window);
    ASSERT_FALSE(framed.isEmpty());
    sendMouse(view, QEvent::MouseButtonPress, {256, 200}, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, {206, 170}, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, {206, 170}, Qt::LeftButton);
    const QRect moved = drawnPerson(*window);
    EXPECT_EQ(moved.topLeft(), framed.topLeft() + QPoint(-50, -30));
    // Not the height: lifted, the photo cut off at the view's bottom can show a row more.
    EXPECT_EQ(moved.width(), framed.width());
    sendMouse(view, QEvent::MouseButtonDblClick, {206, 170}, Qt::LeftButton);
    EXPECT_EQ(drawnPerson(*window), framed);
}

// With zdgt=0 the photo lands as it always has: unmoved, at a tenth of its size.
TEST_F(FramingOnLoadTest, TurnedOffThePhotoLandsUnmoved) {
    window.reset();
    writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\nzdgt=0\n");
    window = start();
    QTest::mouseClick(control<QPushButton>(*window, "按钮_加载"), Qt::LeftButton);
    // The person of offCentrePerson(), cut off by the photo's bottom edge.
    EXPECT_TRUE(
        drawnAt(drawnPerson(*window), {200, 500, 400, 1000}, {2000, 1500}, {180, 180, 200, 150}));
}

} // namespace
