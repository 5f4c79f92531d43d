#include <functional>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/composition/booth_composition.h"
#include "app/composition/preview_window.h"
#include "imaging/bitmap_conversion.h"
#include "main_window_fixture.h"
#include "test_pictures.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);
const Colour kRed = colourFromRgb(230, 20, 20);
const Colour kBlue = colourFromRgb(10, 30, 200);

// A main window with a subject on a key-coloured backdrop and a blue gallery picture chosen.
class PreviewTest : public MainWindowTest {
protected:
    void SetUp() override {
        window = start();
        window->show();
        SubjectState& subject = window->state().subject;
        subject.subjectPicture =
            loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
        subject.subjectWidth = 2000;
        subject.subjectHeight = 1500;
        window->state().keyColour = kKey;
        control<ColourPicker>(*window, "颜色选择器1")->setColour(kKey);
        QImage blue(1024, 768, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        window->state().backgroundPicture = imageBytesFromQImage(blue).takeBytes();
    }

    // Clicks 按钮_预览 and runs `whileOpen` on the open preview before the event loop goes on.
    void preview(const std::function<void(PreviewWindow&)>& whileOpen) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            seen = true;
            whileOpen(*open);
            if (open->isVisible())
                open->reject();
        });
        QTest::mouseClick(control<QPushButton>(*window, "按钮_预览"), Qt::LeftButton);
        EXPECT_TRUE(seen) << "the preview opened";
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PreviewTest, ShowsTheFinishedPictureUntilClickedAndKeepsIt) {
    std::vector<std::uint8_t> shown;
    preview([&](PreviewWindow& open) {
        EXPECT_EQ(open.windowTitle(), QStringLiteral("预览"));
        EXPECT_EQ(open.size(), QSize(1024, 768));
        EXPECT_EQ(open.pos(), QPoint(50, 50));
        EXPECT_TRUE(open.isModal());
        EXPECT_FALSE(control<QPushButton>(*window, "按钮_预览")->isEnabled());
        auto* picture = control<PictureBox>(open, "图片框_预览");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->geometry(), QRect(0, 0, 1024, 768));
        for (const char* name :
             {"画板7_背景", "画板8_前景", "画板9_蒙版", "画板10_预览", "画板11_合成"})
            EXPECT_NE(control<CanvasWidget>(open, name), nullptr) << name;
        EXPECT_FALSE(control<PictureBox>(open, "图片框_输出")->isVisible());
        const ImageBytes bytes(picture->picture());
        EXPECT_EQ(bytes.pixel(580, 510), kRed);
        EXPECT_EQ(bytes.pixel(370, 370), kBlue);
        shown = picture->picture();
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_TRUE(open.isVisible()) << "only the left button closes it";
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(open.isVisible());
    });
    EXPECT_EQ(window->state().lastPreviewPicture, shown);
    EXPECT_TRUE(control<QPushButton>(*window, "按钮_预览")->isEnabled());
}

TEST_F(PreviewTest, ClosedAnotherWayItKeepsNoCopy) {
    window->state().lastPreviewPicture = {1, 2, 3};
    preview([](PreviewWindow&) {});
    EXPECT_EQ(window->state().lastPreviewPicture, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PreviewTest, TheOverlayComesBackAfterThePreview) {
    QImage foreground(1024, 768, QImage::Format_ARGB32_Premultiplied);
    foreground.fill(Qt::transparent);
    QPainter(&foreground).fillRect(0, 0, 1024, 100, QColor(255, 255, 0));
    window->state().overlayPicture = foreground;
    control<QPushButton>(*window, "按钮_下层")->setText(QStringLiteral("下层"));
    AnimationBox& overlay = control<AnimationBoxWidget>(*window, "动画框2")->box();
    window->composition().rebuildComposite();
    ASSERT_EQ(overlay.objectCount(), 2);

    preview([&](PreviewWindow& open) {
        EXPECT_EQ(overlay.objectCount(), 0) << "the preview takes the overlay down";
        EXPECT_EQ(ImageBytes(open.picture()).pixel(10, 50), colourFromRgb(255, 255, 0));
    });
    EXPECT_EQ(overlay.objectCount(), 2);
}

} // namespace
