/*
 * Works out where the ID photos and their cut guides lie on a landscape sheet at 300 dpi, then
 * paints them. idSheetLayout centres the block of photos in whole pixels and derives the guides
 * from the finished photo rectangles, so the places have to be settled first. idPhotoSheet
 * computes that layout anew on each call and paints white paper, guides and photos in that order.
 */
#include "imaging/sheets/id_photo_sheet.h"

#include <QPainter>

#include "imaging/sheets/id_photo.h"
#include "imaging/sheets/print_sizes.h"

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 2;
// How far a guide reaches past the photo's corner into the gap.
constexpr int kGuideReach = 12;
const QColor kGuideColour(190, 190, 190);

// Four columns by two rows of one-inch photos from `origin`, `gap` apart.
std::vector<QRect> oneInchGrid(QPoint origin, int gap) {
    std::vector<QRect> photos;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            photos.emplace_back(origin + QPoint(column * (kOneInchPhoto.width() + gap),
                                                row * (kOneInchPhoto.height() + gap)),
                                kOneInchPhoto);
    return photos;
}

// Short lines along each edge of each photo, reaching past its corners into the gaps.
std::vector<QLine> guidesAround(const std::vector<QRect>& photos, QSize sheet) {
    std::vector<QLine> guides;
    const QRect paper(QPoint(0, 0), sheet);
    for (const QRect& photo : photos) {
        // The outline lies one pixel outside the photo, so a guide runs beside the picture and not
        // over it. A one-inch photo at x 106 covers columns 106 to 400; its upright guides stand
        // at 105 and 401.
        const QRect outline = photo.adjusted(-1, -1, 1, 1);
        // The ends are held to the paper: a two-inch photo at y 9 has its outline at 8, and 8 - 12
        // would be -4, so its upright guides start at 0.
        const int left = std::max(0, outline.left() - kGuideReach);
        const int right = std::min(sheet.width() - 1, outline.right() + kGuideReach);
        const int top = std::max(0, outline.top() - kGuideReach);
        const int bottom = std::min(sheet.height() - 1, outline.bottom() + kGuideReach);
        for (const QLine& line : {QLine(left, outline.top(), right, outline.top()),
                                  QLine(left, outline.bottom(), right, outline.bottom()),
                                  QLine(outline.left(), top, outline.left(), bottom),
                                  QLine(outline.right(), top, outline.right(), bottom)})
            if (paper.contains(line.p1()) && paper.contains(line.p2()))
                guides.push_back(line);
    }
    return guides;
}

} // namespace

IdSheetLayout idSheetLayout(IdPaper paper) {
    IdSheetLayout layout;
    constexpr int gap = 36;
    // There is one gap fewer than there are photos: 4 * 295 + 3 * 36 = 1288 wide, 2 * 413 + 36 =
    // 862 high. On 5-inch paper, 1500 x 1050 pixels, the grid starts at (106, 94).
    const int gridWidth = kColumns * kOneInchPhoto.width() + (kColumns - 1) * gap;
    const int gridHeight = kRows * kOneInchPhoto.height() + (kRows - 1) * gap;
    if (paper == IdPaper::FiveInch) {
        layout.paperMillimetres = paperMillimetres(paper, true);
        layout.sheet = paperPixels(paper, true);
        layout.oneInch = oneInchGrid(
            {(layout.sheet.width() - gridWidth) / 2, (layout.sheet.height() - gridHeight) / 2},
            gap);
    } else {
        layout.paperMillimetres = paperMillimetres(paper, true);
        layout.sheet = paperPixels(paper, true);
        constexpr int stripGap = 24;
        // The strip nearly fills the 1200 rows of 6-inch paper: 2 * 579 + 24 = 1182, so it starts
        // at y 9. The gap can grow to 42 before the photos pass the edge.
        const int stripHeight = 2 * kTwoInchPhoto.height() + stripGap;
        // Grid, gap and strip are centred as one block: (1800 - 1288 - 36 - 413) / 2 = 31, the odd
        // pixel left at the right.
        const int margin = (layout.sheet.width() - gridWidth - gap - kTwoInchPhoto.width()) / 2;
        layout.oneInch = oneInchGrid({margin, (layout.sheet.height() - gridHeight) / 2}, gap);
        const int stripLeft = margin + gridWidth + gap;
        const int stripTop = (layout.sheet.height() - stripHeight) / 2;
        layout.twoInch = {
            QRect(QPoint(stripLeft, stripTop), kTwoInchPhoto),
            QRect(QPoint(stripLeft, stripTop + kTwoInchPhoto.height() + stripGap), kTwoInchPhoto)};
    }
    std::vector<QRect> all = layout.oneInch;
    all.insert(all.end(), layout.twoInch.begin(), layout.twoInch.end());
    layout.guides = guidesAround(all, layout.sheet);
    return layout;
}

QImage idPhotoSheet(IdPaper paper, const QImage& oneInch, const QImage& twoInch) {
    const IdSheetLayout layout = idSheetLayout(paper);
    QImage sheet(layout.sheet, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    sheet.setDotsPerMeterX(printDotsPerMetre());
    sheet.setDotsPerMeterY(printDotsPerMetre());
    QPainter painter(&sheet);
    painter.setPen(QPen(kGuideColour, 1));
    for (const QLine& guide : layout.guides)
        painter.drawLine(guide);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRect& place : layout.oneInch)
        painter.drawImage(place, oneInch);
    for (const QRect& place : layout.twoInch)
        painter.drawImage(place, twoInch);
    return sheet;
}
