/*
 * Makes the small picture file kept as a thumbnail, from a decoded image or from picture-file
 * bytes, and tests stored ones before use. Both ways of making one end in makeUserThumbnail, which
 * shrinks first and then picks the format; a failed decode passes through it as a null image and
 * comes out as an empty result.
 */
#include "imaging/user_thumbnail.h"

#include <QBuffer>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"
#include "imaging/picture_geometry.h"

namespace {

constexpr int kThumbnailQuality = 90;

bool hasTransparentPixels(const QImage& image) {
    if (!image.hasAlphaChannel())
        return false;
    // Converted so that each scan line can be read as an array of QRgb, whatever layout the image
    // came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) < 255)
                return true;
    }
    return false;
}

std::vector<std::uint8_t> encodedPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return {bytes.cbegin(), bytes.cend()};
}

} // namespace

std::vector<std::uint8_t> makeUserThumbnail(const QImage& picture) {
    if (picture.isNull())
        return {};
    // Both sides must fit: 200 x 150 is kept as it is, while 300 x 100 is too wide and gets
    // scaled.
    const bool fits = picture.width() <= kUserThumbnailSize.width() &&
                      picture.height() <= kUserThumbnailSize.height();
    const QImage small =
        fits ? picture
             : smoothlyScaled(picture, fitRect(picture.size(), kUserThumbnailSize).size());
    // Tests pixels, not just the format, so an alpha channel that is opaque throughout still gives
    // a JPEG, which cannot hold transparency.
    if (hasTransparentPixels(small))
        return encodedPng(small);
    return encodeJpeg(small, kThumbnailQuality);
}

std::vector<std::uint8_t> userThumbnailOf(std::span<const std::uint8_t> picture) {
    if (sniffPictureFormat(picture) == PictureFormat::Jpeg)
        return makeUserThumbnail(decodeJpegAtLeast(picture, kUserThumbnailSize));
    return makeUserThumbnail(decodePicture(picture, PngPolicy::Accept));
}

bool isUsableUserThumbnail(std::span<const std::uint8_t> thumbnail) {
    const QSize size = pictureSize(thumbnail, PngPolicy::Accept);
    if (size.isEmpty() || size.width() > kUserThumbnailSize.width() ||
        size.height() > kUserThumbnailSize.height())
        return false;
    // A sound header can precede damaged data, so the decode has the last word.
    return !decodePicture(thumbnail, PngPolicy::Accept).isNull();
}
