#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/bitmap_conversion.h"
#include "imaging/canvas.h"
#include "retouch/undo_history.h"

namespace {

const QRect kWorking(0, 0, 512, 384);
const QRect kOutput(0, 0, 1024, 768);

// A mask like a keyed subject: black backdrop, a white block.
QImage keyedMask(QSize size) {
    QImage image(size, QImage::Format_BGR888);
    image.fill(Qt::black);
    QPainter(&image).fillRect(size.width() / 4, size.height() / 4, size.width() / 2,
                              size.height() / 3, Qt::white);
    return image;
}

// A horizontal white line across the whole width, `width` pixels thick.
QRect paintBand(QImage& image, int y, int width) {
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(0, y, image.width() - 1, y);
    return QRect(0, y - width / 2 - 2, image.width(), width + 4);
}

TEST(UndoHistoryTest, StatesComeBackByteForByte) {
    // Odd sizes leave part tiles at the right and bottom; a coloured pixel is kept as it is.
    QImage working = keyedMask({70, 45});
    QImage output = keyedMask({140, 90});
    working.setPixelColor(69, 44, QColor(1, 2, 3));
    UndoHistory history;
    ASSERT_TRUE(history.begin(3, working, output));
    const ImageBytes entryWorking = imageBytesFromQImage(working);
    const ImageBytes entryOutput = imageBytesFromQImage(output);

    QPainter(&working).fillRect(60, 30, 10, 15, QColor(90, 90, 90));
    QPainter(&output).fillRect(120, 60, 20, 30, QColor(90, 90, 90));
    ASSERT_TRUE(history.record({working, output, QRect(60, 30, 10, 15), QRect(120, 60, 20, 30)}));
    EXPECT_EQ(history.current().working.toImageBytes(), imageBytesFromQImage(working));
    EXPECT_EQ(history.current().output.toImageBytes(), imageBytesFromQImage(output));

    const MaskState& back = history.undo();
    EXPECT_EQ(back.working.toImageBytes(), entryWorking);
    EXPECT_EQ(back.output.toImageBytes(), entryOutput);
    EXPECT_TRUE(history.canRedo());
    EXPECT_EQ(history.redo().working.toImageBytes(), imageBytesFromQImage(working));
}

TEST(UndoHistoryTest, TwentyBandsAtDepthTwentyCostLittleBeyondTheMasks) {
    QImage working = keyedMask(kWorking.size());
    QImage output = keyedMask(kOutput.size());
    UndoHistory history;
    ASSERT_TRUE(history.begin(20, working, output));
    for (int stroke = 0; stroke < 21; ++stroke) {
        const int y = 10 + stroke * 18;
        const QRect w = paintBand(working, y, 40);
        const QRect o = paintBand(output, 2 * y, 80);
        ASSERT_TRUE(history.record({working, output, w, o}));
    }
    EXPECT_EQ(history.undoSteps(), 20);
    // Full copies of the 21 states would take about 62 MB.
    EXPECT_LT(history.memoryBytes(), 8u << 20);
    for (int i = 0; i < 20; ++i)
        history.undo();
    EXPECT_FALSE(history.canUndo());
}

// A zig-zag of thin lines down the whole mask in one grey: every tile gets pixels of two greys.
QRect paintZigZag(QImage& image, int grey, int width) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(grey, grey, grey), width));
    const int step = image.height() / 48; // 16 rows of tiles: three lines across each
    for (int y = 0; y < image.height(); y += step)
        painter.drawLine(y / step % 2 ? image.width() - 1 : 0, y,
                         y / step % 2 ? 0 : image.width() - 1, y + step);
    return image.rect();
}

// Mask tiles are held at one byte a pixel: 20 steps that each change every tile of both masks
// cost at most one byte per mask pixel per step (three bytes a pixel before).
TEST(UndoHistoryTest, FullMaskStepsCostOneBytePerPixel) {
    QImage working = keyedMask(kWorking.size());
    QImage output = keyedMask(kOutput.size());
    UndoHistory history;
    ASSERT_TRUE(history.begin(20, working, output));
    std::vector<ImageBytes> states;
    for (int stroke = 0; stroke < 20; ++stroke) {
        const int grey = stroke % 2 ? 60 : 200;
        const QRect w = paintZigZag(working, grey, 2);
        const QRect o = paintZigZag(output, grey, 4);
        ASSERT_TRUE(history.record({working, output, w, o}));
        ASSERT_EQ(history.current().working.differingArea(history.undoState().working), w)
            << "every tile changed";
        states.push_back(imageBytesFromQImage(output));
    }
    const std::size_t maskPixels = std::size_t(kWorking.width()) * kWorking.height() +
                                   std::size_t(kOutput.width()) * kOutput.height();
    std::size_t grids =
        history.current().working.gridBytes() + history.current().output.gridBytes();
    EXPECT_LE(history.memoryBytes(), 21 * (maskPixels + grids))
        << "the entry state and 20 steps, one byte a pixel";
    for (int i = 18; i >= 0; --i)
        EXPECT_EQ(history.undo().output.toImageBytes(), states[std::size_t(i)]);
}

TEST(UndoHistoryTest, RunningOutOfMemoryKeepsTheHistoryAsItWas) {
    QImage working = keyedMask(kWorking.size());
    QImage output = keyedMask(kOutput.size());
    UndoHistory history;
    ASSERT_TRUE(history.begin(5, working, output));
    const ImageBytes before = history.current().output.toImageBytes();
    history.setMemoryLimit(0); // no memory to spare
    const QRect w = paintBand(working, 100, 40);
    const QRect o = paintBand(output, 200, 80);
    EXPECT_FALSE(history.record({working, output, w, o}));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.current().output.toImageBytes(), before);

    UndoHistory tight;
    tight.setMemoryLimit(1000);
    EXPECT_FALSE(tight.begin(5, working, output));
    EXPECT_FALSE(tight.isOn());
}

TEST(UndoHistoryTest, ANewDepthDropsTheOldestStepsAndTheFurthestRedo) {
    QImage working = keyedMask({64, 64});
    QImage output = keyedMask({128, 128});
    UndoHistory history;
    ASSERT_TRUE(history.begin(20, working, output));
    std::vector<ImageBytes> states{imageBytesFromQImage(working)};
    for (int i = 0; i < 6; ++i) {
        working.setPixelColor(i, 0, QColor(i + 1, i + 1, i + 1));
        ASSERT_TRUE(history.record({working, output, QRect(i, 0, 1, 1), {}}));
        states.push_back(imageBytesFromQImage(working));
    }
    history.undo();
    history.undo(); // current: after stroke 4; two redo steps
    ASSERT_TRUE(history.setDepth(3, working, output));
    EXPECT_EQ(history.undoSteps(), 3);
    EXPECT_EQ(history.redoSteps(), 0);
    EXPECT_EQ(history.current().working.toImageBytes(), states[4]);
    ASSERT_TRUE(history.setDepth(0, working, output));
    EXPECT_FALSE(history.isOn());
    ASSERT_TRUE(history.setDepth(2, working, output)) << "from 0 the live masks start it";
    EXPECT_EQ(history.current().working.toImageBytes(), imageBytesFromQImage(working));
    EXPECT_EQ(history.depth(), 2);
}

} // namespace
