#include "imaging/sheets/sticker_sheet.h"

#include <random>

#include <QPainter>
#include <QPainterPath>

#include "imaging/sheets/print_sizes.h"

namespace {

constexpr double kInch = 25.4;

// Cards in a grid over the whole sheet, each with a 4:3 picture and a date line below it.
void gridCards(StickerSheetLayout& layout, int columns, int rows, int margin) {
    const int cardWidth = (layout.sheet.width() - margin * (columns + 1)) / columns;
    const int cardHeight = (layout.sheet.height() - margin * (rows + 1)) / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRect card(margin + column * (cardWidth + margin),
                             margin + row * (cardHeight + margin), cardWidth, cardHeight);
            const int border = card.width() / 14;
            const int dateHeight = card.height() / 7;
            const int pictureWidth = std::min(card.width() - 2 * border,
                                              (card.height() - 2 * border - dateHeight) * 4 / 3);
            const int pictureHeight = pictureWidth * 3 / 4;
            const QRect picture(card.left() + (card.width() - pictureWidth) / 2,
                                card.top() + border, pictureWidth, pictureHeight);
            layout.cards.push_back(card);
            layout.pictures.push_back(picture);
            layout.dates.emplace_back(card.left(), picture.bottom() + 1, card.width(),
                                      card.bottom() - picture.bottom());
        }
}

// Two upright strips, each four pictures stacked above one date line.
void stripCards(StickerSheetLayout& layout) {
    const int half = layout.sheet.width() / 2;
    const int margin = 30;
    for (int strip = 0; strip < 2; ++strip) {
        const QRect card(strip * half + margin, margin, half - 2 * margin,
                         layout.sheet.height() - 2 * margin);
        const int border = 36;
        const int pictureWidth = card.width() - 2 * border;
        const int pictureHeight = pictureWidth * 3 / 4;
        for (int shot = 0; shot < 4; ++shot) {
            layout.cards.push_back(card);
            layout.pictures.emplace_back(card.left() + border,
                                         card.top() + border + shot * (pictureHeight + border),
                                         pictureWidth, pictureHeight);
        }
        const int datesTop = layout.pictures.back().bottom() + 1;
        for (int shot = 0; shot < 4; ++shot)
            layout.dates.emplace_back(card.left(), datesTop, card.width(),
                                      card.bottom() - datesTop);
    }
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

// Dots or stars scattered over the card's border, the same pattern on every card.
void decorate(QPainter& painter, StickerFrame frame, const QRect& card, const QRect& picture) {
    if (frame == StickerFrame::Classic)
        return;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QColor dots[] = {QColor(250, 170, 190), QColor(150, 200, 240), QColor(250, 220, 120),
                           QColor(170, 220, 170)};
    const double size = card.width() / 40.0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF at(card.left() + unit(random) * card.width(),
                         card.top() + unit(random) * card.height());
        if (picture.adjusted(-size, -size, size, size).contains(at.toPoint()))
            continue;
        if (frame == StickerFrame::Dots) {
            painter.setBrush(dots[i % 4]);
            painter.drawEllipse(at, size * (0.4 + 0.6 * unit(random)),
                                size * (0.4 + 0.6 * unit(random)));
        } else {
            painter.setBrush(lookOf(frame).line);
            painter.drawPath(star(at, size * (0.5 + 0.7 * unit(random))));
        }
    }
}

void drawCard(QPainter& painter, StickerFrame frame, const QRect& card) {
    const FrameLook look = lookOf(frame);
    const double radius = card.width() / 16.0;
    painter.setPen(QPen(look.line, 3));
    painter.setBrush(look.card);
    painter.drawRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
}

void drawPicture(QPainter& painter, const QImage& picture, const QRect& place) {
    const double radius = place.width() / 20.0;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(place), radius, radius);
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(place, picture);
    painter.restore();
}

void drawDate(QPainter& painter, StickerFrame frame, const QRect& place, const QDate& date) {
    QFont font = painter.font();
    font.setPixelSize(std::max(12, place.height() * 2 / 5));
    painter.setFont(font);
    painter.setPen(lookOf(frame).text);
    painter.drawText(place, Qt::AlignCenter, date.toString(u"yyyy.MM.dd"));
}

} // namespace

StickerSheetLayout stickerSheetLayout(StickerLayout kind) {
    StickerSheetLayout layout;
    if (kind == StickerLayout::Strips)
        layout.paperMillimetres = {4 * kInch, 6 * kInch};
    else
        layout.paperMillimetres = {6 * kInch, 4 * kInch};
    layout.sheet = pixelsForMillimetres(layout.paperMillimetres);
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
    }
    return layout;
}

QImage stickerSheet(StickerLayout kind, StickerFrame frame, const std::vector<QImage>& pictures,
                    QDate date) {
    const StickerSheetLayout layout = stickerSheetLayout(kind);
    QImage sheet(layout.sheet, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    sheet.setDotsPerMeterX(printDotsPerMetre());
    sheet.setDotsPerMeterY(printDotsPerMetre());
    if (pictures.empty())
        return sheet;
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    QRect lastCard;
    for (std::size_t i = 0; i < layout.cards.size(); ++i) {
        // A strip's card holds four pictures: drawn once, before the first.
        if (layout.cards[i] != lastCard) {
            drawCard(painter, frame, layout.cards[i]);
            decorate(painter, frame, layout.cards[i], layout.pictures[i]);
            drawDate(painter, frame, layout.dates[i], date);
            lastCard = layout.cards[i];
        }
        drawPicture(painter, pictures[i % pictures.size()], layout.pictures[i]);
    }
    return sheet;
}
