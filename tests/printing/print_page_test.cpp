/*
 * Checks how a picture is laid out on paper, how paper sizes are read from media names, and how
 * printer reasons become Chinese text and a decision to stop. The layout tests use a two-coloured
 * picture and probe single pixels, so that turning, cropping, bands and borders show up as the
 * wrong colour at a known point.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "printing/print_page.h"
#include "printing/print_paper.h"
#include "printing/printer_reasons.h"

namespace {

// A 4:3 picture, red on its left half and blue on its right.
QImage halves(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is returned.
    QPainter(&picture).fillRect(size.width() / 2, 0, size.width() / 2, size.height(), Qt::blue);
    return picture;
}

// Allows each channel to be off by up to 7, as scaling may shift colours slightly.
bool near(QRgb pixel, QColor colour) {
    return std::abs(qRed(pixel) - colour.red()) < 8 &&
           std::abs(qGreen(pixel) - colour.green()) < 8 &&
           std::abs(qBlue(pixel) - colour.blue()) < 8;
}

TEST(PrintPageTest, ALandscapePictureIsTurnedToFillUprightPaper) {
    // Turned, the picture is 1536 x 2048. Filling 1200 x 1800 scales it by 1800 / 2048 to 1350 x
    // 1800, so 75 pixels are cut from each side and the colours meet at row 900.
    const QImage page = layOutPage(halves({2048, 1536}), {fourBySixPaper(), false, PageFit::Fill});
    ASSERT_EQ(page.size(), QSize(1200, 1800));
    // 300 dots per inch / 0.0254 m = 11811 dots per metre.
    EXPECT_EQ(page.dotsPerMeterX(), 11811) << "300 dpi";
    // Turned a quarter clockwise: the picture's left half (red) is on the page's top.
    EXPECT_TRUE(near(page.pixel(0, 0), Qt::red));
    EXPECT_TRUE(near(page.pixel(1199, 850), Qt::red));
    EXPECT_TRUE(near(page.pixel(0, 1799), Qt::blue));
    EXPECT_TRUE(near(page.pixel(600, 950), Qt::blue));
}

TEST(PrintPageTest, FitLeavesWhiteBandsAndTheBorderStaysWhite) {
    // 4:3 fitted across 1200 pixels of 4 x 6 paper: 1600 x 1200 turned, so 1200 x 1600, bands of
    // 100 pixels above and below.
    const QImage fitted = layOutPage(halves({2048, 1536}), {fourBySixPaper(), false, PageFit::Fit});
    EXPECT_TRUE(near(fitted.pixel(600, 50), Qt::white));
    // The picture covers rows 100 to 1699, so row 110 is just inside it and row 1750 lies in the
    // lower band.
    EXPECT_TRUE(near(fitted.pixel(600, 110), Qt::red));
    EXPECT_TRUE(near(fitted.pixel(600, 1750), Qt::white));

    // A white border of 4 mm (47 pixels) around a picture that fills the rest.
    const QImage bordered =
        layOutPage(halves({2048, 1536}), {fourBySixPaper(), true, PageFit::Fill});
    // 4 / 25.4 * 300 is about 47 pixels, so points 20 pixels from an edge are in the border and
    // those 60 pixels in are on the picture.
    for (QPoint edge : {QPoint(20, 900), QPoint(1180, 900), QPoint(600, 20), QPoint(600, 1780)})
        EXPECT_TRUE(near(bordered.pixel(edge), Qt::white)) << edge.x() << "," << edge.y();
    EXPECT_TRUE(near(bordered.pixel(60, 60), Qt::red));
    EXPECT_TRUE(near(bordered.pixel(1140, 1740), Qt::blue));
}

TEST(PrintPageTest, ASheetMadeForItsPaperLiesOnItUnscaled) {
    // Turned, 1800 x 1200 is exactly the page, so the scale is 1 and the corners keep the sheet's
    // colour.
    QImage sheet(1800, 1200, QImage::Format_RGB32);
    sheet.fill(Qt::green);
    const QImage page = layOutPage(sheet, {fourBySixPaper(), false, PageFit::Fill});
    EXPECT_EQ(page.size(), QSize(1200, 1800));
    EXPECT_TRUE(near(page.pixel(0, 0), Qt::green));
    EXPECT_TRUE(near(page.pixel(1199, 1799), Qt::green));
    EXPECT_TRUE(layOutPage(QImage(), {fourBySixPaper(), false, PageFit::Fill}).isNull());
}

TEST(PrintPaperTest, MediaNamesGiveTheirSizes) {
    struct Case {
        const char* media;
        int width, height; // 0: not a paper
    };
    // Inches count 2540 each, so 3.5 gives 8890. Refused are the custom and roll limits, a size
    // without a unit, a zero side, a name without a size, and a number with an exponent.
    for (const Case& c :
         {Case{"na_index-4x6_4x6in", 10160, 15240}, Case{"iso_a4_210x297mm", 21000, 29700},
          Case{"na_letter_8.5x11in", 21590, 27940}, Case{"oe_photo-l_3.5x5in", 8890, 12700},
          Case{"custom_min_1x1in", 0, 0}, Case{"roll_max_8x3000in", 0, 0},
          Case{"iso_a4_210x297", 0, 0}, Case{"iso_x_0x297mm", 0, 0}, Case{"letter", 0, 0},
          Case{"na_x_1e3x5in", 0, 0}}) {
        const auto paper = paperFromMediaName(c.media);
        EXPECT_EQ(paper.has_value(), c.width != 0) << c.media;
        if (paper) {
            EXPECT_EQ(paper->widthHundredths, c.width) << c.media;
            EXPECT_EQ(paper->heightHundredths, c.height) << c.media;
        }
    }
    // The printer's papers join the standard ones once; its own name for 4 x 6 adds nothing.
    const auto papers = papersWithOffered({"na_index-4x6_4x6in", "na_letter_8.5x11in",
                                           "na_letter_8.5x11in", "om_photo-4x6_101.6x152.4mm"});
    // Only letter is new, and it counts once although offered twice; 101.6 x 152.4 mm is 4 x 6
    // inches again.
    ASSERT_EQ(papers.size(), standardPapers().size() + 1);
    EXPECT_EQ(papers.back().label, "letter（8.5 x 11 英寸）");
}

TEST(PrinterReasonsTest, StoppingReasonsAreReadInChinese) {
    struct Case {
        std::vector<std::string> reasons;
        const char* text;
        bool blocks;
    };
    // Text and blocking are judged separately: "media-empty-warning" is shown but does not block,
    // while the same reason as an error does. Two reasons with one meaning are named once, low
    // supplies give no text, and an unfamiliar error is quoted without its suffix.
    for (const Case& c :
         {Case{{}, "", false}, Case{{"media-empty-error"}, "缺纸", true},
          Case{{"media-needed", "media-jam-error"}, "缺纸、卡纸", true},
          Case{{"marker-supply-empty-error"}, "缺色带", true},
          Case{{"offline-report"}, "脱机", true}, Case{{"paused"}, "已暂停", true},
          Case{{"media-low-warning", "marker-supply-low-warning"}, "", false},
          Case{{"media-empty-warning", "media-needed-warning", "cups-waiting-for-job-completed"},
               "缺纸",
               false},
          Case{{"fuser-over-temp-error"}, "打印机故障（fuser-over-temp）", true}}) {
        EXPECT_EQ(reasonsInChinese(c.reasons), c.text);
        EXPECT_EQ(reasonsBlockPrinting(c.reasons), c.blocks) << c.text;
    }
}

} // namespace
