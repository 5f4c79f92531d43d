#pragma once

// Shared by the fuzz targets that take pictures and shapes rather than file bytes: the input read
// front to back as numbers, and a picture of a shape and format the input picks, its pixels the
// rest of the input repeated.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QImage>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next byte, or 0 past the end.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(std::uint32_t{u16()} << 16 | u16()); }
    // What is left, for the pixels.
    const std::uint8_t* rest() const { return data_ + at_; }
    std::size_t restSize() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A picture whose side lengths (1 to 20000 each) and format the input picks, with at most
// `pixelBudget` pixels (a longer side shrinks the other), filled with the rest of the input
// repeated (mid grey when nothing is left). Extreme shapes such as 1 x 20000 stay possible.
inline QImage fuzzPicture(FuzzInput& input, std::int64_t pixelBudget) {
    static const QImage::Format kFormats[] = {
        QImage::Format_RGB32,   QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB888,  QImage::Format_BGR888, QImage::Format_Grayscale8,
        QImage::Format_RGBA8888};
    const QImage::Format format = kFormats[input.byte() % std::size(kFormats)];
    int width = 1 + input.u16() % 20000;
    int height = 1 + input.u16() % 20000;
    if (std::int64_t{width} * height > pixelBudget) {
        if (width >= height)
            height = static_cast<int>(std::max<std::int64_t>(1, pixelBudget / width));
        else
            width = static_cast<int>(std::max<std::int64_t>(1, pixelBudget / height));
    }
    QImage picture(width, height, format);
    if (picture.isNull())
        return picture;
    const std::uint8_t* source = input.rest();
    const std::size_t count = input.restSize();
    const std::size_t rowBytes = static_cast<std::size_t>(picture.bytesPerLine());
    std::size_t from = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.scanLine(y);
        for (std::size_t x = 0; x < rowBytes; ++x) {
            row[x] = count == 0 ? 128 : source[from];
            from = count == 0 ? 0 : (from + 1) % count;
        }
    }
    // Premultiplied pixels must not have a colour above their alpha.
    if (format == QImage::Format_ARGB32_Premultiplied) {
        picture.reinterpretAsFormat(QImage::Format_ARGB32);
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}
