/*
 * Tests how camera frames become keyed live pictures. Synthetic frames, a red block on green, go
 * through workingFrame, which brings a frame to a working size, and keyLiveFrame, which puts the
 * subject over a background. Results are compared exactly, either with arithmetic repeated here or
 * with the reference mask and blend. The last test drives LiveKeyer, which answers through a
 * signal, so it has to let the event loop run.
 */
#include <algorithm>
#include <cstdint>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "capture/live_frame.h"
#include "capture/live_keyer.h"
#include "chroma_key_reference.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/canvas.h"
#include "imaging/picture_handle.h"

namespace {

const QColor kBackdrop(0, 255, 0);
const QColor kPerson(230, 20, 20);
const QColor kScene(10, 30, 200);

// A person (a red block) in front of a green backdrop.
QImage cameraFrame(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(kBackdrop);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is returned. The block covers the middle half each way: in 1280 x 720 it spans columns
    // 320 to 959 and rows 180 to 539.
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, kPerson);
    return image;
}

ImageBytes plain(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return imageBytesFromQImage(image);
}

QColor pixelAt(const ImageBytes& image, int x, int y) {
    // Red sits in the low byte here, unlike in QRgb, where blue does. kScene (10, 30, 200) reads
    // as 10 + 30 * 256 + 200 * 65536.
    const std::uint32_t c = image.pixel(x, y);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TEST(LiveFrameTest, AFrameAtTheWorkingSizeIsCopiedPixelForPixelWhateverItsFormat) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_RGB888, QImage::Format_RGBA8888}) {
        QImage frame = cameraFrame(512, 384, format);
        frame.setPixelColor(0, 0, QColor(1, 2, 3)); // top-left lands in the bitmap's last row
        const ImageBytes working = workingFrame(frame, QSize(512, 384));
        // The expected side goes through RGB32 first, so one reference serves all four formats.
        EXPECT_EQ(working, imageBytesFromQImage(frame.convertToFormat(QImage::Format_RGB32)))
            << "format " << format;
        EXPECT_EQ(pixelAt(working, 0, 0), QColor(1, 2, 3));
    }
}

TEST(LiveFrameTest, ALargerFrameIsStretchedWithEachPixelTheMeanOfFourAroundItsCentre) {
    // Alternating black and white columns and rows: every 2 x 2 block holds two of each.
    QImage stripes(1280, 720, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const ImageBytes grey = workingFrame(stripes, QSize(512, 384));
    ASSERT_TRUE(grey.isWellFormed());
    EXPECT_EQ(grey.width(), 512);
    EXPECT_EQ(grey.height(), 384);
    // Two black and two white pixels sum to 510 per channel, and (510 + 2) / 4 gives 128. The
    // corners are included because the 2 x 2 block must stay inside the frame there.
    for (QPoint p : {QPoint(0, 0), QPoint(511, 383), QPoint(200, 100), QPoint(511, 0)})
        EXPECT_EQ(pixelAt(grey, p.x(), p.y()), QColor(128, 128, 128)) << p.x() << "," << p.y();

    // Plain areas keep their colour; the person stays where it stood in the frame.
    const ImageBytes person = workingFrame(cameraFrame(1280, 720), QSize(512, 384));
    // Scaled to 512 x 384 the person covers columns 128 to 383 and rows 96 to 287, so 256,192 is
    // inside it and the other two points are well outside.
    EXPECT_EQ(pixelAt(person, 5, 5), kBackdrop);
    EXPECT_EQ(pixelAt(person, 256, 192), kPerson);
    EXPECT_EQ(pixelAt(person, 506, 378), kBackdrop);
}

// The working pixel straight from its definition: the rounded mean of the 2 x 2 source pixels
// around its centre, clamped inside the frame.
QColor meanAroundCentre(const QImage& frame, QSize size, int x, int y) {
    // Gives the first of the two source pixels around the centre of target pixel i, that is
    // floor((i + 0.5) * source / target - 0.5), in whole numbers. For 1280 to 512, i = 1 gives (3
    // * 1280 - 512) / 1024 = 3, so pixels 3 and 4 are averaged.
    const auto start = [](int i, int source, int target) {
        const long long twice = (2LL * i + 1) * source - target;
        // Enlarging can put the centre before the first pixel or past the last pair. For 2 to 5, i
        // = 0 gives -3, which becomes 0, and i = 4 gives 13 / 10 = 1, which is held at 0.
        return std::min(twice <= 0 ? 0 : int(twice / (2LL * target)), std::max(source - 2, 0));
    };
    const int left = start(x, frame.width(), size.width());
    const int top = start(y, frame.height(), size.height());
    int sums[3] = {};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            // A frame one row high uses that row twice. Columns have no such clamp, so the frame
            // must be at least two pixels wide; the narrowest case below is exactly two.
            const QRgb c = frame.pixel(left + dx, std::min(top + dy, frame.height() - 1));
            sums[0] += qRed(c);
            sums[1] += qGreen(c);
            sums[2] += qBlue(c);
        }
    // Adding 2 before dividing by 4 rounds to the nearest value, with halves going up.
    return QColor((sums[0] + 2) / 4, (sums[1] + 2) / 4, (sums[2] + 2) / 4);
}

TEST(LiveFrameTest, EveryStretchedPixelIsTheRoundedMeanOfItsFour) {
    // Odd sizes leave partial vector blocks at the row ends; one source row stretches too.
    const struct {
        QSize frame;
        QSize target;
    } cases[] = {
        {{1280, 720}, {512, 384}}, {{333, 211}, {100, 77}}, {{7, 1}, {3, 2}}, {{2, 3}, {5, 4}}};
    // A fixed seed gives the same noise on every run, so a failing pixel can be reproduced. The
    // unsigned arithmetic below wraps by definition.
    std::uint32_t seed = 12345;
    for (const auto& c : cases) {
        QImage frame(c.frame, QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The shift keeps the upper 24 bits for the colour, and the alpha byte is set to
                // opaque.
                frame.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        const ImageBytes working = workingFrame(frame, c.target);
        ASSERT_EQ(working.width(), c.target.width());
        for (int y = 0; y < c.target.height(); ++y)
            for (int x = 0; x < c.target.width(); ++x)
                ASSERT_EQ(pixelAt(working, x, y), meanAroundCentre(frame, c.target, x, y))
                    << c.frame.width() << "x" << c.frame.height() << " at " << x << "," << y;
    }
}

TEST(LiveFrameTest, SmallOrMissingFrames) {
    // A null frame and an empty target size both give an empty result.
    EXPECT_TRUE(workingFrame(QImage(), QSize(512, 384)).isEmpty());
    EXPECT_TRUE(workingFrame(cameraFrame(8, 8), QSize()).isEmpty());
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(kPerson);
    const ImageBytes enlarged = workingFrame(dot, QSize(4, 3));
    EXPECT_EQ(pixelAt(enlarged, 3, 2), kPerson);
    EXPECT_TRUE(keyLiveFrame(cameraFrame(64, 48), LiveKeyInput{}).isEmpty()) << "no background";
}

TEST(LiveFrameTest, KeyingIsThePlainKeyAndBlendOfTheFrameAtAFreshPlacement) {
    const QImage frame = cameraFrame(1280, 720);
    const LiveKeyInput input{plain(QSize(512, 384), kScene), 0x00FF00u, 40, 0x00FF00u, {}};
    const ImageBytes keyed = keyLiveFrame(frame, input);
    // The frame shrunk to a tenth at 180,180 on a scratch layer of the key colour.
    Canvas scratch(512, 384, 0x00FF00u);
    // 128 x 72 is a tenth of 1280 x 720, so the placed frame covers columns 180 to 307 and rows
    // 180 to 251, with the person in columns 212 to 275 and rows 198 to 233.
    scratch.drawPicture(loadPicture(imageBytesFromQImage(frame).bytes()), 180, 180, 128, 72);
    const ImageBytes subject = scratch.image();
    EXPECT_EQ(keyed, referenceBlend(input.background, subject,
                                    referenceKeyMask(subject, 512, 384, 0x00FF00u, 40)));
    EXPECT_EQ(pixelAt(keyed, 5, 5), kScene);
    EXPECT_EQ(pixelAt(keyed, 244, 216), kPerson);
    // Column 256 is within the person, but row 192 is above its first row, 198. This is green
    // backdrop that the key removes; a frame stretched over the whole layer would show the person
    // here.
    EXPECT_EQ(pixelAt(keyed, 256, 192), kScene) << "only the placed tenth shows the person";
}

TEST(LiveKeyerTest, FramesOfferedWhileOneIsKeyedAreDroppedNotQueued) {
    LiveKeyer keyer;
    QSignalSpy keyed(&keyer, &LiveKeyer::keyed);
    const LiveKeyInput input{plain(QSize(512, 384), kScene), 0x00FF00u, 40, 0x00FF00u, {}};
    // No event loop runs between these three calls, so the first frame is still in hand when the
    // next two are offered.
    EXPECT_TRUE(keyer.offer(cameraFrame(1280, 720), input));
    EXPECT_FALSE(keyer.offer(cameraFrame(1280, 720), input));
    EXPECT_FALSE(keyer.offer(cameraFrame(1280, 720), input));
    EXPECT_EQ(keyer.dropped(), 2u);
    ASSERT_TRUE(keyed.wait(5000));
    EXPECT_FALSE(keyer.busy());
    // Keeps the event loop running a little longer, so that a frame wrongly queued would have time
    // to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(keyed.count(), 1) << "the dropped frames never arrive";
    const QImage picture = keyed.at(0).at(0).value<QImage>();
    EXPECT_EQ(picture.size(), QSize(512, 384));
    EXPECT_EQ(picture.pixelColor(5, 5), kScene);
    EXPECT_TRUE(keyer.offer(cameraFrame(640, 480), input)) << "free again";
    EXPECT_TRUE(keyed.wait(5000));
}

} // namespace
