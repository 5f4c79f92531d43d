#pragma once

#include <vector>

#include <QDate>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QSizeF>

// Sticker sheets on 6-inch (4 x 6 inch) paper at 300 dpi.
enum class StickerLayout {
    TwoByTwo,     // four large stickers, paper across
    FourByFour,   // sixteen small stickers, paper across
    Strips,       // two photo-booth strips of four shots, paper upright
    CutStrips,    // two 2 x 6 inch strips of four shots with a cut line between, paper upright
    PassportGrid, // eight 2 x 1.5 inch cards, two across and four down, paper upright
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
    std::vector<QRect> pictures; // the window inside each card the picture fills
    std::vector<QRect> faces;    // where a framed person's face lies in each picture
    std::vector<QRect> dates;    // where each card's date line is written
    std::vector<QLine> cuts;     // lines to cut along, between cards
};

StickerSheetLayout stickerSheetLayout(StickerLayout layout);

// The sheet: each card in its frame with its picture filling the card's window (cropped to its
// shape about the centre, rounded corners) and the date; the pictures taken in turn from
// `pictures` (one picture fills every card). White paper, marked 300 dpi; a blank sheet when
// there are no pictures.
QImage stickerSheet(StickerLayout layout, StickerFrame frame, const std::vector<QImage>& pictures,
                    QDate date);

// The frame's decorations alone, on a transparent sheet: inside each card, off its picture and
// its date.
QImage stickerDecorations(StickerLayout layout, StickerFrame frame);

// The part of a picture shown in a card's window of another shape: all of it across, cut above
// and below (an eighth of the cut from the top, keeping the headroom), or cut at both sides.
QRectF stickerPictureWindow(QSizeF picture, QSizeF window);
