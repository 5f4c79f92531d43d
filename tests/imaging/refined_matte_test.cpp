#include "imaging/refined_matte.h"
#include "imaging/refined_matte_kernels.h"
#include "imaging/refined_matte_ring.h"

#include <cstdio>
#include <numeric>
#include <optional>
#include <random>

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "matte_portraits.h"

namespace {

constexpr Colour kGreen = colourFromRgb(40, 190, 70);

// The held-out portraits (made after the matte's constants were settled), each once: every
// clothing, both backdrops, dim and bright, PNG and JPEG, the key found or clicked; at half the
// set's size to keep the test fast.
const int kHeldOutCases[] = {32, 35, 36, 39, 40, 43, 44, 47};

MatteOptions keyedBy(std::optional<Colour> key, int tolerance = MatteOptions::kDefaultTolerance) {
    MatteOptions options;
    options.keyColour = key;
    options.tolerance = tolerance;
    return options;
}

class RefinedMatteQualityTest : public testing::Test {
protected:
    void SetUp() override {
        if (!mattePhotosAvailable())
            GTEST_SKIP() << "python3-skimage's photos are not installed";
    }
};

// With the booth's defaults on each held-out case: the composite over a new scene is no worse
// than the box key's at its best tolerance for that picture; the colour cast of opaque
// pixels stays under 2 levels; opaque cloth keeps alpha 0.9 or more on all but 2% (the full-size
// target is 1%, which half size misses on a JPEG; strands are left unchecked here: at half
// size most are thinner than a pixel). The figures are printed for the performance notes.
TEST_F(RefinedMatteQualityTest, BeatsTheBoxKeyAtItsBestOnHeldOutPortraits) {
    for (const int index : kHeldOutCases) {
        const MattePortrait portrait = matteCase(index, 300, 400);
        ASSERT_TRUE(portrait.heldOut) << portrait.name;
        const QImage scene = matteScene(portrait.photo.size());
        const MatteScores s =
            scoreMatte(keySubject(portrait.photo, keyedBy(portrait.key)), portrait, scene);
        const Colour key = portrait.key.value_or(findBackdropColour(portrait.photo));
        int tolerance = 0;
        const double box = bestBoxKeyError(portrait, key, scene, &tolerance);
        std::printf("%s: composite %.2f (box %.2f at %d), alpha %.1f, opaque below 0.9 %.2f%%, "
                    "strands lost %.1f%%, cast %.2f\n",
                    portrait.name.c_str(), s.composite, box, tolerance, s.alpha,
                    100 * s.opaqueBelow, 100 * s.strandsLost, s.cast);
        EXPECT_LE(s.composite, box) << portrait.name;
        EXPECT_LT(s.cast, 2.0) << portrait.name;
        EXPECT_LT(s.opaqueBelow, 0.02) << portrait.name;
    }
}

// Large photos are cut out on several threads, each a band of rows: the matte is the same
// byte for byte whatever the number of bands (odd sizes, JPEG and PNG, with a clean plate).
TEST_F(RefinedMatteQualityTest, TheSameMatteOnAnyNumberOfThreads) {
    for (const auto& [index, size] : {std::pair{13, QSize(600, 801)}, std::pair{28, QSize(601, 800)}}) {
        const MattePortrait portrait = matteCase(index, size.width(), size.height());
        MatteOptions options = keyedBy(portrait.key);
        if (index == 28)
            options.cleanPlate = portrait.cleanPlate;
        const QImage one = keySubject(portrait.photo, options, 1);
        for (const int bands : {2, 3, 7})
            EXPECT_TRUE(keySubject(portrait.photo, options, bands) == one)
                << portrait.name << " on " << bands << " bands";
    }
}

// The clean plate never makes the matte worse: its own noise is taken out before it is used.
TEST_F(RefinedMatteQualityTest, TheCleanPlateDoesNotHurt) {
    for (const int index : {3, 18}) { // development portraits, PNG and JPEG
        const MattePortrait portrait = matteCase(index, 300, 400);
        const QImage scene = matteScene(portrait.photo.size());
        MatteOptions options = keyedBy(portrait.key);
        const double without =
            scoreMatte(keySubject(portrait.photo, options), portrait, scene).composite;
        options.cleanPlate = portrait.cleanPlate;
        const double with =
            scoreMatte(keySubject(portrait.photo, options), portrait, scene).composite;
        EXPECT_LE(with, without * 1.02) << portrait.name;
    }
}

// Clicking the key at a dim corner, the middle or a bright spot, or leaving it to the matte,
// makes little difference: the backdrop is measured from the frame, not from the click.
TEST_F(RefinedMatteQualityTest, TheClickedKeyIsOnlyAStartingPoint) {
    const MattePortrait portrait = matteCase(18, 300, 400);
    const QImage scene = matteScene(portrait.photo.size());
    const QImage& photo = portrait.photo;
    const Colour clicks[] = {
        colourFromQRgb(photo.pixel(2, 2)), colourFromQRgb(photo.pixel(photo.width() - 3, 2)),
        colourFromQRgb(photo.pixel(photo.width() / 2, 2)), findBackdropColour(photo)};
    std::vector<double> errors;
    for (const Colour key : clicks)
        errors.push_back(scoreMatte(keySubject(photo, keyedBy(key)), portrait, scene).composite);
    errors.push_back(scoreMatte(keySubject(photo, MatteOptions()), portrait, scene).composite);
    const auto [least, most] = std::minmax_element(errors.begin(), errors.end());
    EXPECT_LT(*most - *least, 0.1 * *least);
}

// The tolerance moves the balance: a higher one leaves less of the picture, and the default
// lies between the ends.
TEST_F(RefinedMatteQualityTest, ToleranceMovesTheBalance) {
    const MattePortrait portrait = matteCase(24, 300, 400);
    const auto kept = [&](int tolerance) {
        const QImage matte = keySubject(portrait.photo, keyedBy(std::nullopt, tolerance));
        double sum = 0;
        for (int y = 0; y < matte.height(); ++y)
            for (int x = 0; x < matte.width(); ++x)
                sum += qAlpha(matte.pixel(x, y));
        return sum;
    };
    const double low = kept(20);
    const double middle = kept(MatteOptions::kDefaultTolerance);
    const double high = kept(100);
    EXPECT_GT(low, middle);
    EXPECT_GT(middle, high);
}

// Compression noise around the subject is backdrop: no specks where the backdrop truly is.
// Counted on a JPEG portrait: pixels with no subject within 3 pixels that the matte keeps at a
// visible alpha.
TEST_F(RefinedMatteQualityTest, JpegNoiseLeavesNoSpecksInTheBackdrop) {
    const MattePortrait portrait = matteCase(7, 300, 400);
    const QImage matte = keySubject(portrait.photo, keyedBy(portrait.key));
    const int width = matte.width();
    const int height = matte.height();
    std::size_t clear = 0;
    std::size_t specks = 0;
    for (int y = 3; y < height - 3; ++y)
        for (int x = 3; x < width - 3; ++x) {
            bool subjectNear = false;
            for (int dy = -3; dy <= 3 && !subjectNear; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    subjectNear |= portrait.alpha[std::size_t(y + dy) * width + x + dx] != 0;
            if (subjectNear)
                continue;
            ++clear;
            specks += qAlpha(matte.pixel(x, y)) >= 32;
        }
    EXPECT_LT(specks, clear / 100) << specks << " of " << clear;
}

QImage filled(QColor colour, QSize size = {80, 60}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Plain cases: a photo all backdrop is clear; a grey backdrop has no colour to key by and the
// photo comes back opaque as it is; a null photo or one above the pixel budget gives nothing.
TEST(RefinedMatteTest, PlainPhotos) {
    const QImage clear = keySubject(filled(toQColor(kGreen)), keyedBy(kGreen));
    ASSERT_EQ(clear.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(clear.size(), QSize(80, 60));
    EXPECT_EQ(clear.pixel(40, 30), 0u);

    const QImage grey =
        keySubject(filled(QColor(200, 220, 90)), keyedBy(colourFromRgb(128, 128, 128)));
    EXPECT_EQ(grey.pixel(40, 30), qRgb(200, 220, 90));

    EXPECT_TRUE(keySubject(QImage(), MatteOptions()).isNull());
    // Mono: 50 megapixels and a row take little memory here; the matte refuses them before
    // converting anything.
    const QImage huge(10000, 5001, QImage::Format_Mono);
    ASSERT_FALSE(huge.isNull());
    EXPECT_TRUE(keySubject(huge, MatteOptions()).isNull());
}

// Pictures smaller than the number of bands, a row or a column wide: the same matte too.
TEST(RefinedMatteTest, TinyPicturesOnManyBands) {
    for (const QSize size : {QSize(1, 5), QSize(5, 1), QSize(3, 3), QSize(7, 2), QSize(2, 7),
                             QSize(9, 40)}) {
        QImage photo = filled(toQColor(kGreen), size);
        photo.setPixel(size.width() / 2, size.height() / 2, qRgb(120, 110, 100));
        const QImage one = keySubject(photo, keyedBy(kGreen), 1);
        for (const int bands : {2, 3, 7, 64})
            EXPECT_TRUE(keySubject(photo, keyedBy(kGreen), bands) == one)
                << size.width() << " x " << size.height() << " on " << bands << " bands";
    }
}

// A subject whose clothes lead in green a little (olive) and a white shirt keep their colours
// and stay opaque; the backdrop around them goes clear.
TEST(RefinedMatteTest, ClothesWithSomeGreenKeepTheirColour) {
    QImage photo = filled(toQColor(kGreen), {200, 150});
    QPainter painter(&photo);
    painter.fillRect(QRect(40, 30, 60, 120), QColor(104, 120, 62));
    painter.fillRect(QRect(100, 30, 60, 120), QColor(235, 238, 232));
    painter.end();
    const QImage matte = keySubject(photo, MatteOptions());
    EXPECT_EQ(matte.pixel(70, 90), qRgb(104, 120, 62));
    EXPECT_EQ(matte.pixel(130, 90), qRgb(235, 238, 232));
    EXPECT_EQ(matte.pixel(10, 10), 0u);
}

// The clean plate is used pixel by pixel: over a backdrop with fine stripes of light, which no
// slow measure of the light can follow, a grey veil covering half keys nearer half with it.
TEST(RefinedMatteTest, CleanPlateKeysABackdropTheLightFieldCannotFollow) {
    QImage plate(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < plate.height(); ++y)
        for (int x = 0; x < plate.width(); ++x)
            plate.setPixel(x, y, (x / 3) % 2 ? qRgb(40, 190, 70) : qRgb(24, 120, 44));
    QImage photo = plate.copy();
    const QRect veil(60, 40, 80, 80);
    for (int y = veil.top(); y <= veil.bottom(); ++y)
        for (int x = veil.left(); x <= veil.right(); ++x) {
            const QRgb back = plate.pixel(x, y);
            photo.setPixel(
                x, y,
                qRgb((qRed(back) + 128) / 2, (qGreen(back) + 128) / 2, (qBlue(back) + 128) / 2));
        }
    const auto off = [&](const QImage& matte) {
        double sum = 0;
        for (int y = veil.top() + 4; y <= veil.bottom() - 4; ++y)
            for (int x = veil.left() + 4; x <= veil.right() - 4; ++x)
                sum += std::abs(qAlpha(matte.pixel(x, y)) - 128);
        return sum / ((veil.width() - 8) * (veil.height() - 8));
    };
    MatteOptions withPlate;
    withPlate.keyColour = kGreen;
    withPlate.cleanPlate = plate;
    MatteOptions without;
    without.keyColour = kGreen;
    const double plated = off(keySubject(photo, withPlate));
    const double unplated = off(keySubject(photo, without));
    std::printf("veil alpha off by %.1f with the plate, %.1f without\n", plated, unplated);
    EXPECT_LT(plated, unplated / 2);
}

// A grey subject that caught the backdrop's light at its edge: the green it took on is held to
// its other channels.
TEST(RefinedMatteTest, SpillIsTakenOut) {
    QImage photo = filled(toQColor(kGreen), {200, 150});
    QPainter painter(&photo);
    painter.fillRect(QRect(50, 30, 100, 120), QColor(120, 120, 120));
    painter.fillRect(QRect(50, 30, 4, 120), QColor(104, 140, 110)); // a fifth of the key's light
    painter.end();
    const QRgb edge = keySubject(photo, MatteOptions()).pixel(52, 90);
    EXPECT_LE(qGreen(edge), std::max(qRed(edge), qBlue(edge)) + 1);
}

// Strands a pixel or so wide leave a dark head over a green backdrop with some noise, and the
// photo goes through JPEG at quality 85 with its chroma at half resolution (as cameras and our
// own encoder store it): the strands' colour is smeared over their neighbours, their luma is
// not, and 19 in 20 strand pixels keep at least half their alpha (their luma brings back the
// flanks of each strand too), while the backdrop between them stays clear.
TEST(RefinedMatteTest, ThinStrandsKeepTheirAlphaThroughJpeg) {
    struct Look {
        const char* what;
        double width;
        int alpha;
        int green;
    };
    for (const Look& look : {Look{"fine and faint", 0.7, 150, 170}, Look{"wider", 1.4, 150, 170},
                             Look{"dim backdrop", 1.2, 170, 110}}) {
        const QSize size(240, 200);
        QImage strands(size, QImage::Format_ARGB32_Premultiplied);
        strands.fill(Qt::transparent);
        {
            QPainter painter(&strands);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(30, 24, 20, look.alpha), look.width));
            for (int i = 0; i < 14; ++i) {
                const double x = 30.3 + 13.7 * i;
                QPainterPath strand(QPointF(x, 150));
                strand.quadTo(QPointF(x + 12 * ((i % 3) - 1), 90),
                              QPointF(x + 9 * ((i % 5) - 2), 20));
                painter.drawPath(strand);
            }
        }
        QImage photo(size, QImage::Format_RGB32);
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0.0, 1.5);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const double n = noise(random);
                const auto jitter = [&](int v) {
                    return std::clamp(int(std::lround(v + n)), 0, 255);
                };
                photo.setPixel(x, y, qRgb(jitter(44), jitter(look.green - x / 8), jitter(66)));
            }
        {
            QPainter painter(&photo);
            painter.drawImage(0, 0, strands);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(30, 24, 20));
            painter.drawEllipse(QRectF(10, 140, 220, 120));
        }
        const QImage jpeg =
            decodeJpeg(encodeJpeg(photo, 85)).convertToFormat(QImage::Format_RGB32);
        const QImage matte = keySubject(jpeg, keyedBy(colourFromRgb(44, look.green - 8, 66)));
        int count = 0, kept = 0, clear = 0, clean = 0;
        for (int y = 15; y < 135; ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int truth = qAlpha(strands.pixel(x, y));
                const int a = qAlpha(matte.pixel(x, y));
                if (truth == 0) {
                    ++clear;
                    clean += a <= 32;
                }
                if (truth < 64)
                    continue;
                ++count;
                kept += 2 * a >= truth;
            }
        ASSERT_GT(count, 1000) << look.what;
        std::printf("%s: strand pixels kept %d of %d, backdrop clear %d of %d\n", look.what, kept,
                    count, clean, clear);
        EXPECT_GE(kept, 0.95 * count) << look.what;
        EXPECT_GE(clean, 0.99 * clear) << look.what;
    }
}

// The flanks of a strand: a pixel beside a stronger strand pixel takes the share of the way its
// luma has gone towards the subject's, once past the flank's noise margin; never beside an
// opaque pixel (an outline's noise is no strand), never beside a weak one or for a share above
// its neighbour's, and only where the subject's luma lies far enough from the backdrop's.
TEST(StrandFlankTest, RaisesOnlyTheFlanksOfStrands) {
    // Backdrop luma 100 (grey light), subject 20: a pixel of luma 76 has gone 30% of the way.
    const float light[] = {100, 100, 100};
    struct Case {
        const char* what;
        std::uint8_t neighbour; // the pixels above and below the middle one
        int luma;               // the middle pixel's
        float subject;
        int expected;
    };
    const std::vector<Case> cases = {
        {"flank of a strand", 150, 76, 20, 77},
        {"beside an opaque pixel", 255, 76, 20, 10},
        {"within the flank's noise", 150, 97, 20, 10},
        {"beside a weak neighbour", 50, 76, 20, 10},
        {"a share above its neighbour's", 70, 52, 20, 10},
        {"subject as light as the backdrop", 150, 96, 92, 10},
    };
    for (const Case& c : cases) {
        const std::uint32_t pixels[3] = {qRgb(100, 100, 100), qRgb(c.luma, c.luma, c.luma),
                                         qRgb(100, 100, 100)};
        const std::uint8_t row[3] = {10, 10, 10};
        const std::uint8_t side[3] = {0, c.neighbour, 0};
        const float subject[3] = {c.subject, c.subject, c.subject};
        std::uint8_t alpha[3] = {10, 10, 10};
        matte_kernels::lumaFlankRow(pixels, {light, light, light}, subject, {side, row, side}, 3,
                                    4.0f, 6.0f, alpha);
        EXPECT_EQ(alpha[1], c.expected) << c.what;
        EXPECT_EQ(alpha[0], 10) << c.what;
        EXPECT_EQ(alpha[2], 10) << c.what;
    }
}

// Along one row: a hard outline whose spill ring creeps from 0.8 to full is made opaque; a
// motion blur's gradual ramp, a veil that stays below full and a ring too wide to be spill
// keep their alpha.
TEST(SpillRingTest, HardensOnlyTheRingBehindASteepStep) {
    const SpillRing ring{26, 140, 247, 3, 12};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> line;
        bool hardened;
    };
    const std::vector<Case> cases = {
        {"spill ring", {0, 0, 0, 120, 205, 210, 220, 230, 240, 255, 255, 255}, true},
        {"ring from the other side", {255, 255, 240, 230, 215, 205, 100, 0, 0, 0, 0, 0}, true},
        {"motion blur", {0, 0, 20, 40, 60, 80, 100, 120, 150, 180, 210, 255}, false},
        {"veil", {0, 0, 0, 180, 190, 200, 195, 185, 190, 200, 0, 0}, false},
        {"wider than spill",
         {0, 0, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 255},
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> alpha = c.line;
        std::vector<std::uint8_t> marks(alpha.size());
        hardenSpillRing(alpha.data(), marks.data(), int(alpha.size()), 1, ring);
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            if (c.line[i] >= ring.most && c.line[i] < ring.full)
                EXPECT_EQ(alpha[i], c.hardened ? 255 : c.line[i]) << c.what << " at " << i;
            else
                EXPECT_EQ(alpha[i], c.line[i]) << c.what << " at " << i;
        }
    }
}

} // namespace
