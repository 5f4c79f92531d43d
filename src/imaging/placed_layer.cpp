/*
 * Builds a bitmap in memory row by row, laying down a prepared row of fill and then copying over
 * it the stretch of the picture that falls inside the layer.
 */
#include "imaging/placed_layer.h"

#include <algorithm>
#include <cstring>

ImageBytes placedLayer(int width, int height, Colour fill, const QImage& picture, QPoint at) {
    std::vector<std::uint8_t> bytes = ImageBytes::headerFor(width, height);
    if (bytes.empty())
        return {};
    const std::size_t stride = ImageBytes::strideFor(width);
    // Starts at zero so that padding bytes past the last pixel stay zero.
    std::vector<std::uint8_t> fillRow(stride, 0);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        fillRow[3 * x] = static_cast<std::uint8_t>(blueOf(fill));
        fillRow[3 * x + 1] = static_cast<std::uint8_t>(greenOf(fill));
        fillRow[3 * x + 2] = static_cast<std::uint8_t>(redOf(fill));
    }
    const std::size_t header = bytes.size();
    bytes.resize(header + stride * static_cast<std::size_t>(height));
    const bool drawn = !picture.isNull() && picture.format() == QImage::Format_BGR888;
    const int left = std::max(0, at.x());
    // With nothing to draw, 0 makes left >= right on every row, so the picture is never read.
    const int right = drawn ? std::min(width, at.x() + picture.width()) : 0;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        std::uint8_t* row =
            bytes.data() + header + stride * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(row, fillRow.data(), stride);
        const int sourceY = y - at.y();
        if (left >= right || sourceY < 0 || sourceY >= picture.height())
            continue;
        // A 50-pixel-wide picture at x = -10 has left 0 and right 40: its first 10 pixels are
        // skipped and 40 copied.
        const uchar* source = picture.constScanLine(sourceY) + 3 * (left - at.x());
        std::memcpy(row + 3 * left, source, 3 * static_cast<std::size_t>(right - left));
    }
    return ImageBytes(std::move(bytes));
}
