/*
 * Checks the in-memory 24-bit bitmap: its header fields, its row layout and its conversion to and
 * from QImage. A table of sizes compares the accessors with known strides and file sizes, while
 * other tests read raw bytes by index, so a mistake shared by the writing and the reading code
 * would still show. Damaged or empty input must read as zero or be reported as not well formed.
 */
#include "imaging/bitmap_conversion.h"
#include "imaging/image_bytes.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    int width;
    int height;
    // Width times three, rounded up to a multiple of four: 5 pixels take 15 bytes, stored as 16.
    std::size_t stride;
    // The 54 header bytes plus stride times height: for 5 x 2, 54 + 16 * 2 = 86.
    std::size_t fileSize;
};

class ImageBytesLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageBytesLayout, HeaderFieldsMatchTheBitmapLayout) {
    const LayoutCase c = GetParam();
    const ImageBytes image = ImageBytes::blank(c.width, c.height);
    const auto& b = image.bytes();

    // Stops the test on a wrong size, before the fixed indexes below could run past the end.
    ASSERT_EQ(b.size(), c.fileSize);
    EXPECT_EQ(ImageBytes::strideFor(c.width), c.stride);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(image.fileSizeField(), c.fileSize);
    EXPECT_EQ(image.pixelOffset(), 54u);
    EXPECT_EQ(image.headerSize(), 40u);
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(image.planes(), 1);
    EXPECT_EQ(image.bitCount(), 24);
    EXPECT_EQ(image.compression(), 0u);
    EXPECT_EQ(image.pixelDataSize(), c.stride * c.height);
    // The last four header fields, two for resolution and two for colour counts, stay zero.
    for (std::size_t i = 38; i < 54; ++i)
        EXPECT_EQ(b[i], 0) << "byte " << i + 1;
    EXPECT_TRUE(image.isWellFormed());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageBytesLayout,
                         ::testing::Values(LayoutCase{512, 384, 1536, 589'878},
                                           LayoutCase{1024, 768, 3072, 2'359'350},
                                           LayoutCase{1, 1, 4, 58}, LayoutCase{5, 2, 16, 86},
                                           LayoutCase{7, 3, 24, 126}));

TEST(ImageBytes, WorkingCanvasImageHasTheDocumentedFieldPositions) {
    // Positions counted from 1: width in 19-22, height in 23-26, bit count in 29-30.
    const ImageBytes image = ImageBytes::blank(512, 384);
    const auto& b = image.bytes();
    EXPECT_EQ(b.size(), 589'878u);
    // Low byte first: 512 is stored as 0, 2, 0, 0, and 2 << 8 gives 512 again. An index is one
    // less than the position counted from 1.
    EXPECT_EQ(b[18] | b[19] << 8 | b[20] << 16 | b[21] << 24, 512);
    EXPECT_EQ(b[22] | b[23] << 8 | b[24] << 16 | b[25] << 24, 384);
    EXPECT_EQ(b[28] | b[29] << 8, 24);
}

TEST(ImageBytes, ShortOrForeignBytesReadAsZeroAndAreNotWellFormed) {
    EXPECT_TRUE(ImageBytes().isEmpty());
    EXPECT_FALSE(ImageBytes().isWellFormed());
    EXPECT_EQ(ImageBytes(std::vector<std::uint8_t>{'B', 'M', 1}).width(), 0);
    EXPECT_TRUE(ImageBytes::blank(0, 5).isEmpty());

    std::vector<std::uint8_t> bytes = ImageBytes::blank(4, 4).bytes();
    // A 4 x 4 image takes 54 + 12 * 4 = 102 bytes; with 101 the header promises more than is
    // there.
    bytes.pop_back();
    EXPECT_FALSE(ImageBytes(bytes).isWellFormed());
}

TEST(BitmapConversion, RowsAreStoredBottomUpAsBlueGreenRedWithZeroFill) {
    QImage image(5, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(0, 0, qRgb(10, 20, 30)); // top-left
    image.setPixel(4, 1, qRgb(40, 50, 60)); // bottom-right

    const ImageBytes bytes = imageBytesFromQImage(image);
    ASSERT_TRUE(bytes.isWellFormed());
    const auto& b = bytes.bytes();
    // Bottom row first: its last pixel at bytes 55 + 12.
    EXPECT_EQ(b[54 + 12], 60);
    EXPECT_EQ(b[54 + 13], 50);
    EXPECT_EQ(b[54 + 14], 40);
    EXPECT_EQ(b[54 + 15], 0); // row fill
    // Top row second: its first pixel at byte 55 + 16.
    EXPECT_EQ(b[54 + 16], 30);
    EXPECT_EQ(b[54 + 17], 20);
    EXPECT_EQ(b[54 + 18], 10);
    // The pixel value has red in its low byte, the reverse of the stored order, and row 0 is the
    // top row although it is stored last.
    EXPECT_EQ(bytes.pixel(0, 0), 10u | 20u << 8 | 30u << 16);

    // The way back must undo both the row order and the channel order, so two opposite corners are
    // checked.
    const QImage back = qImageFromImageBytes(bytes);
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(4, 1), qRgb(40, 50, 60));
}

} // namespace
