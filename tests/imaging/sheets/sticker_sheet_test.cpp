/*
 * Checks the print sheets on two levels. Geometry comes from stickerSheetLayout, whose parallel
 * lists of cards, pictures, faces and dates share one index, so entry i of each belongs to the
 * same card. Pixels come from stickerDecorations and stickerSheet, and the tests sample them at
 * places the geometry gives, so a drawing that drifts from its layout fails. The sample pictures
 * are plain colours or one disc, which lets a single pixel tell which picture landed where.
 */
#include "imaging/sheets/sticker_sheet.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "imaging/sheets/print_sizes.h"

namespace {

// One flat colour survives scaling and cropping unchanged, so a pixel read from the finished sheet
// can be compared exactly with the shot it came from.
QImage solid(QColor colour) {
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

constexpr StickerLayout kLayouts[] = {StickerLayout::TwoByTwo, StickerLayout::FourByFour,
                                      StickerLayout::Strips, StickerLayout::CutStrips,
                                      StickerLayout::PassportGrid};
constexpr StickerFrame kFrames[] = {StickerFrame::Classic, StickerFrame::Dots, StickerFrame::Stars};

TEST(StickerSheetTest, EachLayoutFitsItsPaper) {
    // Two layouts lie on their side, 1800 x 1200, and three stand upright, 1200 x 1800. A changed
    // count here also changes which cards burst shots land on.
    const struct {
        StickerLayout layout;
        QSize sheet;
        std::size_t pictures;
        std::size_t cuts;
    } cases[] = {{StickerLayout::TwoByTwo, {1800, 1200}, 4, 0},
                 {StickerLayout::FourByFour, {1800, 1200}, 16, 0},
                 {StickerLayout::Strips, {1200, 1800}, 8, 0},
                 {StickerLayout::CutStrips, {1200, 1800}, 8, 1},
                 {StickerLayout::PassportGrid, {1200, 1800}, 8, 4}};
    for (const auto& c : cases) {
        const StickerSheetLayout layout = stickerSheetLayout(c.layout);
        EXPECT_EQ(layout.sheet, c.sheet);
        EXPECT_EQ(layout.cuts.size(), c.cuts);
        // These stop the test instead of letting it go on, because the loop below indexes the
        // lists up to the expected count.
        ASSERT_EQ(layout.pictures.size(), c.pictures);
        ASSERT_EQ(layout.cards.size(), c.pictures);
        ASSERT_EQ(layout.faces.size(), c.pictures);
        // A QRect from the origin covers pixels 0 to width - 1, so on an 1800 wide sheet a card
        // that reaches x = 1800 is already off the paper.
        const QRect paper(QPoint(0, 0), layout.sheet);
        for (std::size_t i = 0; i < c.pictures; ++i) {
            EXPECT_TRUE(paper.contains(layout.cards[i]));
            EXPECT_TRUE(layout.cards[i].contains(layout.pictures[i]));
            EXPECT_TRUE(layout.cards[i].contains(layout.dates[i]));
            EXPECT_TRUE(layout.pictures[i].contains(layout.faces[i]));
            EXPECT_FALSE(layout.pictures[i].intersects(layout.dates[i]));
            // Starting at i + 1 compares each pair once: 16 pictures make 120 pairs.
            for (std::size_t j = i + 1; j < c.pictures; ++j)
                EXPECT_FALSE(layout.pictures[i].intersects(layout.pictures[j]));
            // The midpoint stands for the whole line: a cut that crossed a card at its middle
            // would slice a finished sticker.
            for (const QLine& cut : layout.cuts)
                EXPECT_FALSE(layout.cards[i].contains(cut.center()));
        }
    }
}

// The picture fills its card's window: at least half of a card with one picture is picture.
TEST(StickerSheetTest, ThePictureFillsTheCard) {
    for (StickerLayout kind :
         {StickerLayout::TwoByTwo, StickerLayout::FourByFour, StickerLayout::PassportGrid}) {
        const StickerSheetLayout layout = stickerSheetLayout(kind);
        for (std::size_t i = 0; i < layout.cards.size(); ++i) {
            // Converting to double first keeps the later ratio fractional; a division of two ints
            // would give 0 for any picture smaller than its card.
            const double card = double(layout.cards[i].width()) * layout.cards[i].height();
            const double picture = double(layout.pictures[i].width()) * layout.pictures[i].height();
            EXPECT_GT(picture / card, 0.5);
        }
    }
    // A 4:3 picture in a wider window is cut above and below, not squeezed: a centred circle
    // stays round.
    QImage ring(400, 300, QImage::Format_RGB32);
    ring.fill(Qt::white);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 100 * 100)
                ring.setPixelColor(x, y, Qt::red);
    const QImage sheet =
        stickerSheet(StickerLayout::TwoByTwo, StickerFrame::Classic, {ring}, QDate(2026, 1, 1));
    const QRect window = stickerSheetLayout(StickerLayout::TwoByTwo).pictures[0];
    int across = 0; // the circle's widest row
    // QRect::bottom() and right() name the last pixel inside, hence the <= in both loops.
    for (int y = window.top(); y <= window.bottom(); ++y) {
        int row = 0;
        for (int x = window.left(); x <= window.right(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            // White fails on green, and so do edge pixels that smoothing has mixed with much
            // white; what remains is counted as disc.
            row += c.red() > 200 && c.green() < 80;
        }
        across = std::max(across, row);
    }
    // A picture that fills the window by width is scaled by window width / 400. A window 800 wide
    // would give 2, so the disc of radius 100 should be about 400 across; the 6 pixels allow for
    // its softened edge.
    const double scale = double(window.width()) / 400;
    EXPECT_NEAR(across, 200 * scale, 6);
}

// Every layout in every frame: no decoration pixel outside its card, on a picture (and so on the
// face in it) or on the date line.
TEST(StickerSheetTest, DecorationsStayInTheirCardsOffFacesAndDates) {
    for (StickerLayout kind : kLayouts) {
        const StickerSheetLayout layout = stickerSheetLayout(kind);
        for (StickerFrame frame : kFrames) {
            const QImage decorations = stickerDecorations(kind, frame);
            // Layout coordinates index straight into this image, so the sizes must agree before
            // any pixel is judged.
            ASSERT_EQ(decorations.size(), layout.sheet);
            int painted = 0;
            int astray = 0;
            for (int y = 0; y < decorations.height(); ++y) {
                // The row is read as 32-bit pixels with alpha in the top byte. Reading rows
                // directly keeps the scan of two million pixels for each of the 15 combinations
                // bearable.
                const auto* line = reinterpret_cast<const QRgb*>(decorations.constScanLine(y));
                for (int x = 0; x < decorations.width(); ++x) {
                    if (qAlpha(line[x]) == 0)
                        continue;
                    ++painted;
                    const QPoint at(x, y);
                    bool inCard = false;
                    bool onKept = false;
                    for (std::size_t i = 0; i < layout.cards.size(); ++i) {
                        inCard = inCard || layout.cards[i].contains(at);
                        onKept = onKept || layout.pictures[i].contains(at) ||
                                 layout.faces[i].contains(at) || layout.dates[i].contains(at);
                    }
                    // Adds one at most for a pixel, even if it breaks both rules: inside a card
                    // but on its date counts 1, on the card's border counts 0.
                    astray += !inCard || onKept;
                }
            }
            EXPECT_EQ(astray, 0) << "layout " << int(kind) << ", frame " << int(frame);
            // An empty image would pass the check above, so Dots and Stars must also prove that
            // they draw something. Classic may stay bare.
            if (frame != StickerFrame::Classic) {
                EXPECT_GT(painted, 1000) << "layout " << int(kind) << ", frame " << int(frame);
            }
        }
    }
}

// One picture fills every card; burst shots take the cards in turn. The date is written.
TEST(StickerSheetTest, PicturesTakeTheCardsInTurn) {
    // Three shots on 16 cards wrap round by i % 3: card 3 is red again, and so is card 15.
    const std::vector<QImage> shots{solid(Qt::red), solid(Qt::blue), solid(Qt::green)};
    for (StickerFrame frame : kFrames) {
        const QImage sheet =
            stickerSheet(StickerLayout::FourByFour, frame, shots, QDate(2026, 12, 16));
        const StickerSheetLayout layout = stickerSheetLayout(StickerLayout::FourByFour);
        ASSERT_EQ(sheet.size(), layout.sheet);
        EXPECT_EQ(sheet.dotsPerMeterX(), printDotsPerMetre());
        for (std::size_t i = 0; i < layout.pictures.size(); ++i)
            EXPECT_EQ(sheet.pixelColor(layout.pictures[i].center()), shots[i % 3].pixelColor(0, 0));
        const QRect date = layout.dates[0];
        // The card's own colour is read 4 pixels into the date box at mid-height, and the pixels
        // of that row that differ from it count as writing. This relies on the text starting
        // further right.
        const QColor card = sheet.pixelColor(date.left() + 4, date.center().y());
        int written = 0;
        for (int x = date.left(); x <= date.right(); ++x)
            written += sheet.pixelColor(x, date.center().y()) != card;
        EXPECT_GT(written, 10);
    }
    for (StickerLayout kind : {StickerLayout::Strips, StickerLayout::CutStrips}) {
        const QImage one =
            stickerSheet(kind, StickerFrame::Classic, {solid(Qt::red)}, QDate(2026, 1, 2));
        for (const QRect& picture : stickerSheetLayout(kind).pictures)
            EXPECT_EQ(one.pixelColor(picture.center()), QColor(Qt::red));
    }
    // No pictures and a null date must still give a sheet; (900, 600) is the middle of the 1800 x
    // 1200 paper.
    const QImage none = stickerSheet(StickerLayout::TwoByTwo, StickerFrame::Dots, {}, QDate());
    EXPECT_EQ(none.pixelColor(900, 600), QColor(Qt::white));
}

// The strips are cut apart along a visible line down the middle of the paper.
TEST(StickerSheetTest, CutStripsShowTheirCutLine) {
    const QImage sheet = stickerSheet(StickerLayout::CutStrips, StickerFrame::Stars,
                                      {solid(Qt::blue)}, QDate(2026, 1, 2));
    // Column 600 is the middle of the 1200 wide sheet. More than 600 of its 1800 rows must be
    // marked but not all of them, so a line with gaps passes and an unbroken one from edge to edge
    // does not.
    int marked = 0;
    for (int y = 0; y < sheet.height(); ++y)
        marked += sheet.pixelColor(600, y) != QColor(Qt::white);
    EXPECT_GT(marked, sheet.height() / 3);
    EXPECT_LT(marked, sheet.height());
}

} // namespace
