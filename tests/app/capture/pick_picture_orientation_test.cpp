/*
 * Loads a JPEG through the manual load button once for each of four orientation values, then
 * checks that both the pick canvas and the picture file stored from it show the upright quadrants.
 */
#include <QPushButton>
#include <QTest>

#include "../../imaging/codecs/exif_fixture.h"
#include "capture_fixtures.h"
#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/picture_geometry.h"
#include "main_window_fixture.h"
#include "picture_fixtures.h"
#include "widgets/canvas_widget.h"

namespace {

using namespace capture_fixture;

class PickPictureOrientationTest : public MainWindowTest {};

TEST_F(PickPictureOrientationTest, SidewaysCameraShotShowsUprightOnThePickCanvas) {
    auto window = start();
    window->show();
    // In EXIF, 6 and 8 are quarter turns, 3 is a half turn and 5 combines a quarter turn with a
    // mirroring, so three of the four also swap width and height.
    for (const int orientation : {6, 8, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const QString file = runFile(QStringLiteral("shot.jpg"));
        writeFile(file, exif_fixture::orientedJpeg(orientation));
        fileDialogs.chosen = file;
        QTest::mouseClick(control<QPushButton>(*window, "按钮_手动加载"), Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty());

        // The canvas shows the picture centred at its own size, and stores what it shows.
        Canvas& pick = control<CanvasWidget>(*window, "画板6_取色")->canvas();
        const QRect shown =
            centredShrinkRect(exif_fixture::kUprightSize, QSize(pick.width(), pick.height()));
        // A rectangle shrunk to fit a smaller canvas would make the pixel checks below
        // meaningless, so stop here.
        ASSERT_EQ(shown.size(), exif_fixture::kUprightSize);
        picture_fixture::expectQuadrants(qImageFromImageBytes(pick.image()).copy(shown), 40);
        const QImage stored = decodeJpeg(readWholeFile(runFile(QStringLiteral("取色图.jpg"))));
        picture_fixture::expectQuadrants(stored.copy(shown), 40);
    }
}

} // namespace
