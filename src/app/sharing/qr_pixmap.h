#pragma once

#include <QByteArray>
#include <QPixmap>

// The text's QR code on a white square `side` pixels wide, for a label; null when the text is
// empty or too long for a code.
QPixmap qrPixmap(const QByteArray& text, int side);
