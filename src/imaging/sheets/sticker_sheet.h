#pragma once

#include <vector>

#include <QDate>
#include <QImage>
#include <QRect>
#include <QSizeF>

// Sticker sheets on 4 x 6 inch paper at 300 dpi.
enum class StickerLayout {
    TwoByTwo,   // four large stickers, paper across
    FourByFour, // sixteen small stickers, paper across
    Strips,     // two photo-booth strips of four shots, paper upright
};

// Decorative frames drawn around each picture.
enum class StickerFrame {
    Classic, // white card, thin grey line
    Dots,    // pastel card with coloured dots
    Stars,   // night-blue card with golden stars
};

struct StickerSheetLayout {
    QSizeF paperMillimetres; // as printed: width x height
    QSize sheet;
    std::vector<QRect> cards;    // each sticker's frame
    std::vector<QRect> pictures; // the picture inside each card (4:3)
    std::vector<QRect> dates;    // where each card's date line is written
};

StickerSheetLayout stickerSheetLayout(StickerLayout layout);

// The sheet: each card in its frame with its picture (rounded corners) and the date; the pictures
// taken in turn from `pictures` (one picture fills every card). White paper, marked 300 dpi; a
// blank sheet when there are no pictures.
QImage stickerSheet(StickerLayout layout, StickerFrame frame, const std::vector<QImage>& pictures,
                    QDate date);
