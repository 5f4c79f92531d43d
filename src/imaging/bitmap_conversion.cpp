/*
 * Copies pixels between a QImage, whose rows run top-down, and bitmap file bytes, whose rows run
 * bottom-up with padding. Both directions use Format_BGR888, which has the file's byte order, so
 * whole rows are copied without touching single pixels.
 */
#include "imaging/bitmap_conversion.h"

#include <cstring>

ImageBytes imageBytesFromQImage(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage bgr = image.format() == QImage::Format_BGR888
                           ? image
                           : image.convertToFormat(QImage::Format_BGR888);
    const int height = bgr.height();
    const std::size_t rowBytes = static_cast<std::size_t>(bgr.width()) * 3;
    // Padding is 0 to 3 bytes, so four zeros suffice: a width of 5 gives 15 bytes in a stride of
    // 16, leaving one.
    const std::size_t fill = ImageBytes::strideFor(bgr.width()) - rowBytes;
    const std::uint8_t zeros[4] = {};
    // Header, then the rows bottom-up appended in place: the result is written once.
    std::vector<std::uint8_t> bytes = ImageBytes::headerFor(bgr.width(), height);
    bytes.reserve(ImageBytes::fileSizeFor(bgr.width(), height));
    for (int y = height - 1; y >= 0; --y) {
        const uchar* row = bgr.constScanLine(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
        bytes.insert(bytes.end(), zeros, zeros + fill);
    }
    return ImageBytes(std::move(bytes));
}

QImage qImageFromBitmapBytes(std::span<const std::uint8_t> bytes) {
    const BitmapView view(bytes);
    if (!view.isWellFormed())
        return {};
    QImage out(view.width(), view.height(), QImage::Format_BGR888);
    if (out.isNull())
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(view.width()) * 3;
    const std::size_t stride = ImageBytes::strideFor(view.width());
    // The last image row is stored first, so stored row y goes to scan line height - 1 - y;
    // copying rowBytes rather than stride leaves the padding out.
    const std::uint8_t* bottomRow = bytes.data() + view.rowOffset(view.height() - 1);
    for (int y = 0; y < view.height(); ++y)
        std::memcpy(out.scanLine(view.height() - 1 - y), bottomRow + stride * y, rowBytes);
    return out;
}
