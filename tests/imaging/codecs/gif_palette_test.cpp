/*
 * Measures how close a picture stays when its colours are cut to a palette and dithered for GIF. A
 * synthetic skin gradient goes either through encodeGif and decodePicture or straight through
 * medianCutPalette and ditherToPalette, and three helpers judge the result: the error per pixel,
 * the error of 8 x 8 block means and the longest run of one colour. They belong together, since
 * dithering can raise the first while it lowers the other two.
 */
#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/codecs/gif_codec.h"
#include "imaging/codecs/gif_palette.h"
#include "imaging/codecs/picture_decoder.h"

namespace {

// A face-sized stretch of skin: dark to light across, redder downward, in thousands of colours.
QImage skinGradient(int width = 320, int height = 240) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // t and s run from 0 to 1, which needs at least two columns and two rows. Red stays
            // within 120 to 250, green within 75 to 180 and blue within 40 to 150, so nothing has
            // to be clamped.
            const double t = double(x) / (width - 1), s = double(y) / (height - 1);
            image.setPixel(x, y,
                           qRgb(int(std::lround(120 + 110 * t + 20 * s)),
                                int(std::lround(75 + 105 * t)),
                                int(std::lround(55 + 95 * t - 15 * s))));
        }
    return image;
}

QImage roundTrip(const QImage& image) {
    const std::vector<std::uint8_t> gif = encodeGif(image);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function that returns an image.
    EXPECT_FALSE(gif.empty());
    return decodePicture(gif).convertToFormat(QImage::Format_RGB32);
}

double meanChannelError(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

// The mean difference of 8 x 8 block means, over blocks and channels: what the eye sees of a
// dithered area from a step back. Dithering keeps it low where a plain nearest colour would show
// the palette's steps.
double blockMeanError(const QImage& a, const QImage& b) {
    double total = 0;
    int count = 0;
    for (int by = 0; by + 8 <= a.height(); by += 8)
        for (int bx = 0; bx + 8 <= a.width(); bx += 8) {
            int diff[3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    // The differences keep their sign, so errors of +4 and -4 on neighbouring
                    // pixels cancel here, although meanChannelError counts both as 4.
                    diff[0] += qRed(p) - qRed(q);
                    diff[1] += qGreen(p) - qGreen(q);
                    diff[2] += qBlue(p) - qBlue(q);
                }
            for (const int d : diff) {
                total += std::abs(d) / 64.0;
                ++count;
            }
        }
    // Blocks cut by the right or bottom edge are left out, so the images need at least one whole
    // block.
    return total / count;
}

// The longest run of one colour along a row: a band, where the picture beneath keeps changing.
int longestRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 1;
        for (int x = 1; x < image.width(); ++x) {
            run = image.pixel(x, y) == image.pixel(x - 1, y) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST(GifPalette, ASkinGradientComesBackCloseAndWithoutBands) {
    const QImage skin = skinGradient();
    const QImage back = roundTrip(skin);
    ASSERT_EQ(back.size(), skin.size());
    EXPECT_LE(meanChannelError(skin, back), 1.5);
    EXPECT_LE(blockMeanError(skin, back), 0.25);
    // Across 320 columns red climbs by one level about every three pixels, so a run above 20 means
    // a band.
    EXPECT_LE(longestRun(back), 20);
}

// With few colours the palette's steps are far apart: dithering still follows the gradient.
TEST(GifPalette, DitheringHidesTheStepsOfASmallPalette) {
    const QImage skin = skinGradient();
    const GifPalette palette = medianCutPalette(skin, 16);
    ASSERT_EQ(palette.colours.size(), 16);
    const QImage dithered = ditherToPalette(skin, palette).convertToFormat(QImage::Format_RGB32);
    // ThresholdDither gives each pixel its closest palette colour without spreading the error,
    // which makes the undithered picture to compare with.
    const QImage nearest =
        skin.convertToFormat(QImage::Format_Indexed8, palette.colours, Qt::ThresholdDither)
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_LE(blockMeanError(skin, dithered), 2.0);
    EXPECT_LE(blockMeanError(skin, dithered), 0.6 * blockMeanError(skin, nearest));
}

TEST(GifPalette, PlainAreasKeepTheirExactColourBesideAGradient) {
    QImage picture = skinGradient(200, 120);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 60, 50, QColor(200, 20, 30));
    painter.fillRect(120, 60, 80, 60, QColor(30, 60, 190));
    painter.end();
    const QImage back = roundTrip(picture);
    ASSERT_EQ(back.size(), picture.size());
    // The second rectangle touches the right and bottom edges. Error carried over from the
    // gradient, or a palette colour averaged with it, would show here as a changed pixel.
    for (const QRect& plain : {QRect(0, 0, 60, 50), QRect(120, 60, 80, 60)})
        for (int y = plain.top(); y <= plain.bottom(); ++y)
            for (int x = plain.left(); x <= plain.right(); ++x)
                ASSERT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    EXPECT_LE(meanChannelError(picture, back), 1.5);
}

TEST(GifPalette, ThePaletteHoldsAtMostTheColoursAskedFor) {
    const QImage skin = skinGradient(64, 48);
    for (const int colours : {1, 2, 16, 256}) {
        const GifPalette palette = medianCutPalette(skin, colours);
        EXPECT_GE(palette.colours.size(), 1);
        EXPECT_LE(palette.colours.size(), colours);
        const QImage indexed = ditherToPalette(skin, palette);
        EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
        EXPECT_EQ(indexed.colorTable(), palette.colours);
    }
    // A null image has no colours to collect and an empty palette has none to map to, so both give
    // an empty result.
    EXPECT_TRUE(medianCutPalette(QImage()).colours.isEmpty());
    EXPECT_TRUE(ditherToPalette(skin, {}).isNull());
}

} // namespace
