#include "imaging/bitmap_conversion.h"

#include <cstring>

ImageBytes imageBytesFromQImage(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage bgr = image.format() == QImage::Format_BGR888
                           ? image
                           : image.convertToFormat(QImage::Format_BGR888);
    ImageBytes out = ImageBytes::blank(bgr.width(), bgr.height());
    auto bytes = std::move(out).takeBytes();
    const std::size_t rowBytes = static_cast<std::size_t>(bgr.width()) * 3;
    const std::size_t stride = ImageBytes::strideFor(bgr.width());
    for (int y = 0; y < bgr.height(); ++y) {
        const std::size_t at =
            ImageBytes::kHeaderSize + stride * static_cast<std::size_t>(bgr.height() - 1 - y);
        std::memcpy(bytes.data() + at, bgr.constScanLine(y), rowBytes);
    }
    return ImageBytes(std::move(bytes));
}

QImage qImageFromImageBytes(const ImageBytes& image) {
    if (!image.isWellFormed())
        return {};
    QImage out(image.width(), image.height(), QImage::Format_BGR888);
    if (out.isNull())
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.data() + image.rowOffset(y), rowBytes);
    return out;
}
