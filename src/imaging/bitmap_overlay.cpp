/*
 * Prepares a foreground once and then blends it over bitmaps row by row. The constructor fills two
 * unpadded, top-down byte tables and a span per row; drawOn passes kernels::overBytes only the
 * part of each span that lies on the bitmap. Drawing leaves the tables unchanged, so one overlay
 * serves many bitmaps.
 */
#include "imaging/bitmap_overlay.h"

#include <algorithm>

#include "imaging/bitmap_view.h"
#include "imaging/chroma_key_kernels.h"

BitmapOverlay::BitmapOverlay(const QImage& foreground) {
    const QImage premultiplied = foreground.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The sizes stay 0 here, so isNull() is true and drawOn visits no rows.
    if (premultiplied.isNull())
        return;
    width_ = premultiplied.width();
    height_ = premultiplied.height();
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    colour_.resize(rowBytes * height_);
    remains_.resize(rowBytes * height_);
    rows_.resize(height_);
    for (int y = 0; y < height_; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        std::uint8_t* colour = colour_.data() + rowBytes * y;
        std::uint8_t* remains = remains_.data() + rowBytes * y;
        // Starts inverted, so a fully clear row keeps first >= end and drawOn skips it.
        Span span{width_, 0};
        for (int x = 0; x < width_; ++x) {
            const QRgb pixel = from[x];
            const auto left = static_cast<std::uint8_t>(255 - qAlpha(pixel));
            colour[x * 3] = static_cast<std::uint8_t>(qBlue(pixel));
            colour[x * 3 + 1] = static_cast<std::uint8_t>(qGreen(pixel));
            colour[x * 3 + 2] = static_cast<std::uint8_t>(qRed(pixel));
            // Repeated per channel to line up with colour_ byte for byte: alpha 200 leaves 55
            // three times.
            remains[x * 3] = remains[x * 3 + 1] = remains[x * 3 + 2] = left;
            if (qAlpha(pixel) != 0) {
                span.first = std::min(span.first, x);
                span.end = x + 1;
            }
        }
        rows_[y] = span;
    }
}

void BitmapOverlay::drawOn(std::vector<std::uint8_t>& bitmap) const {
    const BitmapView view(bitmap);
    if (!view.isWellFormed())
        return;
    const int width = std::min(width_, static_cast<int>(view.width()));
    const int height = std::min(height_, static_cast<int>(view.height()));
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height; ++y) {
        // Clips on the right: a span from 10 to 50 on a bitmap 30 wide draws 20 pixels, or 60
        // bytes; one starting at 30 or later is skipped.
        const int end = std::min(rows_[y].end, width);
        if (rows_[y].first >= end)
            continue;
        const std::size_t from = rowBytes * y + static_cast<std::size_t>(rows_[y].first) * 3;
        kernels::overBytes(colour_.data() + from, remains_.data() + from,
                           bitmap.data() + view.rowOffset(y) + rows_[y].first * 3,
                           static_cast<std::size_t>(end - rows_[y].first) * 3);
    }
}
