// The sheet path on photos of extreme shapes, run in a child process under an address-space
// limit: every working copy is bounded before it is made, so the child stays small.

#include <gtest/gtest.h>

#include "child_run.h"
#include "imaging/sheets/id_photo.h"
#include "imaging/sheets/sticker_sheet.h"

namespace {

const Colour kKey = colourFromRgb(40, 190, 70);
constexpr std::uint64_t kMiB = 1024 * 1024;

QImage photoOf(QSize size) {
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 90));
    return photo;
}

TEST(SheetMemoryTest, SearchCopiesStayWithin320By640) {
    const struct {
        QSize photo;
        QSize search;
    } cases[] = {
        {{2000, 1500}, {320, 240}}, {{1500, 2000}, {320, 427}}, {{25, 20000}, {1, 640}},
        {{300, 20000}, {10, 640}},  {{20000, 35}, {320, 1}},    {{1, 1}, {320, 320}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idSearchSize(c.photo), c.search) << c.photo.width() << "x" << c.photo.height();
    EXPECT_TRUE(idSearchSize(QSize(0, 10)).isEmpty());
}

TEST(SheetMemoryTest, PhotosNoFrameFitsAreRefused) {
    for (const QSize& shape : {QSize(1, 20000), QSize(24, 5000), QSize(20000, 34), QSize(1, 1)}) {
        EXPECT_FALSE(idFrameFits(shape));
        EXPECT_TRUE(defaultIdCrop(photoOf(shape), kKey).isEmpty());
    }
    EXPECT_TRUE(idFrameFits(QSize(25, 35)));
    EXPECT_TRUE(idFrameFits(QSize(25, 20000)));
}

// 1 x 20000 and 25 x 20000 photos once made a search copy 320 wide and up to 6 million pixels tall
// (gigabytes); in a child limited to 512 MiB above its start they cost a few megabytes.
TEST(SheetMemoryTest, ExtremeShapesStaySmallThroughTheSheetPath) {
    if (child_run::inChild()) {
        child_run::limitAddressSpace();
        for (const QSize& shape :
             {QSize(1, 20000), QSize(25, 20000), QSize(300, 20000), QSize(20000, 35)}) {
            const QImage photo = photoOf(shape);
            const QRect crop = defaultIdCrop(photo, kKey);
            EXPECT_EQ(crop.isEmpty(), !idFrameFits(shape));
            const QImage twoInch = idPhoto(photo, crop, kKey, Qt::white, kTwoInchPhoto);
            EXPECT_EQ(twoInch.size(), kTwoInchPhoto);
            const QImage sheet = stickerSheet(StickerLayout::Strips, StickerFrame::Stars, {photo},
                                              QDate(2026, 12, 16));
            EXPECT_FALSE(sheet.isNull());
        }
        return;
    }
    const child_run::Outcome run = child_run::runThisTest(512 * kMiB);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.passed()) << "exit " << run.exitCode << ", signal " << run.signal;
    EXPECT_LT(run.peakBytes, 320 * kMiB) << "peak resident size " << run.peakBytes / kMiB << " MiB";
}

} // namespace
