/*
 * Tests how a person is cut from a key-coloured backdrop and laid over a scene, from the small
 * helpers up to the preview and the print. The expected pictures are built here with QPainter and
 * smooth scaling, then compared byte by byte or within a small tolerance. SubjectMatteTest sets up
 * one photo, one matte and one composer whose settings point at each other; PrintPictureTest adds
 * the print builder on top of the same subject. The matte keeps its result between calls, so the
 * preview tests also check when it is reused and when it is made anew.
 */
#include "imaging/subject_matte.h"

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include "booth_layers.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/composition.h"
#include "imaging/final_picture.h"
#include "imaging/picture_handle.h"
#include "imaging/placed_layer.h"
#include "test_pictures.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

// A 1000 x 750 photo: the key-coloured backdrop with a person whose edge fades into it over
// 40 pixels (a soft edge the matte turns into greys).
QImage softPerson() {
    QImage photo(1000, 750, QImage::Format_RGB32);
    photo.fill(toQColor(kKey));
    // The colour is solid out to 0.85 of the radius, 221 pixels, and fades to nothing at 260. The
    // last stop keeps the same red with alpha 0, so the edge blends into the backdrop without
    // passing through another hue.
    QRadialGradient fade(QPointF(500, 375), 260);
    fade.setColorAt(0, QColor(200, 60, 50));
    fade.setColorAt(0.85, QColor(200, 60, 50));
    fade.setColorAt(1, QColor(200, 60, 50, 0));
    // The painter is a temporary that ends with this statement, so drawing is complete before the
    // photo is returned.
    QPainter(&photo).fillRect(photo.rect(), fade);
    return photo;
}

// A background with every pixel different, so a misplaced pixel shows.
QImage gradientScene(QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    // Red follows x and green follows y, so a shift in either direction changes a channel: at 512
    // wide, x = 256 gives 256 * 255 / 512 = 127.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            scene.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return scene;
}

// The cut-out scaled to `rect` and laid over `scene` exactly (premultiplied source over).
QImage exactComposite(const QImage& scene, const QImage& cutOut, const QRect& rect) {
    QImage result = scene.convertToFormat(QImage::Format_RGB32);
    // Painting the already scaled cut-out in one step gives the reference that the layered integer
    // blend is measured against.
    QPainter(&result).drawImage(rect.topLeft(), cutOut.scaled(rect.size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation));
    return result;
}

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Both pictures are brought to four bytes a pixel so that equal offsets mean the same channel.
    // The loops take their bounds from the first, so the second must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        // Stops at the pixels' end, since a scan line may be padded beyond them.
        for (int at = 0; at < 4 * x.width(); ++at)
            largest = std::max(largest, std::abs(int(p[at]) - int(q[at])));
    }
    return largest;
}

TEST(PlacedLayerTest, PicturePlacedAndClippedOverTheFill) {
    QImage picture(4, 3, QImage::Format_BGR888);
    picture.fill(QColor(10, 20, 30));
    // One odd corner pixel makes a flipped or shifted copy visible, which a flat picture would
    // hide.
    picture.setPixelColor(0, 0, QColor(1, 2, 3));
    // On a 7 x 5 layer the 4 x 3 picture lies fully inside at (2, 1), keeps its last 2 x 2 pixels
    // at (-2, -1) and its first 2 x 1 at (5, 4), and misses the layer at (7, 5) and (-9, 0).
    for (const QPoint at :
         {QPoint(2, 1), QPoint(-2, -1), QPoint(5, 4), QPoint(7, 5), QPoint(-9, 0)}) {
        const ImageBytes layer = placedLayer(7, 5, kKey, picture, at);
        QImage expected(7, 5, QImage::Format_BGR888);
        expected.fill(toQColor(kKey));
        QPainter(&expected).drawImage(at, picture);
        EXPECT_EQ(layer, imageBytesFromQImage(expected)) << at.x() << "," << at.y();
    }
    // A layer without width is empty, while a null picture is no error and leaves the plain fill.
    EXPECT_TRUE(placedLayer(0, 5, kKey, picture, {}).isEmpty());
    EXPECT_EQ(placedLayer(3, 2, kKey, QImage(), {}), imageBytesFromQImage([] {
                  QImage plain(3, 2, QImage::Format_BGR888);
                  plain.fill(toQColor(kKey));
                  return plain;
              }()));
}

TEST(MaskForAlphaTest, TheTripleBlendStepGivesTheAlpha) {
    EXPECT_EQ(maskForAlpha(0), 0);
    EXPECT_EQ(maskForAlpha(255), 255);
    for (int alpha = 0; alpha < 256; ++alpha) {
        // The blend moves v towards 255 three times by the share m / 255, rounding down each time.
        // A mask of 128 gives 128, then 191, then 223, so an alpha near 223 needs a mask of only
        // about 128.
        const int m = maskForAlpha(alpha);
        int v = 0;
        for (int step = 0; step < 3; ++step)
            v = (v * (255 - m) + 255 * m) / 255;
        EXPECT_LE(std::abs(v - alpha), 1) << alpha;
        // The mapping must not dip, or a smooth edge would show a ring. Alpha 0 has no predecessor
        // to compare with.
        if (alpha > 0) {
            EXPECT_GE(m, maskForAlpha(alpha - 1)) << "rises with the alpha";
        }
    }
}

// A photo already cut out keeps its own alpha, even where its colour is the key's.
TEST(SubjectMatteCutOutTest, APictureWithTransparencyIsItsOwnMatte) {
    QImage cut(400, 300, QImage::Format_ARGB32);
    cut.fill(Qt::transparent);
    // The rectangle has exactly the key colour, so keying by colour would erase it; it can come
    // out opaque only if the picture's own alpha decides.
    QPainter(&cut).fillRect(100, 50, 200, 200, toQColor(kKey));
    SubjectMatte matte;
    const QImage result = matte.cutOut(cut, MatteOptions{kKey, 85, {}});
    ASSERT_EQ(result.size(), cut.size());
    EXPECT_EQ(qAlpha(result.pixel(10, 10)), 0);
    EXPECT_EQ(result.pixel(200, 150), qRgba(20, 176, 42, 255));
}

// Holds a complete preview set-up. Members are built in the order they are declared, so layers
// must stay above composer, which takes references into it.
class SubjectMatteTest : public ::testing::Test {
protected:
    void SetUp() override {
        photo = softPerson();
        // The subject takes its picture from encoded bitmap bytes, so loading is part of what
        // these tests cover.
        subject.subjectPicture = loadPicture(bitmapBytes(photo));
        subject.subjectWidth = photo.width();
        subject.subjectHeight = photo.height();
        settings.keyColour = kKey;
        settings.tolerance = 85;
        // The settings keep a plain pointer to the fixture's matte; setting it to null selects the
        // key mask instead.
        settings.matte = &matte;
        settings.matteOptions = MatteOptions{kKey, 85, {}};
        layers.background.setBackgroundPicture(imageBytesFromQImage(gradientScene({512, 384})));
    }

    QImage preview() const { return qImageFromImageBytes(layers.preview.image()); }

    QImage photo;
    SubjectState subject;
    SubjectMatte matte;
    CompositionSettings settings;
    BoothLayers layers{kKey};
    Composer composer{layers.refs()};
};

TEST_F(SubjectMatteTest, CompositeAtAPlacementIsTheScaledCutOutLaidOver) {
    const QImage cutOut = keySubject(photo, settings.matteOptions);
    const QImage scene = gradientScene({512, 384});
    // A fresh placement, one moved partly off the layer, one enlarged.
    for (const SubjectState::Placement placement :
         {SubjectState::Placement{}, SubjectState::Placement{-230, 150, 0, 0},
          SubjectState::Placement{-20, -15, 40, 30}}) {
        // The same composer is used for all three placements, so anything left behind by the
        // previous one would show up in the comparison.
        subject.setPlacement(placement);
        composer.rebuildComposite(subject, settings);
        const QRect rect = subject.workingRect();
        // The triple integer step of the blend rounds down a little on soft pixels.
        EXPECT_LE(largestDifference(preview(), exactComposite(scene, cutOut, rect)), 5)
            << placement.offsetX << "," << placement.offsetY;
        // The middle of the subject is fully opaque, and (2, 2) is backdrop or outside the subject
        // in all three placements, so both ends of the mask are pinned exactly.
        EXPECT_EQ(layers.mask.pointColour(rect.center().x(), rect.center().y()), kWhite);
        EXPECT_EQ(layers.mask.pointColour(2, 2), kBlack);
        EXPECT_EQ(layers.maskView.image(), layers.mask.image());
    }
}

TEST_F(SubjectMatteTest, APlacementClickReusesTheMatte) {
    composer.rebuildComposite(subject, settings);
    // QImage::cacheKey() identifies the shared pixel data, so an equal key later means the stored
    // cut-out was handed back, not an equal one computed again.
    const qint64 made =
        matte.cutOut(subject.subjectPicture.image(), settings.matteOptions).cacheKey();
    // Placement is no part of the matte's input; moving the subject by 10 must leave the stored
    // cut-out in use.
    subject.setPlacement({10, 0, 0, 0});
    composer.rebuildComposite(subject, settings);
    EXPECT_EQ(matte.cutOut(subject.subjectPicture.image(), settings.matteOptions).cacheKey(), made);
    settings.matteOptions.tolerance = 40;
    EXPECT_NE(matte.cutOut(subject.subjectPicture.image(), settings.matteOptions).cacheKey(), made)
        << "a new tolerance is a new matte";
}

TEST_F(SubjectMatteTest, RetouchModeStartsTheOutputMaskAsTheMattesAlpha) {
    settings.retouchMode = true;
    composer.rebuildComposite(subject, settings);
    const QRect rect = subject.outputRect();
    // Asks for the layers at the size the composer has just used, so the expected mask is the same
    // scaled alpha, set into a black 1024 x 768 frame.
    const SubjectMatte::Layers& cut =
        matte.layersAt(subject.subjectPicture.image(), settings.matteOptions, rect.size());
    QImage mask(1024, 768, QImage::Format_BGR888);
    mask.fill(Qt::black);
    QPainter(&mask).drawImage(rect.topLeft(), cut.mask);
    EXPECT_EQ(layers.outputMask.image(), imageBytesFromQImage(mask));
    // Strokes then keep the photo under a backdrop pixel: the colour layer holds it there.
    EXPECT_EQ(layers.outputSubject.pointColour(rect.left() + 2, rect.top() + 2), kKey);
}

TEST_F(SubjectMatteTest, WithoutAMatteTheKeyMaskIsUsedAsBefore) {
    settings.matte = nullptr;
    composer.rebuildComposite(subject, settings);
    const QImage mask = qImageFromImageBytes(layers.mask.image());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // The key mask is grey, so one channel is enough. Any value between 0 and 255 would
            // mean a soft matte edge had slipped in; the assertion stops at the first such pixel.
            const int grey = qRed(mask.pixel(x, y));
            ASSERT_TRUE(grey == 0 || grey == 255) << x << "," << y;
        }
}

// Reuses the photo and matte of the preview tests, so the print is checked against the same
// cut-out.
class PrintPictureTest : public SubjectMatteTest {
protected:
    // The sources point at the fixture's subject and matte, so they must not outlive the test. A
    // test changes single fields of the result before it builds.
    FinalPictureSources printSources(int width) {
        FinalPictureSources s;
        s.subject = &subject;
        s.keyColour = kKey;
        s.tolerance = 85;
        s.plainColour = kWhite;
        s.backgroundPicture = gallery;
        s.width = width;
        s.matte = &matte;
        s.matteOptions = settings.matteOptions;
        return s;
    }

    std::vector<std::uint8_t> gallery = bitmapBytes(gradientScene({1024, 768}));
    FinalPictureBuilder builder;
};

TEST_F(PrintPictureTest, EachSizeIsTheScaledCutOutOverTheScaledScene) {
    const QImage cutOut = keySubject(photo, settings.matteOptions);
    for (const int width : {1024, 2048, 3072}) {
        // The heights follow as 768, 1536 and 2304. One builder makes all three in turn, so
        // nothing kept from a smaller size may leak into a larger one.
        const QSize size(width, width * 3 / 4);
        const ImageBytes picture = builder.build(printSources(width));
        ASSERT_EQ(picture.width(), size.width());
        ASSERT_EQ(picture.height(), size.height());
        const QImage scene = gradientScene({1024, 768})
                                 .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(qImageFromImageBytes(picture),
                                    exactComposite(scene, cutOut, subject.rectOnWidth(width))),
                  5)
            << width;
    }
}

TEST_F(PrintPictureTest, RetouchedMaskIsScaledSmoothlyToThePicture) {
    FinalPictureSources s = printSources(2048);
    QImage retouched(1024, 768, QImage::Format_BGR888);
    retouched.fill(Qt::black);
    QPainter(&retouched).fillRect(0, 0, 512, 768, Qt::white); // left half: the subject layer
    // The sources hold only the address of this mask, so it has to live until build returns.
    const ImageBytes mask = imageBytesFromQImage(retouched);
    s.retouchedMask = &mask;
    FinalPictureLayers layers;
    const ImageBytes picture = builder.build(s, &layers);
    // The mask doubles from 1024 to 2048, which moves its edge from x = 512 to 1024; 100 and 1900
    // are far enough from it to be pure white and pure black.
    EXPECT_EQ(layers.mask.width(), 2048);
    EXPECT_EQ(layers.mask.pixel(100, 100), kWhite);
    EXPECT_EQ(layers.mask.pixel(1900, 100), kBlack);
    // Left of the subject the key-coloured photo shows through the white mask; right, the scene.
    EXPECT_EQ(picture.pixel(500, 1000), layers.subject.pixel(500, 1000));
    EXPECT_EQ(picture.pixel(1900, 100), layers.background.pixel(1900, 100));
}

TEST_F(PrintPictureTest, StandardKeyAtPrintSizeDrawsTheSubjectFromItsOwnPixels) {
    settings.matte = nullptr;
    FinalPictureSources s = printSources(3072);
    s.matte = nullptr;
    FinalPictureLayers layers;
    const ImageBytes picture = builder.build(s, &layers);
    ASSERT_EQ(picture.width(), 3072);
    const QRect rect = subject.rectOnWidth(3072);
    // The photo is one flat colour around its middle, so enlarging it cannot change the centre
    // pixel and an exact comparison holds.
    EXPECT_EQ(layers.subject.pixel(rect.center().x(), rect.center().y()),
              colourFromRgb(200, 60, 50));
    EXPECT_EQ(layers.mask.pixel(5, 5), kBlack);
    EXPECT_EQ(layers.mask.pixel(rect.center().x(), rect.center().y()), kWhite);
}

} // namespace
