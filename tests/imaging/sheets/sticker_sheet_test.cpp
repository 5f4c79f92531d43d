#include "imaging/sheets/sticker_sheet.h"

#include <gtest/gtest.h>

#include "imaging/sheets/print_sizes.h"

namespace {

QImage solid(QColor colour) {
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(StickerSheetTest, EachLayoutFitsItsPaper) {
    const struct {
        StickerLayout layout;
        QSize sheet;
        std::size_t pictures;
    } cases[] = {{StickerLayout::TwoByTwo, {1800, 1200}, 4},
                 {StickerLayout::FourByFour, {1800, 1200}, 16},
                 {StickerLayout::Strips, {1200, 1800}, 8}};
    for (const auto& c : cases) {
        const StickerSheetLayout layout = stickerSheetLayout(c.layout);
        EXPECT_EQ(layout.sheet, c.sheet);
        ASSERT_EQ(layout.pictures.size(), c.pictures);
        ASSERT_EQ(layout.cards.size(), c.pictures);
        const QRect paper(QPoint(0, 0), layout.sheet);
        for (std::size_t i = 0; i < c.pictures; ++i) {
            EXPECT_TRUE(paper.contains(layout.cards[i]));
            EXPECT_TRUE(layout.cards[i].contains(layout.pictures[i]));
            EXPECT_TRUE(layout.cards[i].contains(layout.dates[i]));
            EXPECT_FALSE(layout.pictures[i].intersects(layout.dates[i]));
            EXPECT_NEAR(layout.pictures[i].width() * 3.0 / layout.pictures[i].height(), 4.0, 0.05);
            for (std::size_t j = i + 1; j < c.pictures; ++j)
                EXPECT_FALSE(layout.pictures[i].intersects(layout.pictures[j]));
        }
    }
}

// One picture fills every card; burst shots take the cards in turn. The date is written.
TEST(StickerSheetTest, PicturesTakeTheCardsInTurn) {
    const std::vector<QImage> shots{solid(Qt::red), solid(Qt::blue), solid(Qt::green)};
    for (StickerFrame frame : {StickerFrame::Classic, StickerFrame::Dots, StickerFrame::Stars}) {
        const QImage sheet =
            stickerSheet(StickerLayout::FourByFour, frame, shots, QDate(2026, 12, 16));
        const StickerSheetLayout layout = stickerSheetLayout(StickerLayout::FourByFour);
        ASSERT_EQ(sheet.size(), layout.sheet);
        EXPECT_EQ(sheet.dotsPerMeterX(), printDotsPerMetre());
        for (std::size_t i = 0; i < layout.pictures.size(); ++i)
            EXPECT_EQ(sheet.pixelColor(layout.pictures[i].center()), shots[i % 3].pixelColor(0, 0));
        const QRect date = layout.dates[0];
        const QColor card = sheet.pixelColor(date.left() + 4, date.center().y());
        int written = 0;
        for (int x = date.left(); x <= date.right(); ++x)
            written += sheet.pixelColor(x, date.center().y()) != card;
        EXPECT_GT(written, 10);
    }
    const QImage one = stickerSheet(StickerLayout::Strips, StickerFrame::Classic, {solid(Qt::red)},
                                    QDate(2026, 1, 2));
    for (const QRect& picture : stickerSheetLayout(StickerLayout::Strips).pictures)
        EXPECT_EQ(one.pixelColor(picture.center()), QColor(Qt::red));
    const QImage none = stickerSheet(StickerLayout::TwoByTwo, StickerFrame::Dots, {}, QDate());
    EXPECT_EQ(none.pixelColor(900, 600), QColor(Qt::white));
}

} // namespace
