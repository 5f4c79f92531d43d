/*
 * Encodes bytes as a QR symbol through libqrencode and draws it into a greyscale picture. encodeQr
 * copies the library's modules into a QrCode, so nothing of the library's memory outlives the
 * call. Both drawing functions start from a white square and paint only the dark modules; they
 * differ in whether the module size or the picture size is given.
 */
#include "sharing/qr_code.h"

#include <cstring>
#include <memory>

#include <qrencode.h>

namespace {

struct QrcodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrcodeHandle = std::unique_ptr<QRcode, QrcodeFree>;

// Bounds the margin so that adding it to the symbol size cannot overflow an int.
constexpr int kMaxQuietModules = 64;

// Fills a square of the picture with one grey level.
void fillSquare(QImage& image, int left, int top, int side, std::uint8_t level) {
    // One byte is one pixel in Format_Grayscale8, so memset can fill a row. Nothing is clipped:
    // callers must keep the square inside the picture.
    for (int y = top; y < top + side; ++y)
        std::memset(image.scanLine(y) + left, level, static_cast<std::size_t>(side));
}

// Draws the dark modules of the symbol with its top-left module at (left, top).
void drawModules(QImage& image, const QrCode& code, int left, int top, int modulePixels) {
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.at(x, y))
                fillSquare(image, left + x * modulePixels, top + y * modulePixels, modulePixels, 0);
}

QImage whiteSquare(int side) {
    QImage image(side, side, QImage::Format_Grayscale8);
    if (!image.isNull())
        image.fill(255);
    return image;
}

} // namespace

bool QrCode::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= size || y >= size)
        return false;
    return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(x)] != 0;
}

std::optional<QrCode> encodeQr(const QByteArray& utf8) {
    if (utf8.isEmpty() || utf8.size() > kQrMaxBytes)
        return std::nullopt;
    // Version 0 lets the library choose the smallest version that fits. The length is passed
    // along, so a zero byte does not end the data.
    const QrcodeHandle symbol(QRcode_encodeData(
        static_cast<int>(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
        QR_ECLEVEL_M));
    if (!symbol || symbol->width <= 0)
        return std::nullopt;
    QrCode code;
    code.size = symbol->width;
    const std::size_t modules =
        static_cast<std::size_t>(code.size) * static_cast<std::size_t>(code.size);
    code.dark.resize(modules);
    // libqrencode keeps other flags in the upper bits; the lowest bit is dark.
    for (std::size_t i = 0; i < modules; ++i)
        code.dark[i] = symbol->data[i] & 1u;
    return code;
}

QImage qrImage(const QrCode& code, int modulePixels, int quietModules) {
    if (code.size <= 0 || modulePixels <= 0 || quietModules < 0 || quietModules > kMaxQuietModules)
        return {};
    // Computed in 64 bits, since a large modulePixels could overflow an int before the limit is
    // checked. A 21-module symbol at 10 pixels with a quiet zone of 4 gives (21 + 8) * 10 = 290.
    const long long side =
        static_cast<long long>(code.size + 2 * quietModules) * static_cast<long long>(modulePixels);
    if (side > kQrMaxImageSide)
        return {};
    QImage image = whiteSquare(static_cast<int>(side));
    if (image.isNull())
        return {};
    const int margin = quietModules * modulePixels;
    drawModules(image, code, margin, margin, modulePixels);
    return image;
}

QImage qrImageFitting(const QrCode& code, int sidePixels) {
    if (code.size <= 0 || sidePixels <= 0 || sidePixels > kQrMaxImageSide)
        return {};
    // Rounds down to whole pixels so that modules stay equally large: 300 pixels for 21 modules
    // gives 300 / 29 = 10.
    const int modulePixels = sidePixels / (code.size + 2 * kQrQuietModules);
    if (modulePixels < 1)
        return {};
    QImage image = whiteSquare(sidePixels);
    if (image.isNull())
        return {};
    // The pixels left over by rounding widen the margin: (300 - 210) / 2 = 45, where the quiet
    // zone needs 40.
    const int margin = (sidePixels - code.size * modulePixels) / 2;
    drawModules(image, code, margin, margin, modulePixels);
    return image;
}
