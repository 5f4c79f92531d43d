/*
 * Checks that BitmapOverlay changes bitmap bytes exactly as QPainter's source-over drawing would.
 * Base and foreground come from seeded noise, one copy is drawn by the overlay and one by the
 * painter, and the two byte vectors are compared whole, row fill included. A separate test covers
 * bytes that are no bitmap and an overlay without a picture, both of which must change nothing.
 */
#include "imaging/bitmap_overlay.h"

#include <random>

#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/bitmap_conversion.h"

namespace {

// Rows are written as QRgb, so the format must have 32 bits a pixel. In ARGB32 the alpha is random
// as well, which supplies the mixed see-through pixels.
QImage noise(int width, int height, QImage::Format format, std::uint32_t seed) {
    QImage image(width, height, format);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<QRgb>(random());
    }
    return image;
}

// A foreground with every kind of pixel: clear, opaque and see-through, in runs and mixed.
QImage foreground(int width, int height) {
    QImage image = noise(width, height, QImage::Format_ARGB32, 7);
    QPainter painter(&image);
    // Source mode replaces pixels. Under the default mode, filling with transparent would leave
    // the noise as it was.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, height / 3, width, height / 3, Qt::transparent);
    painter.fillRect(width / 2, 0, 3, height, QColor(10, 200, 30));
    return image;
}

// What QPainter makes of the same foreground over the same picture.
std::vector<std::uint8_t> painted(const QImage& base, const QImage& overlay) {
    QImage target = base.convertToFormat(QImage::Format_RGB32);
    // The temporary painter is destroyed at the end of the statement, so drawing has finished
    // before the target is converted.
    QPainter(&target).drawImage(0, 0, overlay);
    return imageBytesFromQImage(target).takeBytes();
}

struct OverlayCase {
    const char* name;
    QSize bitmap;
    QSize overlay;
};

class BitmapOverlayTest : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(BitmapOverlayTest, EqualsThePaintersSourceOver) {
    const OverlayCase& c = GetParam();
    const QImage base = noise(c.bitmap.width(), c.bitmap.height(), QImage::Format_RGB32, 3);
    const QImage overlay = foreground(c.overlay.width(), c.overlay.height());
    std::vector<std::uint8_t> bitmap = imageBytesFromQImage(base).takeBytes();
    // `bitmap` is changed in place, so it can be compared directly with the painter's bytes.
    BitmapOverlay(overlay).drawOn(bitmap);
    EXPECT_EQ(bitmap, painted(base, overlay));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BitmapOverlayTest,
    ::testing::Values(OverlayCase{"SameSize", {300, 200}, {300, 200}},
                      // 37 pixels: rows carry fill bytes, which stay zero
                      OverlayCase{"OddWidthSmallerOverlay", {37, 30}, {20, 11}},
                      OverlayCase{"LargerOverlayIsClipped", {30, 20}, {50, 41}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapOverlayTest, BytesThatAreNotABitmapAreLeftAlone) {
    std::vector<std::uint8_t> bytes(100, 7);
    BitmapOverlay(foreground(8, 8)).drawOn(bytes);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(100, 7));
    std::vector<std::uint8_t> bitmap =
        imageBytesFromQImage(noise(8, 8, QImage::Format_RGB32, 1)).takeBytes();
    const std::vector<std::uint8_t> before = bitmap;
    BitmapOverlay().drawOn(bitmap);
    EXPECT_EQ(bitmap, before);
}

} // namespace
