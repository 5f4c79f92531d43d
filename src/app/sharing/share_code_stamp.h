#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// The sheet with a guest link's QR code and its short code under it, so a guest holding the print
// can scan it or type the code. In `place` when given (a photo slot of the sheet given over to
// the code, painted white); else on a white card about 0.6 inch wide at 300 dpi in the bottom
// right corner. The rest of the sheet is left as it is.
QImage withShareCode(const QImage& sheet, const QByteArray& link, const QString& code,
                     QRect place = {});
