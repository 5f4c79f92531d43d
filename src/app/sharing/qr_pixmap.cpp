/*
 * Joins the encoder and the image renderer, turning a failed encoding into a null pixmap.
 */
#include "app/sharing/qr_pixmap.h"

#include "sharing/qr_code.h"

QPixmap qrPixmap(const QByteArray& text, int side) {
    const std::optional<QrCode> code = encodeQr(text);
    return code ? QPixmap::fromImage(qrImageFitting(*code, side)) : QPixmap();
}
