#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringView>

#include "imaging/codecs/jpeg_encoder.h"

// Format numbers of convertPicture.
enum class ConvertedFormat { Bmp = 1, Jpeg = 2, Gif = 3, Tiff = 4, Png = 5 };

// The format of a file ending without its dot (case-insensitive): bmp, gif, tif, tiff, png, jpg,
// jpeg; unset for any other.
std::optional<ConvertedFormat> formatOfSuffix(QStringView suffix);

// The picture encoded in `format` (a JPEG at `jpegQuality`); empty when encoding fails.
std::vector<std::uint8_t> encodePicture(const QImage& image, ConvertedFormat format,
                                        int jpegQuality = kDefaultJpegQuality);

// The picture as PNG file bytes; empty when encoding fails.
std::vector<std::uint8_t> encodePng(const QImage& image);

// Re-encodes picture bytes (BMP, JPEG, GIF, TIFF, PNG, icon or cursor) in the format numbered
// `format`: 1 a 24-bit BMP, 2 a JPEG at the encoder's default quality, 3 a GIF, 4 a TIFF, 5 a PNG.
// On success the encoded bytes replace `encoded` and, when `outputPath` is not blank after
// trimming, are also written to that file whole (a failed write leaves the file as it was and is
// not reported); returns true. False, with `encoded` and any file untouched, for bytes that cannot
// be decoded or a format number outside 1 to 5.
bool convertPicture(std::span<const std::uint8_t> bytes, int format, const QString& outputPath,
                    std::vector<std::uint8_t>& encoded);
