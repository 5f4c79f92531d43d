/*
 * Lays out sticker sheets on 6-inch paper and paints them. stickerSheetLayout sets the paper size
 * first, since the helpers it then calls measure their cards from it; they append to cards,
 * pictures, faces and dates so that one index means the same sticker in all four. stickerSheet and
 * stickerDecorations both start from that layout. The full sheet is painted from the bottom up:
 * cut lines, cards with their decorations, then pictures and dates.
 */
#include "imaging/sheets/sticker_sheet.h"

#include <algorithm>
#include <random>

#include <QPainter>
#include <QPainterPath>

#include "imaging/sheets/print_sizes.h"

namespace {

// The widest window a 4:3 picture is shown in: a sixth of its height cut away.
constexpr double kWidestWindow = 4.0 / 3.0 * 6.0 / 5.0;

// Where a framed person's face lies in a picture: the middle half across, the upper part down.
QRect faceIn(const QRect& picture) {
    // Whole-number shares of the window: a 656 x 410 picture gives a box 164 in and 41 down, 328 x
    // 225 in size.
    return {picture.left() + picture.width() / 4, picture.top() + picture.height() / 10,
            picture.width() / 2, picture.height() * 11 / 20};
}

// Fills three of the parallel lists; the caller has to add the matching entry to dates, or later
// lookups by index go wrong.
void addPicture(StickerSheetLayout& layout, const QRect& card, const QRect& picture) {
    layout.cards.push_back(card);
    layout.pictures.push_back(picture);
    layout.faces.push_back(faceIn(picture));
}

// One card: the picture's window above a date line, a frame of `border` around both. The window
// takes the card's inner width unless that would cut more than a sixth of a 4:3 picture away;
// beyond that the window is narrower and centred, the frame showing at its sides.
void addCard(StickerSheetLayout& layout, const QRect& card) {
    const int border = std::max(12, std::min(card.width(), card.height()) / 14);
    const int dateHeight = std::max(24, card.height() / 10);
    const int height = card.height() - 2 * border - dateHeight;
    const int widest = static_cast<int>(height * kWidestWindow);
    const int width = std::min(card.width() - 2 * border, widest);
    const QRect picture(card.left() + (card.width() - width) / 2, card.top() + border, width,
                        height);
    addPicture(layout, card, picture);
    // The date spans the card's inner width even when the window is narrower. QRect::bottom() is
    // the last row inside the window, hence the + 1.
    layout.dates.emplace_back(card.left() + border, picture.bottom() + 1, card.width() - 2 * border,
                              dateHeight);
}

// Cards in a grid over the whole sheet, `margin` apart and from the edges.
void gridCards(StickerSheetLayout& layout, int columns, int rows, int margin) {
    // There is one more margin than there are cards: four columns at margin 24 on 1800 pixels
    // leave (1800 - 120) / 4 = 420 for a card.
    const int cardWidth = (layout.sheet.width() - margin * (columns + 1)) / columns;
    const int cardHeight = (layout.sheet.height() - margin * (rows + 1)) / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            addCard(layout, QRect(margin + column * (cardWidth + margin),
                                  margin + row * (cardHeight + margin), cardWidth, cardHeight));
}

// Cards filling cells of equal size that are cut apart: a cut line between every two cells,
// each card `inset` inside its cell.
void cutCards(StickerSheetLayout& layout, int columns, int rows, int inset) {
    const int cellWidth = layout.sheet.width() / columns;
    const int cellHeight = layout.sheet.height() / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            addCard(layout, QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight)
                                .adjusted(inset, inset, -inset, -inset));
    // The lines run from edge to edge of the paper, one fewer than the cells. Two columns and four
    // rows on 1200 x 1800 pixels give one upright line at x 600 and three across at y 450, 900 and
    // 1350.
    for (int column = 1; column < columns; ++column)
        layout.cuts.emplace_back(column * cellWidth, 0, column * cellWidth,
                                 layout.sheet.height() - 1);
    for (int row = 1; row < rows; ++row)
        layout.cuts.emplace_back(0, row * cellHeight, layout.sheet.width() - 1, row * cellHeight);
}

// A strip's card holding four pictures one above the other over one date line; every picture
// of the strip names the same card and date.
void stripCard(StickerSheetLayout& layout, const QRect& card, int border) {
    const int gap = border * 2 / 3;
    const int dateHeight = std::max(60, card.height() / 14);
    const int pictureWidth = card.width() - 2 * border;
    // The smaller of a 4:3 shape and a quarter of the free height. A 540 x 1740 strip with border
    // 36 has pictures 468 wide: 351 high by shape, 368 by room, so 351 is taken and the spare
    // height goes to the date.
    const int pictureHeight =
        std::min(pictureWidth * 3 / 4, (card.height() - 2 * border - dateHeight - 3 * gap) / 4);
    for (int shot = 0; shot < 4; ++shot)
        addPicture(layout, card,
                   QRect(card.left() + border, card.top() + border + shot * (pictureHeight + gap),
                         pictureWidth, pictureHeight));
    // The date takes what is left below the last picture, down to half a border above the card's
    // lower edge: 209 rows on that strip, more than the 124 set aside. The same rectangle is added
    // four times to keep dates in step with pictures.
    const int datesTop = layout.pictures.back().bottom() + 1;
    for (int shot = 0; shot < 4; ++shot)
        layout.dates.emplace_back(card.left() + border, datesTop, card.width() - 2 * border,
                                  card.bottom() - border / 2 - datesTop);
}

// Two upright strips with a margin around them.
void stripCards(StickerSheetLayout& layout) {
    const int half = layout.sheet.width() / 2;
    const int margin = 30;
    for (int strip = 0; strip < 2; ++strip)
        stripCard(layout,
                  QRect(strip * half + margin, margin, half - 2 * margin,
                        layout.sheet.height() - 2 * margin),
                  36);
}

// Two 2 x 6 inch strips filling the paper, a cut line between them.
void cutStripCards(StickerSheetLayout& layout) {
    const int half = layout.sheet.width() / 2;
    constexpr int inset = 18;
    for (int strip = 0; strip < 2; ++strip)
        stripCard(layout,
                  QRect(strip * half, 0, half, layout.sheet.height())
                      .adjusted(inset, inset, -inset, -inset),
                  30);
    layout.cuts.emplace_back(half, 0, half, layout.sheet.height() - 1);
}

struct FrameLook {
    QColor card;
    QColor line;
    QColor text;
};

FrameLook lookOf(StickerFrame frame) {
    switch (frame) {
    case StickerFrame::Dots:
        return {QColor(255, 236, 242), QColor(240, 150, 180), QColor(170, 60, 100)};
    case StickerFrame::Stars:
        return {QColor(28, 36, 90), QColor(250, 210, 80), QColor(250, 220, 120)};
    case StickerFrame::Classic:
    default:
        return {Qt::white, QColor(170, 170, 170), QColor(90, 90, 90)};
    }
}

QPainterPath star(QPointF centre, double radius) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it, which
        // makes five points. The first angle is -90 degrees, straight up because y grows
        // downwards.
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath roundedCard(const QRect& card) {
    const double radius = card.width() / 16.0;
    QPainterPath path;
    // drawCard strokes this path with a pen 3 wide, half of it on each side; the inset of 1.5
    // keeps the whole stroke inside the card.
    path.addRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    return path;
}

// The part of a card decorations may cover: inside its rounded outline, off its pictures and
// its date.
QPainterPath decorationArea(const StickerSheetLayout& layout, const QRect& card) {
    QPainterPath area = roundedCard(card);
    // A strip's card stands in the list four times, so the loop goes on after a match and takes
    // out each of its pictures.
    for (std::size_t i = 0; i < layout.cards.size(); ++i)
        if (layout.cards[i] == card) {
            QPainterPath kept;
            kept.addRect(QRectF(layout.pictures[i]).adjusted(-2, -2, 2, 2));
            kept.addRect(QRectF(layout.dates[i]));
            area = area.subtracted(kept);
        }
    return area;
}

// Dots or stars scattered over the card's frame, each wholly inside the area left for them
// (drawn clipped to it as well), the same pattern on every card of a size.
void decorate(QPainter& painter, StickerFrame frame, const StickerSheetLayout& layout,
              const QRect& card) {
    if (frame == StickerFrame::Classic)
        return;
    // The fixed seed makes the scatter repeatable, so the decorations drawn alone match those on
    // the full sheet for the same layout and frame.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QColor dots[] = {QColor(250, 170, 190), QColor(150, 200, 240), QColor(250, 220, 120),
                           QColor(170, 220, 170)};
    const QPainterPath area = decorationArea(layout, card);
    // The card has to come from this layout, as the result of the search is used unchecked. The
    // distance from its top to its first picture is the border; 38 gives a largest radius of about
    // 16, so a shape 32 across still fits into the band.
    const auto first = std::find(layout.cards.begin(), layout.cards.end(), card);
    const int border = layout.pictures[first - layout.cards.begin()].top() - card.top();
    const double largest = std::max(4.0, border * 0.42);
    painter.save();
    painter.setClipPath(area);
    painter.setPen(Qt::NoPen);
    int placed = 0;
    // Two limits end the loop: 60 shapes placed, or 4000 tries on a card with little room.
    // Rejected spots do not count as placed, so the dot colours keep their turn.
    for (int tries = 0; tries < 4000 && placed < 60; ++tries) {
        const QPointF at(card.left() + unit(random) * card.width(),
                         card.top() + unit(random) * card.height());
        const double size = largest * (0.5 + 0.5 * unit(random));
        const QRectF extent(at.x() - size, at.y() - size, 2 * size, 2 * size);
        if (!area.contains(extent))
            continue;
        if (frame == StickerFrame::Dots) {
            painter.setBrush(dots[placed % 4]);
            painter.drawEllipse(at, size, size);
        } else {
            painter.setBrush(lookOf(frame).line);
            painter.drawPath(star(at, size));
        }
        ++placed;
    }
    painter.restore();
}

void drawCard(QPainter& painter, StickerFrame frame, const QRect& card) {
    const FrameLook look = lookOf(frame);
    painter.setPen(QPen(look.line, 3));
    painter.setBrush(look.card);
    painter.drawPath(roundedCard(card));
}

} // namespace

QRectF stickerPictureWindow(QSizeF picture, QSizeF window) {
    const double want = window.width() / window.height();
    if (picture.width() / picture.height() > want) {
        // A wide picture loses the same amount at both sides: 1920 x 1080 in a 4:3 window keeps
        // 1440 columns, starting at 240.
        const double width = picture.height() * want;
        return {(picture.width() - width) / 2, 0, width, picture.height()};
    }
    // A picture of 1600 x 1200 in a 656 x 410 window keeps 1600 / 1.6 = 1000 rows. Of the 200 cut
    // away, 25 go at the top and 175 at the bottom.
    const double height = picture.width() / want;
    return {0, (picture.height() - height) / 8, picture.width(), height};
}

namespace {

void drawPicture(QPainter& painter, const QImage& picture, const QRect& place) {
    const double radius = std::min(place.width(), place.height()) / 15.0;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(place), radius, radius);
    // Without the save and restore the clip would stay set and cut off the dates and pictures
    // drawn after this one.
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(QRectF(place), picture, stickerPictureWindow(picture.size(), place.size()));
    painter.restore();
}

void drawCuts(QPainter& painter, const std::vector<QLine>& cuts) {
    QPen pen(QColor(160, 160, 160), 2, Qt::DashLine);
    painter.setPen(pen);
    for (const QLine& cut : cuts)
        painter.drawLine(cut);
}

void drawDate(QPainter& painter, StickerFrame frame, const QRect& place, const QDate& date) {
    QFont font = painter.font();
    // Two fifths of the line's height, so 21 pixels for a line of 54, but not below 12. QDate
    // gives an empty string for an invalid date, which leaves the line blank.
    font.setPixelSize(std::max(12, place.height() * 2 / 5));
    painter.setFont(font);
    painter.setPen(lookOf(frame).text);
    painter.drawText(place, Qt::AlignCenter, date.toString(u"yyyy.MM.dd"));
}

} // namespace

StickerSheetLayout stickerSheetLayout(StickerLayout kind) {
    StickerSheetLayout layout;
    const bool across = kind == StickerLayout::TwoByTwo || kind == StickerLayout::FourByFour;
    layout.paperMillimetres = paperMillimetres(PhotoPaper::SixInch, across);
    layout.sheet = paperPixels(PhotoPaper::SixInch, across);
    switch (kind) {
    case StickerLayout::TwoByTwo:
        gridCards(layout, 2, 2, 40);
        break;
    case StickerLayout::FourByFour:
        gridCards(layout, 4, 4, 24);
        break;
    case StickerLayout::Strips:
        stripCards(layout);
        break;
    case StickerLayout::CutStrips:
        cutStripCards(layout);
        break;
    case StickerLayout::PassportGrid:
        cutCards(layout, 2, 4, 12);
        break;
    }
    return layout;
}

namespace {

QImage blankSheet(QSize size, QColor colour) {
    // A colour that is not opaque needs a format with alpha, or the transparent sheet would lose
    // its transparency. The fill matters too, as a new QImage holds uninitialised pixels.
    QImage sheet(size, colour.alpha() == 255 ? QImage::Format_RGB32
                                             : QImage::Format_ARGB32_Premultiplied);
    sheet.fill(colour);
    sheet.setDotsPerMeterX(printDotsPerMetre());
    sheet.setDotsPerMeterY(printDotsPerMetre());
    return sheet;
}

// Each card once (a strip's card holds four pictures).
std::vector<QRect> distinctCards(const StickerSheetLayout& layout) {
    std::vector<QRect> cards;
    // Comparing with the last card is enough because a strip's four equal entries follow one
    // another.
    for (const QRect& card : layout.cards)
        if (cards.empty() || cards.back() != card)
            cards.push_back(card);
    return cards;
}

} // namespace

QImage stickerSheet(StickerLayout kind, StickerFrame frame, const std::vector<QImage>& pictures,
                    QDate date) {
    const StickerSheetLayout layout = stickerSheetLayout(kind);
    QImage sheet = blankSheet(layout.sheet, Qt::white);
    // Leaving here also keeps the remainder by pictures.size() below from dividing by zero.
    if (pictures.empty())
        return sheet;
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    drawCuts(painter, layout.cuts);
    for (const QRect& card : distinctCards(layout)) {
        drawCard(painter, frame, card);
        decorate(painter, frame, layout, card);
    }
    // Three pictures on a 2 x 2 sheet go first, second, third, first; four pictures fill both
    // strips alike. Equal date rectangles are neighbours in the list, so a strip gets its date
    // written once.
    for (std::size_t i = 0; i < layout.pictures.size(); ++i) {
        drawPicture(painter, pictures[i % pictures.size()], layout.pictures[i]);
        if (i == 0 || layout.dates[i] != layout.dates[i - 1])
            drawDate(painter, frame, layout.dates[i], date);
    }
    return sheet;
}

QImage stickerDecorations(StickerLayout kind, StickerFrame frame) {
    const StickerSheetLayout layout = stickerSheetLayout(kind);
    QImage sheet = blankSheet(layout.sheet, Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    // Classic places no shapes, so its sheet stays fully transparent.
    for (const QRect& card : distinctCards(layout))
        decorate(painter, frame, layout, card);
    return sheet;
}
