/*
 * Checks how AnimationBox stacks, scales, cuts out, deletes and signals its objects, by rendering
 * small boxes and reading the pixels back. Objects are made in two steps, an id from createObject
 * and then picture bytes through setObjectPicture, which addObject joins. The backdrop is a grey
 * that no test picture contains, so a pixel of that colour means nothing was drawn there. On that
 * basis coveredArea reduces a rendered image to a bounding rectangle and a pixel count.
 */
#include "imaging/animation_box.h"

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <utility>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/bitmap_conversion.h"
#include "imaging/colour.h"

namespace {

const Colour kBackdrop = colourFromRgb(240, 240, 240);
const Colour kRed = colourFromRgb(255, 0, 0);
const Colour kBlue = colourFromRgb(0, 0, 255);
const Colour kGreen = colourFromRgb(0, 255, 0);

QImage solid(int width, int height, Colour colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(colour));
    return image;
}

std::vector<std::uint8_t> bitmapBytes(const QImage& image) {
    return imageBytesFromQImage(image).takeBytes();
}

// Encodes in memory as PNG, which carries the alpha channel that the transparency test depends on.
std::vector<std::uint8_t> pngBytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {data.begin(), data.end()};
}

// The helper returns the id, so it has to use EXPECT: googletest's ASSERT macros work only in
// functions that return void.
int addObject(AnimationBox& box, int left, int top, const std::vector<std::uint8_t>& bytes) {
    const int id = box.createObject(left, top);
    EXPECT_TRUE(box.setObjectPicture(id, bytes));
    return id;
}

// The tolerance applies to each channel separately, to allow for rounding in blending and
// averaging.
bool near(Colour actual, Colour expected, int tolerance) {
    return std::abs(redOf(actual) - redOf(expected)) <= tolerance &&
           std::abs(greenOf(actual) - greenOf(expected)) <= tolerance &&
           std::abs(blueOf(actual) - blueOf(expected)) <= tolerance;
}

// The smallest rectangle holding every pixel that is not the backdrop, and how many there are.
std::pair<QRect, int> coveredArea(const ImageBytes& image) {
    QRect covered;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackdrop) {
                // The rectangle starts out null, and uniting a null QRect with another gives the
                // other, so the first covered pixel sets it without a special case.
                covered |= QRect(x, y, 1, 1);
                ++count;
            }
    // Together the two values prove a filled rectangle: bounds of 40 x 20 with 800 covered pixels
    // leave no room for holes.
    return {covered, count};
}

class AnimationBoxTest : public ::testing::Test {
protected:
    AnimationBoxTest() { box.setBackdropColour(kBackdrop); }

    ImageBytes renderAll() const { return box.render(0, 0, box.width(), box.height()); }

    // googletest builds a new fixture for each test, so every test starts with an empty box.
    AnimationBox box{60, 40};
};

TEST_F(AnimationBoxTest, LaterObjectsAreDrawnOverEarlierOnes) {
    // Red covers 0 to 19 in both directions and blue 10 to 29, so (15, 15) lies in both and shows
    // which one is on top, while (29, 29) is blue's last pixel.
    const int red = addObject(box, 0, 0, bitmapBytes(solid(20, 20, kRed)));
    addObject(box, 10, 10, bitmapBytes(solid(20, 20, kBlue)));

    ImageBytes image = renderAll();
    EXPECT_EQ(image.pixel(5, 5), kRed);
    EXPECT_EQ(image.pixel(15, 15), kBlue);
    EXPECT_EQ(image.pixel(29, 29), kBlue);
    EXPECT_EQ(image.pixel(35, 5), kBackdrop);

    // A new picture for the earlier object leaves it where it was in the stack.
    box.setObjectPicture(red, bitmapBytes(solid(20, 20, kGreen)));
    image = renderAll();
    EXPECT_EQ(image.pixel(5, 5), kGreen);
    EXPECT_EQ(image.pixel(15, 15), kBlue);
}

TEST_F(AnimationBoxTest, PngTransparencyShowsWhatLiesBelow) {
    addObject(box, 0, 0, bitmapBytes(solid(30, 20, kRed)));
    // Columns 0-9 clear, 10-19 half-covered green, 20-29 opaque green.
    QImage overlay(30, 30, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the part that is not painted must be cleared first.
    overlay.fill(Qt::transparent);
    {
        QPainter painter(&overlay);
        painter.fillRect(10, 0, 10, 30, QColor(0, 255, 0, 128));
        painter.fillRect(20, 0, 10, 30, QColor(0, 255, 0, 255));
    }
    addObject(box, 0, 0, pngBytes(overlay));

    const ImageBytes image = renderAll();
    EXPECT_EQ(image.pixel(5, 5), kRed);       // clear over the red object
    EXPECT_EQ(image.pixel(5, 25), kBackdrop); // clear over the backdrop
    // Alpha 128 of 255 leaves 127 of the red and adds 128 of green. The tolerance of 2 absorbs
    // rounding in the blend.
    EXPECT_TRUE(near(image.pixel(15, 5), colourFromRgb(127, 128, 0), 2));
    EXPECT_EQ(image.pixel(25, 5), kGreen);
    EXPECT_EQ(image.pixel(25, 25), kGreen);
}

// Scales are in thousandths of the picture's size. A vertical value of -1 makes the horizontal one
// count for both: 500 with -1 turns 80 x 40 into 40 x 20, while 500 with 250 gives 40 x 10.
struct ScaleCase {
    int horizontal;
    int vertical;
    QSize drawn;
};

// googletest finds this overload through the argument's type and uses it to print the parameter in
// its messages.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.horizontal << "/" << c.vertical << " thousandths";
}

class AnimationBoxScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AnimationBoxScale, ObjectCoversExactlyItsScaledSize) {
    const ScaleCase c = GetParam();
    // The box has room for the largest case: 120 x 60 placed at (4, 6) ends at (123, 65), so
    // clipping cannot distort the measured size.
    AnimationBox box(140, 80);
    box.setBackdropColour(kBackdrop);
    const int id = addObject(box, 4, 6, bitmapBytes(solid(80, 40, kRed)));

    box.setObjectScale(id, c.horizontal, c.vertical);

    const auto [covered, count] = coveredArea(box.render(0, 0, 140, 80));
    EXPECT_EQ(covered, QRect(QPoint(4, 6), c.drawn));
    EXPECT_EQ(count, c.drawn.width() * c.drawn.height());
}

INSTANTIATE_TEST_SUITE_P(
    Thousandths, AnimationBoxScale,
    ::testing::Values(ScaleCase{1000, -1, {80, 40}}, ScaleCase{500, -1, {40, 20}},
                      ScaleCase{125, -1, {10, 5}}, ScaleCase{500, 250, {40, 10}},
                      ScaleCase{1500, -1, {120, 60}}, ScaleCase{1000, 1250, {80, 50}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, which rules out the slash that
        // PrintTo writes. The unset vertical scale is left out, giving H500 or H500_V250.
        std::ostringstream name;
        name << "H" << info.param.horizontal;
        if (info.param.vertical >= 0)
            name << "_V" << info.param.vertical;
        return name.str();
    });

TEST_F(AnimationBoxTest, StrongShrinkAveragesInsteadOfPickingPixels) {
    // Every third column white: each shrunk pixel averages 8 columns, 2 or 3 of them white
    // (64 or 96), where sampling a few source pixels would give black or bright columns.
    QImage stripes(80, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            stripes.setPixel(x, y, x % 3 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const int id = addObject(box, 0, 0, bitmapBytes(stripes));

    box.setObjectScale(id, 125);

    const ImageBytes image = renderAll();
    // The accepted range is 56 to 104, wide enough for both averages, 64 and 96, and far from
    // plain black or white.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_TRUE(near(image.pixel(x, y), colourFromRgb(80, 80, 80), 24))
                << "at " << x << "," << y << ": " << redOf(image.pixel(x, y));
}

TEST_F(AnimationBoxTest, RenderCutsTheRectangleOutOfTheWholeBox) {
    addObject(box, -5, -5, bitmapBytes(solid(20, 20, kRed)));
    addObject(box, 10, 10, bitmapBytes(solid(20, 20, kBlue)));
    const ImageBytes whole = renderAll();

    // The cut spans x 8 to 27 and y 6 to 20, so it crosses red, blue and bare backdrop, and an
    // offset error in either direction shows.
    const ImageBytes part = box.render(8, 6, 20, 15);

    ASSERT_TRUE(part.isWellFormed());
    ASSERT_EQ(part.width(), 20);
    ASSERT_EQ(part.height(), 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(part.pixel(x, y), whole.pixel(x + 8, y + 6)) << "at " << x << "," << y;
    // A rectangle with a zero or negative side yields an empty image.
    EXPECT_TRUE(box.render(0, 0, 0, 10).isEmpty());
    EXPECT_TRUE(box.render(0, 0, 10, -1).isEmpty());
}

TEST_F(AnimationBoxTest, PaintDrawsTheObjectsButNotTheBackdrop) {
    addObject(box, 10, 10, bitmapBytes(solid(20, 20, kBlue)));
    // On a fully transparent surface an alpha of 0 after painting proves that neither an object
    // nor the backdrop touched that pixel.
    QImage surface(60, 40, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);

    QPainter painter(&surface);
    box.paint(painter, surface.rect());
    painter.end();

    EXPECT_EQ(surface.pixel(15, 15), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(surface.pixel(5, 5)), 0);
}

TEST_F(AnimationBoxTest, DeletingRemovesObjectsAndIgnoresUnknownIds) {
    // The three squares share a corner and get smaller towards the top, so the colour at (5, 5)
    // names the topmost object still present.
    const int red = addObject(box, 0, 0, bitmapBytes(solid(30, 30, kRed)));
    const int green = addObject(box, 0, 0, bitmapBytes(solid(20, 20, kGreen)));
    const int blue = addObject(box, 0, 0, bitmapBytes(solid(10, 10, kBlue)));

    box.deleteObject(blue);
    box.deleteObject(12345);
    EXPECT_EQ(box.objectCount(), 2);
    EXPECT_FALSE(box.hasObject(blue));
    EXPECT_EQ(renderAll().pixel(5, 5), kGreen);

    // A list may mix known and unknown ids: green goes, 999 is passed over and red stays.
    const int some[] = {green, 999};
    box.deleteObjects(some);
    EXPECT_EQ(box.objectCount(), 1);
    EXPECT_TRUE(box.hasObject(red));
    EXPECT_EQ(renderAll().pixel(5, 5), kRed);

    box.deleteAllObjects();
    EXPECT_EQ(box.objectCount(), 0);
    EXPECT_EQ(coveredArea(renderAll()).second, 0);
    // Ids are never handed out again.
    EXPECT_GT(box.createObject(0, 0), blue);
}

TEST_F(AnimationBoxTest, PictureThatDoesNotLoadShowsNothing) {
    const int id = addObject(box, 0, 0, bitmapBytes(solid(20, 20, kRed)));
    // The bytes begin with a GIF signature but hold no image after it, so recognising the start is
    // not enough to load them.
    const std::vector<std::uint8_t> garbage{'G', 'I', 'F', '8', '9', 'a', 0, 0};

    EXPECT_FALSE(box.setObjectPicture(id, garbage));
    // A good picture for an unknown id is refused too and must not create an object.
    EXPECT_FALSE(box.setObjectPicture(id + 100, bitmapBytes(solid(20, 20, kRed))));
    EXPECT_TRUE(box.hasObject(id));
    // The failed load also removed the earlier red picture: the object still exists but draws
    // nothing.
    EXPECT_EQ(coveredArea(renderAll()).second, 0);
}

TEST_F(AnimationBoxTest, EveryVisibleChangeIsSignalled) {
    int changes = 0;
    QObject::connect(&box, &AnimationBox::changed, [&changes] { ++changes; });
    // Reading the counter also resets it, so each step below has to send a signal of its own.
    const auto signalled = [&changes] { return std::exchange(changes, 0) > 0; };

    const int id = box.createObject(0, 0);
    box.setObjectPicture(id, bitmapBytes(solid(20, 20, kRed)));
    EXPECT_TRUE(signalled());
    box.setObjectScale(id, 500);
    EXPECT_TRUE(signalled());
    box.setBackdropColour(kBlue);
    EXPECT_TRUE(signalled());
    box.deleteObject(id);
    EXPECT_TRUE(signalled());
}

} // namespace
