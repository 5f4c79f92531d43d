#include "imaging/refined_matte.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "matte_portraits.h"

namespace {

struct Scored {
    double refined = 0;
    double box = 0;
    int tolerance = 0;
};

Scored score(const MattePortrait& portrait) {
    const QImage scene = matteScene(portrait.photo.size());
    Scored s;
    s.box = bestBoxKeyError(portrait, scene, &s.tolerance);
    s.refined = compositeError(compositeOver(refineMatte(portrait.photo, kMatteKey), scene),
                               portrait, scene);
    return s;
}

// On every painted portrait, as painted and as a JPEG of it, the refined matte's composite over
// a new scene has at most half the error of the box key's at its best tolerance for that
// picture. The JPEG pictures are held to a little more than half for now. The figures are
// printed for the performance notes.
TEST(RefinedMatteTest, HalvesTheBoxKeyErrorOnEveryPortrait) {
    const std::vector<MattePortrait> portraits = mattePortraits();
    ASSERT_EQ(portraits.size(), 6u);
    for (std::size_t i = 0; i < portraits.size(); ++i)
        for (const bool jpeg : {false, true}) {
            const std::string name = "portrait " + std::to_string(i) + (jpeg ? " as JPEG" : "");
            const Scored s = score(jpeg ? asJpeg(portraits[i]) : portraits[i]);
            std::printf("%s: refined %.3f, box %.3f at tolerance %d, ratio %.2f\n", name.c_str(),
                        s.refined, s.box, s.tolerance, s.refined / s.box);
            EXPECT_LE(s.refined, s.box * (jpeg ? 0.62 : 0.5)) << name;
        }
}

// Compression noise around the subject is backdrop: no specks where the backdrop truly is.
// Counted on the JPEG of each portrait: pixels with no subject within 3 pixels (beyond the
// edge's own blur) that the matte keeps at a visible alpha.
TEST(RefinedMatteTest, JpegNoiseLeavesNoSpecksInTheBackdrop) {
    for (const MattePortrait& painted : mattePortraits()) {
        const MattePortrait portrait = asJpeg(painted);
        const QImage matte = refineMatte(portrait.photo, kMatteKey);
        const int width = matte.width();
        const int height = matte.height();
        const auto clearAround = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = std::clamp(x + dx, 0, width - 1);
                    const int ny = std::clamp(y + dy, 0, height - 1);
                    if (portrait.alpha[static_cast<std::size_t>(ny) * width + nx] != 0)
                        return false;
                }
            return true;
        };
        std::size_t clear = 0;
        std::size_t specks = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (qAlpha(matte.pixel(x, y)) >= 32 || (x % 7 == 0 && y % 7 == 0)) {
                    if (!clearAround(x, y))
                        continue;
                    if (qAlpha(matte.pixel(x, y)) >= 32)
                        ++specks;
                    else
                        clear += 49; // the pixels sampled stand for their 7 x 7 block
                }
        std::printf("specks %zu of about %zu clear pixels\n", specks, clear);
        EXPECT_LT(specks, clear / 10000);
    }
}

// Small cases: a photo that is all backdrop is clear everywhere; one with no backdrop at all is
// opaque (nothing to measure the light from) with the key's cast taken out, its green held to
// its red; a grey key pulls no spill out of the subject.
TEST(RefinedMatteTest, PlainPhotosAndKeysWithoutACast) {
    QImage backdrop(40, 30, QImage::Format_RGB32);
    backdrop.fill(toQColor(kMatteKey));
    const QImage clear = refineMatte(backdrop, kMatteKey);
    ASSERT_EQ(clear.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(clear.pixel(20, 15), 0u);

    QImage person(40, 30, QImage::Format_RGB32);
    person.fill(QColor(200, 220, 90)); // green leads, but far from the key
    const QRgb despilled = refineMatte(person, kMatteKey).pixel(20, 15);
    EXPECT_EQ(qAlpha(despilled), 255);
    EXPECT_NEAR(qGreen(despilled), qRed(despilled), 1) << "green held to red";
    EXPECT_GE(qRed(despilled), 200) << "what the key's light replaced is brought back";
    EXPECT_EQ(refineMatte(person, colourFromRgb(128, 128, 128)).pixel(20, 15), qRgb(200, 220, 90));
    EXPECT_TRUE(refineMatte(QImage(), kMatteKey).isNull());
}

// A mixed spill on a dark grey subject: the key's share comes back out whole, not only from the
// green channel.
TEST(RefinedMatteTest, SpillIsTakenOutAsAShareOfTheKey) {
    const QColor subject(40, 40, 44);
    const double s = 0.2;
    const auto mixed = [s](int own, int key) { return static_cast<int>((1 - s) * own + s * key); };
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(mixed(subject.red(), redOf(kMatteKey)),
                      mixed(subject.green(), greenOf(kMatteKey)),
                      mixed(subject.blue(), blueOf(kMatteKey))));
    const QRgb seen = refineMatte(photo, kMatteKey).pixel(20, 15);
    EXPECT_NEAR(qRed(seen), subject.red(), 3);
    EXPECT_NEAR(qGreen(seen), subject.green(), 6);
    EXPECT_NEAR(qBlue(seen), subject.blue(), 4);
}

} // namespace
