#include "imaging/final_picture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "chroma_key_reference.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/picture_handle.h"
#include "test_pictures.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);
const Colour kRed = colourFromRgb(230, 20, 20);
const Colour kBlue = colourFromRgb(10, 30, 200);
const Colour kPlain = colourFromRgb(255, 0, 255);
const Colour kYellow = colourFromRgb(255, 255, 0);

// A 2000 x 1500 photo: the key-coloured backdrop with a red block in the middle (the person).
std::vector<std::uint8_t> photoBytes() {
    return bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed)));
}

class FinalPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        subject.subjectPicture = loadPicture(photoBytes());
        subject.subjectWidth = 2000;
        subject.subjectHeight = 1500;
        sources.subject = &subject;
        sources.keyColour = kKey;
        sources.tolerance = 85;
        sources.plainColour = kPlain;
        sources.backgroundPicture = gallery;
    }
    void TearDown() override { releasePicture(subject.subjectPicture); }

    // The same picture composed independently: the subject drawn at the output rectangle on a
    // key-coloured layer, keyed and blended by the plain reference loops.
    ImageBytes expected(const std::vector<std::uint8_t>& background) const {
        Canvas drawn(1024, 768, kKey);
        const QRect rect = subject.outputRect();
        drawn.drawPicture(subject.subjectPicture, rect.left(), rect.top(), rect.width(),
                          rect.height());
        const ImageBytes layer = drawn.image();
        Canvas scene(1024, 768, kPlain);
        scene.setBackgroundPicture(background);
        return referenceBlend(scene.image(), layer,
                              referenceKeyMask(layer, 1024, 768, kKey, sources.tolerance));
    }

    Colour pixel(const ImageBytes& picture, int x, int y) const { return picture.pixel(x, y); }

    SubjectState subject;
    std::vector<std::uint8_t> gallery = bitmapBytes(solid(1024, 768, toQColor(kBlue)));
    FinalPictureSources sources;
    FinalPictureBuilder builder;
};

TEST_F(FinalPictureTest, TheSubjectOnAGalleryPictureEqualsAnIndependentComposition) {
    FinalPictureLayers layers;
    const ImageBytes picture = builder.build(sources, &layers);
    EXPECT_EQ(picture.bytes(), expected(gallery).bytes());
    EXPECT_EQ(pixel(picture, 580, 510), kRed);  // the person, at twice the working placement
    EXPECT_EQ(pixel(picture, 370, 370), kBlue); // the backdrop keyed away
    EXPECT_EQ(layers.blend, picture);
    EXPECT_EQ(layers.background.pixel(580, 510), kBlue);
    EXPECT_EQ(layers.subject.pixel(370, 370), kKey);
    EXPECT_EQ(layers.mask.pixel(370, 370), kBlack);
    EXPECT_EQ(layers.mask.pixel(580, 510), kWhite);
}

// Later builds reuse the laid-out scene and the shrunk subject; the picture is the same as a new
// builder's, and a changed scene, plain colour or placement is drawn anew.
TEST_F(FinalPictureTest, RepeatedBuildsFollowEveryChangeOfTheirSources) {
    QImage scene(1024, 768, QImage::Format_RGB32);
    scene.fill(toQColor(kBlue));
    QPainter(&scene).fillRect(0, 0, 300, 768, toQColor(kYellow));
    const std::vector<std::uint8_t> jpeg = encodeJpeg(scene, 90);
    sources.backgroundPicture = jpeg;
    const ImageBytes first = builder.build(sources);
    EXPECT_EQ(builder.build(sources).bytes(), first.bytes());
    EXPECT_EQ(FinalPictureBuilder().build(sources).bytes(), first.bytes());
    EXPECT_EQ(first.bytes(), expected(jpeg).bytes());

    gallery = bitmapBytes(solid(1024, 768, toQColor(kBlue)));
    sources.backgroundPicture = gallery;
    subject.offsetX = 10;
    EXPECT_EQ(builder.build(sources).bytes(), expected(gallery).bytes());

    // The same bytes in a new buffer are the same scene; a new plain colour shows in the margin
    // of a scene smaller than the picture.
    const std::vector<std::uint8_t> small = bitmapBytes(solid(800, 768, toQColor(kBlue)));
    sources.backgroundPicture = small;
    EXPECT_EQ(pixel(builder.build(sources), 10, 10), kPlain);
    sources.plainColour = kYellow;
    EXPECT_EQ(pixel(builder.build(sources), 10, 10), kYellow);
}

TEST_F(FinalPictureTest, TheForegroundLiesOverThePictureAtFullSize) {
    QImage overlay(1024, 768, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter(&overlay).fillRect(0, 0, 1024, 100, toQColor(kYellow));
    QPainter(&overlay).fillRect(500, 480, 200, 60, toQColor(kYellow));
    sources.overlay = overlay;
    const ImageBytes picture = builder.build(sources);
    EXPECT_EQ(pixel(picture, 10, 50), kYellow);
    EXPECT_EQ(pixel(picture, 580, 510), kYellow) << "in front of the person";
    EXPECT_EQ(pixel(picture, 580, 550), kRed);
    EXPECT_EQ(pixel(picture, 10, 300), kBlue);
}

TEST_F(FinalPictureTest, TheSingleColourViewShowsThePlainColourBehindTheSubject) {
    sources.plainView = true;
    const ImageBytes picture = builder.build(sources);
    EXPECT_EQ(picture.bytes(), expected({}).bytes());
    EXPECT_EQ(pixel(picture, 10, 10), kPlain);
    EXPECT_EQ(pixel(picture, 580, 510), kRed);
}

TEST_F(FinalPictureTest, AUserPictureIsStretchedToTheFullSize) {
    // 300 x 100, not 4:3: left half red, right half blue.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(toQColor(kBlue));
    QPainter(&wide).fillRect(0, 0, 150, 100, toQColor(kRed));
    const std::vector<std::uint8_t> user = imageBytesFromQImage(wide).takeBytes();
    sources.userGallery = true;
    sources.userPicture = user;
    const ImageBytes picture = builder.build(sources);
    EXPECT_EQ(pixel(picture, 2, 2), kRed);
    EXPECT_EQ(pixel(picture, 1021, 765), kBlue);
    EXPECT_EQ(pixel(picture, 400, 765), kRed);

    sources.userPicture = {}; // no thumbnail chosen: the plain colour
    EXPECT_EQ(pixel(builder.build(sources), 2, 2), kPlain);
}

TEST_F(FinalPictureTest, WithoutASubjectThePictureIsTheBackgroundAlone) {
    releasePicture(subject.subjectPicture);
    const ImageBytes picture = builder.build(sources);
    EXPECT_EQ(pixel(picture, 580, 510), kBlue);
}

TEST_F(FinalPictureTest, ARetouchedMaskReplacesTheKey) {
    // All white: the whole subject layer shows, backdrop included.
    Canvas mask(1024, 768, kWhite);
    const ImageBytes retouched = mask.image();
    sources.retouchedMask = &retouched;
    const ImageBytes picture = builder.build(sources);
    EXPECT_EQ(pixel(picture, 370, 370), kKey);
    EXPECT_EQ(pixel(picture, 10, 10), kKey);
}

} // namespace
