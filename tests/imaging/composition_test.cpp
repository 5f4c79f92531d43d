/*
 * Checks how a subject is placed and zoomed, and how the composer turns subject, background, mask
 * and foreground into the preview. The placement tests work on a bare SubjectState and compare
 * rectangles and deltas. The composition tests share a fixture whose layers the composer changes
 * in place: a test composes, then samples single pixels of the layers. Results carry over from one
 * composition to the next within a test, so the order of the calls matters.
 */
#include "imaging/composition.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "booth_layers.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/placement.h"
#include "test_pictures.h"

namespace {

// The four colours differ clearly, so one sampled pixel tells which source it came from: key
// layer, person, chosen background or plain colour.
const Colour kKey = colourFromRgb(20, 176, 42);
const Colour kRed = colourFromRgb(230, 20, 20);
const Colour kBlue = colourFromRgb(10, 30, 200);
const Colour kPlain = colourFromRgb(90, 90, 90);

// A 2000 x 1500 photo: the key-coloured backdrop with a red block in the middle (the person).
PictureHandle photo() {
    return loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
}

// The width and height must match the photo, because the placement rectangles are worked out from
// these two numbers.
SubjectState freshSubject() {
    SubjectState s;
    s.subjectPicture = photo();
    s.subjectWidth = 2000;
    s.subjectHeight = 1500;
    return s;
}

// Returned by value, so a test can change its own copy without touching the settings of a later
// composition.
CompositionSettings settings() {
    CompositionSettings c;
    c.keyColour = kKey;
    c.tolerance = 85;
    c.plainColour = kPlain;
    return c;
}

class CompositionTest : public ::testing::Test {
protected:
    // A chosen background: a blue picture of the working size.
    void SetUp() override {
        // Covers the whole working layer, so blue is expected wherever the subject is keyed away
        // or absent.
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        layers.background.setBackgroundPicture(imageBytesFromQImage(blue));
    }
    BoothLayers layers{kKey};
    // Must stay declared after layers: members are built in order of declaration, and the composer
    // is made from references to them.
    Composer composer{layers.refs()};
    SubjectState subject = freshSubject();
};

TEST(SubjectPlacement, RectanglesFromTheNaturalSizeOffsetsAndDeltas) {
    SubjectState s;
    s.subjectWidth = 2000;
    s.subjectHeight = 1500;
    // A tenth of the natural size, 2000 x 1500 giving 200 x 150, with the corner at 180, 180. The
    // output rectangle doubles all four numbers.
    EXPECT_EQ(s.workingRect(), QRect(180, 180, 200, 150));
    EXPECT_EQ(s.outputRect(), QRect(360, 360, 400, 300));

    // A click at step 5 adds 2000 / (20 * 5) = 20 to the width and 1500 / 100 = 15 to the height.
    // Half of each is taken off the offsets, so the subject grows about its centre.
    ASSERT_TRUE(zoomSubject(s, 5, Zoom::Enlarge));
    EXPECT_EQ(s.widthDelta, 20);
    EXPECT_EQ(s.heightDelta, 15);
    EXPECT_EQ(s.offsetX, -10);
    EXPECT_EQ(s.offsetY, -8); // 7.5 rounded away from zero
    EXPECT_EQ(s.workingRect(), QRect(170, 172, 220, 165));

    s.subjectWidth = 645;
    s.subjectHeight = 483;
    // Clears the deltas and offsets of the zoom above; otherwise the 20 extra pixels of width
    // would still be in the sizes below.
    s.resetPlacement();
    EXPECT_EQ(s.workingRect().size(), QSize(64, 48)); // 64.5 and 48.3 truncated
    EXPECT_EQ(s.outputRect().size(), QSize(129, 96)); // doubled before truncation
}

TEST(SubjectPlacement, ZoomStepsMovesAndRefusedClicks) {
    SubjectState s;
    s.subjectWidth = 640;
    s.subjectHeight = 480;
    ASSERT_TRUE(zoomSubject(s, 20, Zoom::Enlarge));
    EXPECT_EQ(s.widthDelta, 2); // nearest(1.6)
    ASSERT_TRUE(zoomSubject(s, 20, Zoom::Reduce));
    EXPECT_EQ(s.widthDelta, 0);

    moveSubject(s, -10, 25);
    EXPECT_EQ(s.offsetX, -10);
    EXPECT_EQ(s.offsetY, 25);

    // Taken with the width delta back at 0, to prove further down that the accepted click did
    // change something.
    const SubjectState::Placement before = s.placement();
    EXPECT_FALSE(zoomSubject(s, 0, Zoom::Enlarge));
    // A step of zero or less is refused in both directions.
    EXPECT_FALSE(zoomSubject(s, -3, Zoom::Reduce));
    // 640 / 20 = 32 a click at step 1: the second reduction would leave no width.
    EXPECT_TRUE(zoomSubject(s, 1, Zoom::Reduce));
    const SubjectState::Placement afterOne = s.placement();
    // The working width is 64: the first click leaves 32, the second would leave 0. A refused
    // click must also leave the width delta as it was.
    EXPECT_FALSE(zoomSubject(s, 1, Zoom::Reduce));
    EXPECT_EQ(s.placement().widthDelta, afterOne.widthDelta);
    EXPECT_NE(before.widthDelta, afterOne.widthDelta);
}

TEST_F(CompositionTest, SubjectShowsWhereItIsAndTheKeyedBackdropShowsTheBackground) {
    composer.rebuildComposite(subject, settings());
    // The red block sits at 250..310 x 230..280 on the working layers.
    EXPECT_EQ(layers.preview.pointColour(280, 255), kRed);
    // The subject covers 180..379 x 180..329, so this point lies on the photo but outside the red
    // block.
    EXPECT_EQ(layers.preview.pointColour(190, 190), kBlue); // keyed backdrop inside the subject
    EXPECT_EQ(layers.preview.pointColour(10, 10), kBlue);   // outside the subject
    // White in the mask lets the subject through, black lets the background through.
    EXPECT_EQ(layers.mask.pointColour(280, 255), kWhite);
    EXPECT_EQ(layers.mask.pointColour(190, 190), kBlack);
    EXPECT_EQ(layers.maskView.backgroundPicture(), layers.mask.backgroundPicture());
    EXPECT_EQ(layers.scratch.pointColour(280, 255), kKey); // scratch cleared again
    EXPECT_EQ(layers.overlay.objectCount(), 0);
    EXPECT_EQ(layers.outputMask.pointColour(560, 510), kBlack); // not in retouch mode
}

TEST_F(CompositionTest, WithoutSubjectThePreviewIsThePlainBackground) {
    // Needs layers of its own, because the fixture's background already holds the blue picture and
    // would hide the plain colour.
    BoothLayers plain{kKey};
    Composer bare(plain.refs());
    bare.rebuildComposite(SubjectState{}, settings());
    EXPECT_EQ(plain.background.backgroundColour(), kPlain);
    EXPECT_EQ(plain.preview.image(), plain.background.image());
    EXPECT_EQ(plain.mask.pointColour(256, 192), kBlack);
}

TEST_F(CompositionTest, ToleranceComesFromTheSettingsOfEachComposition) {
    CompositionSettings loose = settings();
    loose.tolerance = 0; // nothing is backdrop: the key colour itself shows
    composer.rebuildComposite(subject, loose);
    EXPECT_EQ(layers.preview.pointColour(190, 190), kKey);
    // The same composer runs again with tolerance 85, so a tolerance kept from the first run would
    // show here.
    composer.rebuildComposite(subject, settings());
    EXPECT_EQ(layers.preview.pointColour(190, 190), kBlue);
}

TEST_F(CompositionTest, CurrentMaskKeepsBrushStrokesAndARebuildDropsThem) {
    composer.rebuildComposite(subject, settings());
    layers.mask.setPenColour(kWhite);
    layers.mask.setPenWidth(5);
    // The stroke lies outside the subject's rectangle, where the scratch layer holds nothing but
    // the key colour.
    layers.mask.drawLine(20, 20, 60, 20); // reveals the key-coloured scratch there
    composer.composeWithCurrentMask(subject, settings());
    EXPECT_EQ(layers.preview.pointColour(40, 20), kKey);
    EXPECT_EQ(layers.maskView.pointColour(40, 20), kWhite);
    // Clearing removes what was drawn over a layer's background. The stroke survives because
    // composing with the current mask has made it part of that background.
    layers.mask.clear(); // the stroke is part of the mask's background now
    EXPECT_EQ(layers.mask.pointColour(40, 20), kWhite);

    // A rebuild derives the mask from the key again, so the point returns to black and the blue
    // background.
    composer.rebuildComposite(subject, settings());
    EXPECT_EQ(layers.preview.pointColour(40, 20), kBlue);
    EXPECT_EQ(layers.mask.pointColour(40, 20), kBlack);
}

TEST_F(CompositionTest, RetouchModeRebuildsTheOutputMaskAtTwiceTheSize) {
    CompositionSettings retouch = settings();
    retouch.retouchMode = true;
    composer.rebuildComposite(subject, retouch);
    EXPECT_EQ(layers.outputMask.image().width(), 1024);
    EXPECT_EQ(layers.outputMask.pointColour(560, 510), kWhite); // the red block, doubled
    // Twice the working point 190, 190: on the photo's backdrop, outside the red block.
    EXPECT_EQ(layers.outputMask.pointColour(380, 380), kBlack);
    EXPECT_EQ(layers.outputScratch.pointColour(560, 510), kKey);
}

TEST_F(CompositionTest, OverlayHoldsThePreviewUnderTheForegroundAtHalfSize) {
    QImage foreground(1024, 768, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so it must be made transparent before the band is
    // painted.
    foreground.fill(Qt::transparent);
    QPainter(&foreground).fillRect(0, 0, 1024, 100, QColor(255, 255, 0));
    CompositionSettings below = settings();
    below.subjectBelowOverlay = true;
    below.overlayPicture = foreground;

    composer.rebuildComposite(subject, below);
    // Composing twice must replace the overlay's objects; if they piled up, the count would be 4
    // instead of 2.
    composer.rebuildComposite(subject, below);
    EXPECT_EQ(layers.overlay.objectCount(), 2);
    const ImageBytes shown = layers.overlay.render(0, 0, 512, 384);
    EXPECT_EQ(shown.pixel(100, 20), colourFromRgb(255, 255, 0)); // foreground, rows 0..49
    EXPECT_EQ(shown.pixel(280, 255), kRed);                      // preview below
    EXPECT_EQ(shown.pixel(10, 300), kBlue);

    below.overlayPicture = QImage(); // no foreground chosen: the preview alone
    // Refreshes the overlay without composing again, so the preview left by the last rebuild is
    // what shows.
    composer.applyOverlayLayer(below);
    EXPECT_EQ(layers.overlay.render(0, 0, 512, 384).pixel(100, 20), kBlue);
}

} // namespace
