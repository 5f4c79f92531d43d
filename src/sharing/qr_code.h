#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>

// A QR symbol as a square of modules, row by row; 1 marks a dark module.
struct QrCode {
    int size = 0;
    std::vector<std::uint8_t> dark;

    // Whether the module at column x, row y is dark (false outside the symbol).
    bool at(int x, int y) const;
};

// The most bytes encodeQr takes: a version 40 symbol at level M holds 2331 bytes, and a phone
// camera reads a much smaller one far more surely.
inline constexpr int kQrMaxBytes = 2000;

// The text as a QR symbol in byte mode, so any UTF-8 passes unchanged, at error correction
// level M and the smallest version that holds it. Empty when the text is empty, longer than
// kQrMaxBytes or cannot be encoded.
std::optional<QrCode> encodeQr(const QByteArray& utf8);

// The symbol drawn black on white (Format_Grayscale8), each module a square of modulePixels,
// inside a white quiet zone quietModules wide. Null when a size is out of range or the picture
// would be wider than kQrMaxImageSide.
QImage qrImage(const QrCode& code, int modulePixels, int quietModules = 4);

// The symbol at the largest whole module size that fits, with its quiet zone, centred on a white
// square sidePixels wide. Null when not even one pixel a module fits or the side is out of range.
QImage qrImageFitting(const QrCode& code, int sidePixels);

inline constexpr int kQrMaxImageSide = 8192;
inline constexpr int kQrQuietModules = 4;
