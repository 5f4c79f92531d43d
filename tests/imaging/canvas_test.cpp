/*
 * Checks the canvas and its geometry helpers: how a background picture is placed, what drawing
 * leaves behind, and which operations keep or drop it. The content is built from a colour and a
 * stored background picture, with lines and pictures drawn on top. Clearing, changing the colour
 * and resizing rebuild it from those two, while replaceArea first makes the current content the
 * background. Results are read through image and pointColour, and the changed signal is checked
 * against the pixels that really differ.
 */
#include "imaging/canvas.h"

#include <array>
#include <cstdlib>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/bitmap_conversion.h"
#include "imaging/colour.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_handle.h"
#include "picture_fixtures.h"
#include "test_pictures.h"

namespace {

const Colour kBackdrop = colourFromRgb(20, 90, 160);

// Each channel may differ by the tolerance on its own, which JPEG coding and averaging need.
bool near(Colour actual, const QColor& expected, int tolerance) {
    return std::abs(redOf(actual) - expected.red()) <= tolerance &&
           std::abs(greenOf(actual) - expected.green()) <= tolerance &&
           std::abs(blueOf(actual) - expected.blue()) <= tolerance;
}

// Turns a colour into readable channel values for failure messages.
std::string describe(Colour c) {
    std::ostringstream text;
    text << "(" << redOf(c) << "," << greenOf(c) << "," << blueOf(c) << ")";
    return text.str();
}

// Every pixel of the canvas image whose bytes differ between two images of one size.
QRegion changedPixels(const ImageBytes& before, const ImageBytes& after) {
    // The region grows by one 1 x 1 rectangle for each differing pixel, so it is exact and can be
    // subtracted from the area a signal reported.
    QRegion changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

// Also used inside test names, so it joins the numbers with a letter and not with a sign.
std::string sizeName(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// --- Geometry ---------------------------------------------------------------------------------

struct RectCase {
    // Shared by both geometry suites: the picture's size, the area it goes into and the rectangle
    // expected there.
    QSize picture;
    QSize area;
    QRect expected;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << sizeName(c.picture) << " in " << sizeName(c.area);
}

class CentredShrinkRectCases : public ::testing::TestWithParam<RectCase> {};

// The scale is the smaller of the two side ratios but never above 1, and the space left over is
// split in half. 400 x 300 on 512 x 384 keeps its size and starts at (112 / 2, 84 / 2) = (56, 42).
TEST_P(CentredShrinkRectCases, ShrinksOnlyLargerPicturesAndCentres) {
    const RectCase c = GetParam();
    EXPECT_EQ(centredShrinkRect(c.picture, c.area), c.expected);
}

// An odd remainder is halved downwards: 384 - 171 = 213 gives a top of 106, and a single pixel
// lands at (255, 191). A picture or an area without extent gives a null rectangle.
INSTANTIATE_TEST_SUITE_P(
    Canvas512x384, CentredShrinkRectCases,
    ::testing::Values(RectCase{{1024, 768}, {512, 384}, {0, 0, 512, 384}},
                      RectCase{{800, 600}, {512, 384}, {0, 0, 512, 384}},
                      RectCase{{400, 300}, {512, 384}, {56, 42, 400, 300}},
                      RectCase{{512, 384}, {512, 384}, {0, 0, 512, 384}},
                      // Wider only: 0.8533 from the width; 170.7 rounds to 171.
                      RectCase{{600, 200}, {512, 384}, {0, 106, 512, 171}},
                      // Taller only: 0.768 from the height; 153.6 rounds to 154.
                      RectCase{{200, 500}, {512, 384}, {179, 0, 154, 384}},
                      RectCase{{513, 10}, {512, 384}, {0, 187, 512, 10}},
                      RectCase{{1, 1}, {512, 384}, {255, 191, 1, 1}},
                      RectCase{{0, 0}, {512, 384}, QRect()}, RectCase{{400, 300}, {0, 0}, QRect()}),
    [](const auto& info) {
        return sizeName(info.param.picture) + "_on_" + sizeName(info.param.area);
    });

class FitRectCases : public ::testing::TestWithParam<RectCase> {};

// Unlike the shrinking variant this one enlarges as well. 100 x 50 in 200 x 150 takes the smaller
// factor of 2 and 3, becomes 200 x 100 and starts at y 25. 300 x 600 takes 0.25, becomes 75 x 150
// and starts at x 62, half of 125 rounded down.
TEST_P(FitRectCases, ScalesUpOrDownToFitAndCentres) {
    const RectCase c = GetParam();
    EXPECT_EQ(fitRect(c.picture, c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Box200x150, FitRectCases,
                         ::testing::Values(RectCase{{1024, 768}, {200, 150}, {0, 0, 200, 150}},
                                           RectCase{{100, 50}, {200, 150}, {0, 25, 200, 100}},
                                           RectCase{{300, 600}, {200, 150}, {62, 0, 75, 150}},
                                           RectCase{{40, 30}, {200, 150}, {0, 0, 200, 150}},
                                           RectCase{{0, 30}, {200, 150}, QRect()}),
                         [](const auto& info) { return sizeName(info.param.picture); });

// --- Background -------------------------------------------------------------------------------

TEST(Canvas, ImageIsTheWholeContentAsABitmapOfTheCanvasSize) {
    const Canvas canvas(512, 384, kBackdrop);
    const ImageBytes image = canvas.image();

    // 512 x 384 pixels of 3 bytes are 589824 bytes, and the two bitmap headers add 54.
    ASSERT_EQ(image.size(), 589'878u);
    ASSERT_TRUE(image.isWellFormed());
    EXPECT_EQ(image.width(), 512);
    EXPECT_EQ(image.height(), 384);
    // The lambda is called on the spot to build a plain picture, so the comparison covers the
    // headers as well as the pixels.
    ImageBytes expected = imageBytesFromQImage([] {
        QImage solid(512, 384, QImage::Format_RGB32);
        solid.fill(toQColor(kBackdrop));
        return solid;
    }());
    EXPECT_TRUE(image == expected);
}

// Chooses how the test picture is encoded, and with it the loading path and the tolerance.
enum class Encoding { Bitmap, Jpeg };

struct CentringCase {
    QSize picture;
    QRect expected;
};

void PrintTo(const CentringCase& c, std::ostream* os) {
    *os << sizeName(c.picture);
}
void PrintTo(Encoding e, std::ostream* os) {
    *os << (e == Encoding::Bitmap ? "bitmap" : "JPEG");
}

// Combining four sizes with two encodings gives eight tests that share one body.
class CanvasBackgroundCentring
    : public ::testing::TestWithParam<std::tuple<CentringCase, Encoding>> {};

TEST_P(CanvasBackgroundCentring, PictureIsShrunkWhenLargerAndCentredOverTheColour) {
    const auto [c, encoding] = GetParam();
    // The four quarters differ in colour, so the corner pixels show both where the picture lies
    // and that it is not flipped.
    const QImage picture = quarters(c.picture.width(), c.picture.height());
    // A 24-bit bitmap takes the row-copy path; JPEG goes through the decoder (and is lossy).
    const auto bytes =
        encoding == Encoding::Bitmap ? bitmapBytes(picture) : encoded(picture, "JPG");
    // The bitmap must come through exactly, while JPEG may shift a channel slightly.
    const int tolerance = encoding == Encoding::Bitmap ? 0 : 4;

    Canvas canvas(512, 384, kBackdrop);
    canvas.setBackgroundPicture(bytes);
    const ImageBytes image = canvas.image();

    const QRect r = c.expected;
    const struct {
        QPoint at;
        QColor colour;
    } inside[] = {{r.topLeft(), kTopLeft},
                  {r.topRight(), kTopRight},
                  {r.bottomLeft(), kBottomLeft},
                  {r.bottomRight(), kBottomRight}};
    // The corners are the outermost pixels of the expected rectangle, so a picture one pixel too
    // small or out of place would show the canvas colour at one of them.
    for (const auto& p : inside)
        EXPECT_TRUE(near(image.pixel(p.at.x(), p.at.y()), p.colour, tolerance))
            << "at " << p.at.x() << "," << p.at.y() << ": "
            << describe(image.pixel(p.at.x(), p.at.y()));

    // These points lie one pixel beyond the middle of each side and must still show the canvas
    // colour.
    const QPoint centre = r.center();
    const QPoint outside[] = {{r.left() - 1, centre.y()},
                              {r.right() + 1, centre.y()},
                              {centre.x(), r.top() - 1},
                              {centre.x(), r.bottom() + 1}};
    for (const QPoint& p : outside) {
        // Where the picture reaches the canvas edge there is no pixel beyond it. For 600 x 200 the
        // rectangle spans the full width, so just the points at y 105 and 277 are checked.
        if (QRect(0, 0, 512, 384).contains(p)) {
            EXPECT_EQ(image.pixel(p.x(), p.y()), kBackdrop) << "at " << p.x() << "," << p.y();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Canvas512x384, CanvasBackgroundCentring,
    ::testing::Combine(::testing::Values(CentringCase{{1024, 768}, {0, 0, 512, 384}},
                                         CentringCase{{800, 600}, {0, 0, 512, 384}},
                                         CentringCase{{400, 300}, {56, 42, 400, 300}},
                                         CentringCase{{600, 200}, {0, 106, 512, 171}}),
                       ::testing::Values(Encoding::Bitmap, Encoding::Jpeg)),
    [](const auto& info) {
        const bool bitmap = std::get<Encoding>(info.param) == Encoding::Bitmap;
        return sizeName(std::get<CentringCase>(info.param).picture) +
               (bitmap ? "_Bitmap" : "_Jpeg");
    });

TEST(Canvas, BitmapOfTheCanvasSizeBecomesTheContentByteForByte) {
    std::mt19937 rng(7);
    // A row of 31 pixels takes 93 bytes and is filled up to 96, so the comparison covers three
    // fill bytes in each row.
    for (const QSize size : {QSize(512, 384), QSize(31, 7)}) { // 31 leaves row fill bytes
        QImage noise(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                noise.setPixel(x, y, rng() | 0xFF000000u);
        const ImageBytes bitmap = imageBytesFromQImage(noise);

        Canvas canvas(size.width(), size.height(), kBackdrop);
        canvas.setBackgroundPicture(bitmap);

        // Noise from a seeded generator makes a swapped channel, a shifted row or a changed fill
        // byte show up in the comparison.
        EXPECT_TRUE(canvas.image() == bitmap) << size.width() << "x" << size.height();
        EXPECT_EQ(canvas.backgroundPicture(), bitmap.bytes());
    }
}

TEST(Canvas, SettingTheColourRepaintsFromColourAndPictureAndDropsDrawing) {
    Canvas canvas(64, 48, kWhite);
    canvas.setBackgroundPicture(bitmapBytes(quarters(20, 20))); // centred at (22, 14)
    canvas.setPenWidth(3);
    canvas.drawLine(0, 5, 63, 5);
    // Proves the line is there before the colour changes; without this the next check could pass
    // although nothing had ever been drawn.
    ASSERT_EQ(canvas.pointColour(10, 5), kBlack);

    // The content is painted afresh from the new colour and the stored picture, so the line, which
    // belongs to neither, disappears.
    canvas.setBackgroundColour(kBackdrop);

    EXPECT_EQ(canvas.pointColour(10, 5), kBackdrop);
    EXPECT_EQ(canvas.pointColour(22, 14), colourFromQColor(kTopLeft));
    // Column 21 is the last one left of the picture, so it must already have the new colour.
    EXPECT_EQ(canvas.pointColour(21, 14), kBackdrop);
}

TEST(Canvas, OwnImageAsBackgroundKeepsTheDrawingThroughClear) {
    Canvas canvas(64, 48, kWhite);
    canvas.setPenWidth(3);
    canvas.drawLine(0, 10, 63, 10);
    // This snapshot contains the first line as ordinary pixels.
    const ImageBytes drawn = canvas.image();

    // Once the snapshot is the background, the first line belongs to it, and a later clear returns
    // to this state and not to plain white.
    canvas.setBackgroundPicture(drawn);
    EXPECT_TRUE(canvas.image() == drawn);

    canvas.drawLine(0, 30, 63, 30);
    ASSERT_EQ(canvas.pointColour(20, 30), kBlack);
    // Removes what was drawn after the background was set: the line at y 30 goes and the one at y
    // 10 stays.
    canvas.clear();

    EXPECT_TRUE(canvas.image() == drawn);
    EXPECT_EQ(canvas.pointColour(20, 10), kBlack);
    EXPECT_EQ(canvas.pointColour(20, 30), kWhite);
}

TEST(Canvas, ClearDropsDrawingAndKeepsTheBackgroundPicture) {
    Canvas canvas(64, 48, kBackdrop);
    canvas.setBackgroundPicture(bitmapBytes(quarters(20, 20)));
    const ImageBytes background = canvas.image();
    canvas.setPenWidth(7);
    canvas.drawLine(0, 0, 63, 47);
    // Makes sure the line really changed the canvas, so that the comparison after clear has
    // something to prove.
    ASSERT_FALSE(canvas.image() == background);

    canvas.clear();

    EXPECT_TRUE(canvas.image() == background);
}

struct UnusableCase {
    // The name becomes part of the test's name, so it holds letters only.
    const char* name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasUnusableBackground : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(CanvasUnusableBackground, LeavesTheColourOnlyAndReadsBackAsSet) {
    const std::vector<std::uint8_t>& bytes = GetParam().bytes;
    Canvas canvas(40, 30, kWhite);
    // A good picture and a line come first, so leftovers of either would be seen once the unusable
    // bytes are set.
    canvas.setBackgroundPicture(bitmapBytes(quarters(40, 30)));
    canvas.drawLine(0, 0, 39, 29);

    canvas.setBackgroundPicture(bytes);
    canvas.setBackgroundColour(kBackdrop); // repaints from the stored picture again

    // The bytes are kept exactly as given even though no picture comes out of them; reading back
    // does not depend on decoding.
    EXPECT_EQ(canvas.backgroundPicture(), bytes);
    const ImageBytes image = canvas.image();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.pixel(x, y), kBackdrop) << "at " << x << "," << y;
}

// A bitmap header promising more rows than follow it.
std::vector<std::uint8_t> truncatedBitmap() {
    auto bytes = bitmapBytes(quarters(40, 30));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, CanvasUnusableBackground,
    ::testing::Values(UnusableCase{"Empty", {}},
                      UnusableCase{"Garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
                      UnusableCase{"TruncatedBitmap", truncatedBitmap()},
                      // Canvas backgrounds take what picture handles take: no PNG.
                      UnusableCase{"Png", encoded(quarters(40, 30), "PNG")}),
    [](const auto& info) { return info.param.name; });

// --- Drawing ----------------------------------------------------------------------------------

TEST(Canvas, NullHandleOrNoAreaDrawsNothing) {
    // With colour, picture and line all present, a call that cleared or rebuilt the canvas by
    // accident would change the image.
    Canvas canvas(64, 48, kBackdrop);
    canvas.setBackgroundPicture(bitmapBytes(quarters(30, 20)));
    canvas.drawLine(3, 40, 60, 2);
    const ImageBytes before = canvas.image();
    int changes = 0;
    // The counter shows that a call which draws nothing sends no signal either.
    QObject::connect(&canvas, &Canvas::changed, [&changes] { ++changes; });

    // A default handle holds no picture.
    const PictureHandle none;
    canvas.drawPicture(none, 0, 0, 64, 48);
    const PictureHandle picture = loadPicture(bitmapBytes(quarters(10, 10)));
    ASSERT_FALSE(picture.isNull());
    canvas.drawPicture(picture, 10, 10, 0, 20);
    canvas.drawPicture(picture, 10, 10, 20, -5);
    // The rectangle ends at x -10, left of the canvas.
    canvas.drawPicture(picture, -40, 10, 30, 20); // wholly outside

    EXPECT_TRUE(canvas.image() == before);
    EXPECT_EQ(changes, 0);
}

TEST(Canvas, DrawPictureStretchesItToTheRectangle) {
    Canvas canvas(100, 60, kBackdrop);
    const PictureHandle picture = loadPicture(bitmapBytes(quarters(40, 40)));
    ASSERT_FALSE(picture.isNull());

    // The sides are scaled independently, x by 2 and y by one half, so the picture fills x 10 to
    // 89 and y 20 to 39. The backdrop checks read one pixel past the left, right and bottom sides.
    canvas.drawPicture(picture, 10, 20, 80, 20); // wider and flatter than the picture

    EXPECT_EQ(canvas.pointColour(9, 25), kBackdrop);
    EXPECT_EQ(canvas.pointColour(11, 21), colourFromQColor(kTopLeft));
    EXPECT_EQ(canvas.pointColour(88, 21), colourFromQColor(kTopRight));
    EXPECT_EQ(canvas.pointColour(11, 38), colourFromQColor(kBottomLeft));
    EXPECT_EQ(canvas.pointColour(88, 38), colourFromQColor(kBottomRight));
    EXPECT_EQ(canvas.pointColour(90, 25), kBackdrop);
    EXPECT_EQ(canvas.pointColour(50, 40), kBackdrop);
}

TEST(Canvas, TransparentGifPixelsDrawTheirOwnColourNotTheCanvas) {
    // Index 1 is the GIF's transparent colour; the canvas is the key colour it must not show.
    const QRgb stored = qRgb(200, 30, 90);
    std::vector<std::uint8_t> indices;
    // The left eight columns use index 0 and the right eight index 1, which puts the transparent
    // half on the right.
    for (int i = 0; i < 16 * 16; ++i)
        indices.push_back(i % 16 < 8 ? 0 : 1);
    const PictureHandle picture = loadPicture(picture_fixture::gif(
        16, 16, {qRgb(250, 250, 250), stored, qRgb(0, 0, 0), qRgb(0, 0, 0)}, indices, 1));
    ASSERT_TRUE(picture);
    const Colour key = colourFromRgb(20, 176, 42);
    // An unscaled, a shrunk and an enlarged drawing may each treat transparency differently, so
    // all three are tried.
    for (const int side : {16, 8, 32}) { // as it is, shrunk and enlarged
        SCOPED_TRACE(side);
        Canvas canvas(40, 40, key);
        canvas.drawPicture(picture, 0, 0, side, side);
        // The rightmost column lies in the transparent half and must show the colour stored in the
        // palette.
        EXPECT_EQ(canvas.pointColour(side - 1, side / 2), colourFromQRgb(stored));
        EXPECT_EQ(canvas.pointColour(0, side / 2), colourFromRgb(250, 250, 250));
        // The largest side is 32, so this corner stays uncovered and proves that the canvas really
        // has the key colour.
        EXPECT_EQ(canvas.pointColour(39, 39), key);
    }
}

TEST(Canvas, DrawPictureWithNegativeOffsetsIsClipped) {
    const PictureHandle picture = loadPicture(bitmapBytes(quarters(100, 100)));
    ASSERT_FALSE(picture.isNull());

    Canvas natural(64, 48, kBackdrop);
    // Canvas x 0 to 49 shows picture columns 50 to 99, so column 50 of the canvas is the first one
    // free again.
    natural.drawPicture(picture, -50, -50, 100, 100); // only the bottom-right quarter shows
    EXPECT_EQ(natural.pointColour(0, 0), colourFromQColor(kBottomRight));
    EXPECT_EQ(natural.pointColour(49, 47), colourFromQColor(kBottomRight));
    EXPECT_EQ(natural.pointColour(50, 10), kBackdrop);

    Canvas shrunk(64, 48, kBackdrop);
    // Scaled to 40 x 60, the picture ends at (19, 29). The offset has to be applied to the scaled
    // picture, not to the original, for the colours and the edges to match.
    shrunk.drawPicture(picture, -20, -30, 40, 60); // right half of it, bottom half
    EXPECT_EQ(shrunk.pointColour(1, 1), colourFromQColor(kBottomRight));
    EXPECT_EQ(shrunk.pointColour(18, 28), colourFromQColor(kBottomRight));
    EXPECT_EQ(shrunk.pointColour(20, 10), kBackdrop);
    EXPECT_EQ(shrunk.pointColour(10, 30), kBackdrop);
}

TEST(Canvas, KeptShrunkPicturesNeverStandInForAnotherPictureOrSize) {
    const PictureHandle first = loadPicture(bitmapBytes(quarters(100, 100)));
    QImage plain(100, 100, QImage::Format_RGB32);
    plain.fill(kTopRight);
    const PictureHandle second = loadPicture(bitmapBytes(plain));
    Canvas canvas(64, 48, kBackdrop);

    canvas.drawPicture(first, 0, 0, 40, 40);
    // With the canvas cleared, the next draw has to supply the pixels itself and cannot lean on
    // what was there.
    canvas.clear();
    canvas.drawPicture(first, 0, 0, 40, 40); // drawn again from the kept copy
    EXPECT_EQ(canvas.pointColour(5, 5), colourFromQColor(kTopLeft));
    EXPECT_EQ(canvas.pointColour(35, 35), colourFromQColor(kBottomRight));
    EXPECT_EQ(canvas.pointColour(45, 5), kBackdrop);

    // If the 40 x 40 copy were reused here, (15, 15) would show the top-left colour instead of the
    // bottom-right one.
    canvas.drawPicture(first, 0, 0, 20, 20); // another size
    EXPECT_EQ(canvas.pointColour(15, 15), colourFromQColor(kBottomRight));
    // Same size, different picture: the copy kept for `first` would show the top-left colour at
    // (5, 5).
    canvas.drawPicture(second, 0, 0, 20, 20); // another picture at the same size
    EXPECT_EQ(canvas.pointColour(5, 5), colourFromQColor(kTopRight));
}

TEST(Canvas, CanvasesShareOneShrunkCopyOfAPictureAtTheSameSize) {
    PictureHandle picture = loadPicture(bitmapBytes(quarters(100, 100)));
    Canvas first(64, 48, kBackdrop);
    first.drawPicture(picture, 3, 2, 40, 30);
    // shrunkCopy looks up a copy made by an earlier draw. It does not make one itself, as the null
    // answer for 40 x 31 shows.
    const QImage kept = picture.shrunkCopy(QSize(40, 30));
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(picture.shrunkCopy(QSize(40, 31)).isNull());

    Canvas second(64, 48, kBackdrop);
    second.drawPicture(picture, 3, 2, 40, 30);
    EXPECT_EQ(second.image(), first.image());
    // QImage's cacheKey identifies the image data, so an equal key means the second canvas used
    // the kept copy and did not replace it with a new one of the same content.
    EXPECT_EQ(picture.shrunkCopy(QSize(40, 30)).cacheKey(), kept.cacheKey()) << "no new rescale";

    // Moving the handle takes the kept copy along and leaves the old handle without one.
    const PictureHandle moved = std::move(picture);
    EXPECT_EQ(moved.shrunkCopy(QSize(40, 30)).cacheKey(), kept.cacheKey());
    EXPECT_TRUE(picture.shrunkCopy(QSize(40, 30)).isNull());
}

TEST(Canvas, DrawPictureAveragesWhenShrinkingStrongly) {
    // Every third column white: each pixel of the 1/8 size averages 8 columns, 2 or 3 of them
    // white (64 or 96), where sampling a few source pixels would give black or bright columns.
    QImage stripes(80, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            stripes.setPixel(x, y, x % 3 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const PictureHandle picture = loadPicture(bitmapBytes(stripes));
    ASSERT_FALSE(picture.isNull());
    Canvas canvas(20, 20, kWhite);

    canvas.drawPicture(picture, 0, 0, 10, 10);

    // Values from 56 to 104 pass, which takes in both possible averages and shuts out single black
    // or white source pixels.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_TRUE(near(canvas.pointColour(x, y), QColor(80, 80, 80), 24))
                << "at " << x << "," << y << ": " << describe(canvas.pointColour(x, y));
}

TEST(Canvas, GreyPenPaintsExactlyThatGreyWithRoundEnds) {
    const Colour grey = colourFromRgb(128, 128, 128);
    Canvas canvas(64, 48, kWhite);
    canvas.setPenColour(grey);
    canvas.setPenWidth(5);
    canvas.drawLine(5, 40, 58, 3); // diagonal: antialiasing would show here
    canvas.setPenWidth(9);
    // A line whose ends coincide still paints a round spot of the pen's width.
    canvas.drawLine(20, 20, 20, 20); // a dot

    // Antialiasing would mix grey with white along the edges, so requiring one of the two exact
    // colours for each pixel rules it out.
    int greys = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Colour c = canvas.pointColour(x, y);
            ASSERT_TRUE(c == kWhite || c == grey) << describe(c) << " at " << x << "," << y;
            greys += c == grey;
        }
    // The line is the square root of 53² + 37², about 65 pixels, and five wide, or some 320 in
    // total; 250 leaves room for how its edges are rounded.
    EXPECT_GT(greys, 250); // about 65 pixels long, 5 wide
    // The dot is round: its sides are painted, the corners of its square are not.
    EXPECT_EQ(canvas.pointColour(20, 20), grey);
    // The dot is nine wide and reaches about 4.5 pixels from its centre. (17, 20) is 3 away and
    // painted, while (16, 16) is about 5.7 away and stays white.
    EXPECT_EQ(canvas.pointColour(17, 20), grey);
    EXPECT_EQ(canvas.pointColour(20, 17), grey);
    EXPECT_EQ(canvas.pointColour(16, 16), kWhite);
}

TEST(Canvas, PointColourIsTheColourIntegerOrAllOnesOutside) {
    Canvas canvas(40, 30, colourFromRgb(10, 20, 30));
    canvas.setPenColour(colourFromRgb(1, 2, 3));
    canvas.setPenWidth(1);
    // A one-pixel pen on the last pixel of the canvas checks that the highest valid coordinates
    // can be both drawn and read.
    canvas.drawLine(39, 29, 39, 29);

    // Red sits in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(canvas.pointColour(0, 0), 10u + 20u * 256u + 30u * 65536u);
    EXPECT_EQ(canvas.pointColour(39, 29), 1u + 2u * 256u + 3u * 65536u);
    // One point lies just beyond each side. The answer cannot be mistaken for a colour, since
    // colours use the lower 24 bits.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(40, 0), QPoint(0, 30)})
        EXPECT_EQ(canvas.pointColour(p.x(), p.y()), 0xFFFFFFFFu) << p.x() << "," << p.y();
}

TEST(Canvas, ChangedAreaCoversEveryPixelThatChanged) {
    Canvas canvas(120, 90, kWhite);
    // Gathers the rectangles of all signals sent during one drawing, so the check does not depend
    // on how many there are.
    QRegion reported;
    QObject::connect(&canvas, &Canvas::changed,
                     [&reported](const QRect& area) { reported += area; });
    const PictureHandle picture = loadPicture(bitmapBytes(quarters(50, 50)));
    ASSERT_FALSE(picture.isNull());

    // Takes the image before and after one drawing and compares the pixels that differ with the
    // reported area. `reported` is emptied before each drawing, or the area of an earlier one
    // could hide a missing report.
    const auto check = [&](const char* what, auto draw) {
        const ImageBytes before = canvas.image();
        reported = QRegion();
        draw();
        const QRegion changed = changedPixels(before, canvas.image());
        // A drawing that changed nothing would pass the next check trivially.
        EXPECT_FALSE(changed.isEmpty()) << what;
        // Whatever is left after the subtraction changed without being reported. The opposite,
        // reporting somewhat more than changed, is allowed within the size limit below.
        EXPECT_EQ(changed.subtracted(reported), QRegion()) << what;
        // Small drawings report a small area, so widgets repaint little.
        EXPECT_LT(reported.boundingRect().width() * reported.boundingRect().height(), 120 * 90 / 4)
            << what;
    };
    canvas.setPenColour(colourFromRgb(200, 0, 0));
    canvas.setPenWidth(9);
    check("wide line", [&] { canvas.drawLine(10, 10, 40, 25); });
    // Here the pen is wider than the line is long, so most of the changed area comes from the
    // pen's width and round ends, not from the two end points.
    check("short wide line", [&] { canvas.drawLine(70, 40, 74, 40); });
    check("dot", [&] { canvas.drawLine(90, 70, 90, 70); });
    canvas.setPenWidth(1);
    check("thin line", [&] { canvas.drawLine(60, 5, 61, 30); });
    // The picture hangs over the left and bottom edges, which leaves 30 x 30 pixels of it visible.
    check("picture", [&] { canvas.drawPicture(picture, -20, 60, 50, 50); });
}

TEST(Canvas, ResizeRebuildsTheContentFromTheBackground) {
    Canvas canvas(64, 48, kBackdrop);
    // On 64 x 48 the picture has to be shrunk to 48 x 48.
    canvas.setBackgroundPicture(bitmapBytes(quarters(100, 100)));
    canvas.setPenWidth(5);
    canvas.drawLine(0, 0, 63, 47);

    // The new content must come from the stored picture at its full size, not from the shrunk
    // version shown so far, and drawing is not carried over.
    canvas.resize(200, 120);

    EXPECT_EQ(canvas.width(), 200);
    EXPECT_EQ(canvas.height(), 120);
    const ImageBytes image = canvas.image();
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 120);
    // Now smaller than the canvas: its own size, centred at (50, 10); the drawn line is gone.
    EXPECT_EQ(image.pixel(5, 5), kBackdrop);
    EXPECT_EQ(image.pixel(49, 60), kBackdrop);
    // (200 - 100) / 2 = 50 and (120 - 100) / 2 = 10 give the first picture pixel; the last one is
    // therefore (149, 109).
    EXPECT_EQ(image.pixel(50, 10), colourFromQColor(kTopLeft));
    EXPECT_EQ(image.pixel(149, 109), colourFromQColor(kBottomRight));
    EXPECT_EQ(image.pixel(150, 60), kBackdrop);
}

// --- Replacing an area ------------------------------------------------------------------------

QImage noisePatch(QSize size, std::mt19937& rng, QImage::Format format) {
    // The noise is made opaque in one format and then converted, so patches of either format carry
    // plain colours without transparency.
    QImage patch(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            patch.setPixel(x, y, rng() | 0xFF000000u);
    return patch.convertToFormat(format);
}

// `image` with `patch` painted over it at `at`: what a replacement should leave.
ImageBytes withPatch(const ImageBytes& image, const QImage& patch, QPoint at) {
    // The painter clips a patch that hangs over the edge, which gives the expected result for
    // partly outside positions without extra arithmetic.
    QImage expected = qImageFromImageBytes(image);
    QPainter(&expected).drawImage(at, patch);
    return imageBytesFromQImage(expected);
}

// After every replacement and every later operation the canvas equals a twin that was given the
// same content whole through setBackgroundPicture: content, bytes, clear, colour and resize alike.
TEST(Canvas, ReplacingAnAreaActsAsSettingTheWholeContentAsBackground) {
    std::mt19937 rng(11);
    // 61 pixels take 183 bytes a row, so there is one fill byte that must agree as well.
    Canvas canvas(61, 45, kBackdrop), twin(61, 45, kBackdrop);
    canvas.setBackgroundPicture(bitmapBytes(quarters(30, 30)));
    twin.setBackgroundPicture(bitmapBytes(quarters(30, 30)));
    // The pen has to match on both canvases, or later lines would make them differ for reasons
    // unrelated to the replacement.
    for (Canvas* c : {&canvas, &twin}) {
        c->setPenWidth(5);
        c->setPenColour(colourFromRgb(200, 10, 10));
    }
    QRegion reported;
    QObject::connect(&canvas, &Canvas::changed, [&](const QRect& area) { reported += area; });
    // Runs the same operation on the canvas and on its twin, so the way the last content was set
    // stays the one difference between them.
    const auto both = [&](auto op) {
        op(canvas);
        op(twin);
    };
    // Compares what is shown and also the stored background, since a difference in the latter
    // would surface only after a later clear or resize.
    const auto same = [&](const char* what) {
        EXPECT_TRUE(canvas.image() == twin.image()) << what;
        EXPECT_EQ(canvas.backgroundPicture(), twin.backgroundPicture()) << what;
    };
    const auto replace = [&](QSize size, QPoint at, QImage::Format format) {
        const QImage patch = noisePatch(size, rng, format);
        // Built from the canvas before the replacement, so lines drawn until then are part of the
        // content the twin receives.
        const ImageBytes expected = withPatch(canvas.image(), patch, at);
        reported = QRegion();
        canvas.replaceArea(patch, at);
        twin.setBackgroundPicture(expected);
        // The report must be exactly the visible part of the patch. For 30 x 30 at (-10, 30) that
        // is 20 x 15 pixels starting at (0, 30).
        EXPECT_EQ(reported, QRegion(QRect(at, size).intersected(QRect(0, 0, 61, 45))));
        same("replaced");
    };

    both([](Canvas& c) { c.drawLine(0, 20, 60, 20); });
    replace({20, 10}, {5, 3}, QImage::Format_BGR888);
    both([](Canvas& c) { c.drawLine(10, 0, 10, 44); });
    replace({30, 30}, {-10, 30}, QImage::Format_RGB32); // clipped, and converted
    // This replacement follows another one directly, so the background it starts from already
    // equals the content.
    replace({8, 8}, {50, 2}, QImage::Format_BGR888);    // twice without drawing between
    both([](Canvas& c) { c.drawLine(0, 40, 60, 5); });
    same("drawn after a replacement");
    // Both return to the content of the last replacement, and the line drawn since then is lost.
    both([](Canvas& c) { c.clear(); });
    same("cleared back to the replaced content");
    // The patch misses the canvas, so the expected report is empty, yet the current content must
    // still become the background.
    replace({5, 5}, {100, 100}, QImage::Format_BGR888); // outside: only the drawing is kept
    // Setting the colour it already has must leave both canvases equal too.
    both([](Canvas& c) { c.setBackgroundColour(kBackdrop); });
    same("same colour");
    both([](Canvas& c) { c.drawLine(3, 3, 40, 40); });
    both([](Canvas& c) { c.setBackgroundColour(kWhite); });
    same("new colour repaints from the replaced content");
    replace({61, 45}, {0, 0}, QImage::Format_BGR888);
    // The stored content is now smaller than the canvas, so it is placed as a centred picture with
    // the colour around it.
    both([](Canvas& c) { c.resize(90, 70); });
    same("resized");
}

TEST(Canvas, ReplacingNothingTakesTheDrawingAsBackgroundAndReportsNoArea) {
    Canvas canvas(40, 30, kWhite);
    canvas.setPenWidth(3);
    canvas.drawLine(0, 15, 39, 15);
    const ImageBytes drawn = canvas.image();
    int reports = 0;
    QObject::connect(&canvas, &Canvas::changed, [&reports](const QRect&) { ++reports; });

    canvas.replaceArea(QImage(), {0, 0});
    // Checked before the next line is drawn, because drawing sends signals of its own.
    EXPECT_EQ(reports, 0);
    canvas.drawLine(0, 5, 39, 5);
    // Removes the line at y 5 and keeps the one at y 15, which replaceArea turned into background
    // although it was given a null picture.
    canvas.clear();

    EXPECT_TRUE(canvas.image() == drawn);
    EXPECT_EQ(canvas.backgroundPicture(), drawn.bytes());
}

} // namespace
