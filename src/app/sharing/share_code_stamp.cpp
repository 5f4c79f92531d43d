/*
 * Prints a guest link onto a finished sheet as a QR code with its short code below. The link is
 * encoded first, then the card is placed and painted white on a copy of the sheet, and drawCode
 * centres the symbol and text within it.
 */
#include "app/sharing/share_code_stamp.h"

#include <QFont>
#include <QPainter>

#include "sharing/qr_code.h"

namespace {

// The corner card: a sixth of the sheet's shorter side for the code, a fifth of that for the text.
QRect cornerCard(QSize sheet) {
    // For an 1800 x 1200 sheet, side is 1200 / 6 = 200 and margin 16, so the card is 200 x 240
    // with its top left at (1584, 944). Small sheets still get a 120 pixel code.
    const int side = std::max(120, std::min(sheet.width(), sheet.height()) / 6);
    const int margin = side / 12;
    const QSize card(side, side + side / 5);
    return QRect(
        QPoint(sheet.width() - card.width() - margin, sheet.height() - card.height() - margin),
        card);
}

void drawCode(QPainter& painter, const QrCode& qr, const QString& code, const QRect& card) {
    // A 200 x 240 card gives a 34 pixel text line and a 200 pixel symbol. The symbol starts 3
    // pixels down and the text at 203, directly beneath it.
    const int textHeight = std::max(16, card.height() / 7);
    const int side = std::min(card.width(), card.height() - textHeight);
    const QImage symbol = qrImageFitting(qr, side);
    painter.drawImage(card.left() + (card.width() - side) / 2,
                      card.top() + (card.height() - side - textHeight) / 2, symbol);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(textHeight * 3 / 4);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 115);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(card.left(), card.top() + (card.height() + side - textHeight) / 2,
                           card.width(), textHeight),
                     Qt::AlignCenter, code);
}

} // namespace

QImage withShareCode(const QImage& sheet, const QByteArray& link, const QString& code,
                     QRect place) {
    const std::optional<QrCode> qr = encodeQr(link);
    if (!qr || sheet.isNull())
        return sheet;
    const QRect card = place.isEmpty() ? cornerCard(sheet.size()) : place;
    // Painting goes to a converted copy in a format QPainter can draw on, so the caller's sheet is
    // untouched.
    QImage stamped = sheet.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&stamped);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (place.isEmpty())
        painter.drawRoundedRect(card, card.width() / 24.0, card.width() / 24.0);
    else
        painter.drawRect(card);
    drawCode(painter, *qr, code, card);
    return stamped;
}
