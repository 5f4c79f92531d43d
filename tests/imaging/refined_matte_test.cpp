#include "imaging/refined_matte.h"

#include <gtest/gtest.h>

#include "matte_portraits.h"

namespace {

// On every painted portrait the refined matte's composite over a new scene is nearer the truth
// than the box key's at its best tolerance for that portrait, and on the whole set at most two
// thirds of the box key's error. The figures are printed for the performance notes.
TEST(RefinedMatteTest, BeatsTheBoxKeyAtItsBestOnEveryPortrait) {
    const std::vector<MattePortrait> portraits = mattePortraits();
    ASSERT_EQ(portraits.size(), 6u);
    double refinedTotal = 0;
    double boxTotal = 0;
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        const MattePortrait& portrait = portraits[i];
        const QImage scene = matteScene(portrait.photo.size());
        int tolerance = 0;
        const double box = bestBoxKeyError(portrait, scene, &tolerance);
        const double refined = compositeError(
            compositeOver(refineMatte(portrait.photo, kMatteKey), scene), portrait, scene);
        std::printf("portrait %zu: refined %.3f, box %.3f at tolerance %d\n", i, refined, box,
                    tolerance);
        EXPECT_LT(refined, box) << "portrait " << i << ", box tolerance " << tolerance;
        refinedTotal += refined;
        boxTotal += box;
    }
    EXPECT_LE(refinedTotal, boxTotal * 2 / 3);
}

// Small cases: a photo that is all backdrop is clear everywhere, one with no backdrop at all is
// opaque (nothing to measure the light from), and a grey key pulls no spill out of the subject.
TEST(RefinedMatteTest, PlainPhotosAndKeysWithoutACast) {
    QImage backdrop(40, 30, QImage::Format_RGB32);
    backdrop.fill(toQColor(kMatteKey));
    const QImage clear = refineMatte(backdrop, kMatteKey);
    ASSERT_EQ(clear.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(clear.pixel(20, 15), 0u);

    QImage person(40, 30, QImage::Format_RGB32);
    person.fill(QColor(200, 220, 90)); // green leads, but far from the key
    const QImage opaque = refineMatte(person, kMatteKey);
    EXPECT_EQ(qAlpha(opaque.pixel(20, 15)), 255);
    EXPECT_EQ(qGreen(opaque.pixel(20, 15)), 200) << "the key's spill channel held to red";
    EXPECT_EQ(qGreen(refineMatte(person, colourFromRgb(128, 128, 128)).pixel(20, 15)), 220);
    EXPECT_TRUE(refineMatte(QImage(), kMatteKey).isNull());
}

} // namespace
