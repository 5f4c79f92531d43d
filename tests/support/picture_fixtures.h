#pragma once

// Pictures made in code for the picture loader tests; nothing binary is kept in the repository.

#include <array>
#include <cstdint>
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared
#include <cstdlib>
#include <random>
#include <span>
#include <vector>

#include <jpeglib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace picture_fixture {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;
// Top-left, top-right, bottom-left, bottom-right.
inline constexpr std::array<QRgb, 4> kQuadrants = {qRgb(220, 30, 40), qRgb(20, 200, 60),
                                                   qRgb(30, 40, 210), qRgb(250, 250, 250)};

// 64 x 48 in four coloured quadrants, so size, colours and orientation all show.
inline QImage quadrantImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = kWidth / 2, h = kHeight / 2;
    painter.fillRect(0, 0, w, h, QColor(kQuadrants[0]));
    painter.fillRect(w, 0, w, h, QColor(kQuadrants[1]));
    painter.fillRect(0, h, w, h, QColor(kQuadrants[2]));
    painter.fillRect(w, h, w, h, QColor(kQuadrants[3]));
    return image;
}

inline Bytes toBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

inline Bytes encode(const QImage& image, const char* format, bool progressive = false) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpg") == 0)
        writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return toBytes(data);
}

inline Bytes prefix(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

inline void putLe16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    putLe16(b, at, v & 0xFFFF);
    putLe16(b, at + 2, v >> 16);
}

// The signature followed by `count` random bytes.
inline Bytes signatureThenNoise(Bytes signature, std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < count; ++i)
        signature.push_back(static_cast<std::uint8_t>(random()));
    return signature;
}

// Bitmaps.

// The same 24-bit bitmap with its rows stored top-down, as a negative height declares.
inline Bytes topDownBitmap(const QImage& image) {
    const Bytes bottomUp = encode(image.convertToFormat(QImage::Format_RGB888), "bmp");
    const std::size_t start = bottomUp[10] | bottomUp[11] << 8;
    const std::size_t stride = (static_cast<std::size_t>(image.width()) * 3 + 3) / 4 * 4;
    Bytes topDown(bottomUp.begin(), bottomUp.begin() + static_cast<std::ptrdiff_t>(start));
    putLe32(topDown, 22, static_cast<std::uint32_t>(-image.height()));
    for (int row = image.height() - 1; row >= 0; --row) {
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(start + row * stride);
        topDown.insert(topDown.end(), from, from + static_cast<std::ptrdiff_t>(stride));
    }
    return topDown;
}

// A run-length bitmap (compression 1 for 8 bits a pixel, 2 for 4) whose palette holds `palette`,
// with the given compressed stream. `imageSize` goes into the header as the stream's size.
inline Bytes rleBitmap(int width, int height, int bitCount, const std::array<QRgb, 4>& palette,
                       const Bytes& stream, std::uint32_t imageSize) {
    const std::uint32_t colours = 1u << bitCount;
    const std::uint32_t start = 14 + 40 + 4 * colours;
    Bytes b(start, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLe32(b, 2, static_cast<std::uint32_t>(start + stream.size()));
    putLe32(b, 10, start);
    putLe32(b, 14, 40);
    putLe32(b, 18, static_cast<std::uint32_t>(width));
    putLe32(b, 22, static_cast<std::uint32_t>(height));
    putLe16(b, 26, 1);
    putLe16(b, 28, static_cast<unsigned>(bitCount));
    putLe32(b, 30, bitCount == 8 ? 1 : 2);
    putLe32(b, 34, imageSize);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = static_cast<std::uint8_t>(qBlue(palette[i]));
        b[54 + 4 * i + 1] = static_cast<std::uint8_t>(qGreen(palette[i]));
        b[54 + 4 * i + 2] = static_cast<std::uint8_t>(qRed(palette[i]));
    }
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// The quadrant picture as a run-length stream: per row two runs of half the width, an end of line
// after every row but the last and an end of picture after it. 4-bit runs repeat a pair of pixels
// given as one byte.
inline Bytes quadrantRleStream(int bitCount) {
    Bytes stream;
    for (int y = kHeight - 1; y >= 0; --y) { // rows bottom-up
        for (int half = 0; half < 2; ++half) {
            const int index = (y >= kHeight / 2) * 2 + half;
            stream.push_back(kWidth / 2);
            stream.push_back(static_cast<std::uint8_t>(bitCount == 8 ? index : index * 17));
        }
        stream.insert(stream.end(), {0, static_cast<std::uint8_t>(y == 0 ? 1 : 0)});
    }
    return stream;
}

// GIF.

// A GIF of up to four colours. Every pair of pixels follows an LZW clear code, which keeps codes 3
// bits wide and the encoder trivial.
inline Bytes gif(int width, int height, const std::array<QRgb, 4>& palette,
                 const std::vector<std::uint8_t>& indices, int transparentIndex = -1) {
    Bytes g = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x81, 0, 0};
    putLe16(g, 6, width);
    putLe16(g, 8, height);
    for (QRgb c : palette)
        g.insert(g.end(), {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                           static_cast<std::uint8_t>(qBlue(c))});
    if (transparentIndex >= 0)
        g.insert(g.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(transparentIndex), 0});
    g.insert(g.end(), {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}); // descriptor, LZW code size 2
    putLe16(g, g.size() - 6, width);
    putLe16(g, g.size() - 4, height);

    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](unsigned code) {
        bits |= code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data.push_back(static_cast<std::uint8_t>(bits));
    };
    constexpr unsigned kClear = 4, kEnd = 5;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            put(kClear);
        put(indices[i]);
    }
    put(kEnd);
    if (count > 0)
        data.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        g.push_back(static_cast<std::uint8_t>(n));
        g.insert(g.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                 data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    g.push_back(0);    // end of the frame's data
    g.push_back(0x3B); // trailer
    return g;
}

inline Bytes quadrantGif(int transparentQuadrant = -1) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices.push_back(
                static_cast<std::uint8_t>((y >= kHeight / 2) * 2 + (x >= kWidth / 2)));
    return gif(kWidth, kHeight, kQuadrants, indices, transparentQuadrant);
}

// Icons.

// A 4 x 2 icon, its left half `left` and its right half `right`, the right half transparent: at 32
// bits a pixel by alpha 0 (the colour still stored) and its mask bits, at 8 bits (a two-colour
// palette) by its mask bits alone.
inline Bytes halfTransparentIcon(int bitCount, QRgb left, QRgb right) {
    constexpr int kIconWidth = 4, kIconHeight = 2;
    const bool paletted = bitCount == 8;
    const std::size_t pixelBytes = paletted ? 4 : 16; // one row, already a multiple of 4
    Bytes image(40, 0);
    putLe32(image, 0, 40);
    putLe32(image, 4, kIconWidth);
    putLe32(image, 8, 2 * kIconHeight); // colour rows and mask rows
    putLe16(image, 12, 1);
    putLe16(image, 14, static_cast<unsigned>(bitCount));
    if (paletted) {
        putLe32(image, 32, 2);
        for (QRgb c : {left, right})
            image.insert(image.end(),
                         {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                          static_cast<std::uint8_t>(qRed(c)), 0});
    }
    for (int row = 0; row < kIconHeight; ++row) {
        Bytes pixels;
        for (int x = 0; x < kIconWidth; ++x) {
            const bool transparent = x >= kIconWidth / 2;
            const QRgb c = transparent ? right : left;
            if (paletted)
                pixels.push_back(transparent ? 1 : 0);
            else
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(qBlue(c)),
                                             static_cast<std::uint8_t>(qGreen(c)),
                                             static_cast<std::uint8_t>(qRed(c)),
                                             static_cast<std::uint8_t>(transparent ? 0 : 255)});
        }
        EXPECT_EQ(pixels.size(), pixelBytes);
        image.insert(image.end(), pixels.begin(), pixels.end());
    }
    for (int row = 0; row < kIconHeight; ++row)
        image.insert(image.end(), {0x30, 0, 0, 0}); // mask bits set for columns 2 and 3
    Bytes icon = {0, 0, 1, 0, 1, 0, kIconWidth, kIconHeight, 0, 0, 1,
                  0, 0, 0, 0, 0, 0, 0,          22,          0, 0, 0};
    icon[12] = static_cast<std::uint8_t>(bitCount);
    putLe32(icon, 14, static_cast<std::uint32_t>(image.size()));
    icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

// JPEG.

// Offset of the first frame header (SOF0..SOF2) marker.
inline std::size_t jpegFrameHeader(const Bytes& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] >= 0xC0 && jpeg[at + 1] <= 0xC2)
            return at;
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

inline Bytes withJpegSize(Bytes jpeg, unsigned width, unsigned height) {
    const std::size_t at = jpegFrameHeader(jpeg);
    jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[at + 6] = static_cast<std::uint8_t>(height);
    jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[at + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

// Segments placed before the frame header, as a camera's EXIF thumbnail and ICC profile would be.
inline Bytes withLeadingMetadata(const Bytes& jpeg, std::size_t segments) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (std::size_t i = 0; i < segments; ++i) {
        out.insert(out.end(), {0xFF, 0xE1, 0xFF, 0xFF}); // APP1 of the largest length
        out.insert(out.end(), 0xFFFF - 2, static_cast<std::uint8_t>(i));
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A JPEG written by libjpeg from rows `row(y)` of `components` bytes a pixel; `configure` sets
// the compression up after the defaults.
template <class Configure, class Row>
Bytes writeJpeg(int width, int height, int components, J_COLOR_SPACE space, Configure configure,
                Row row) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        std::vector<std::uint8_t> bytes = row(static_cast<int>(info.next_scanline));
        JSAMPROW rows[] = {bytes.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A one-colour CMYK JPEG written by libjpeg: as YCCK or CMYK, with or without the Adobe marker
// (whose presence means the channels are stored inverted).
inline Bytes cmykJpeg(std::array<std::uint8_t, 4> cmyk, J_COLOR_SPACE stored, bool adobe) {
    constexpr int kSide = 16;
    if (adobe)
        for (auto& v : cmyk)
            v = static_cast<std::uint8_t>(255 - v);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < kSide; ++x)
        row.insert(row.end(), cmyk.begin(), cmyk.end());
    return writeJpeg(
        kSide, kSide, 4, JCS_CMYK,
        [&](jpeg_compress_struct& info) {
            jpeg_set_colorspace(&info, stored);
            jpeg_set_quality(&info, 100, TRUE);
            info.write_Adobe_marker = adobe;
        },
        [&](int) { return row; });
}

// A progressive grayscale JPEG of a 64 x 48 gradient with 1 + 63 * (1 + refinements) scans: the
// DC scan, then for every AC coefficient its own band, first without its lowest `refinements` bits
// and then one scan per bit. Encoders write about ten scans; this makes as many as wanted while
// staying small and fast to decode.
inline Bytes manyScanJpeg(int refinements) {
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, refinements});
        for (int bit = refinements; bit > 0; --bit)
            scans.push_back({1, {0}, k, k, bit, bit - 1});
    }
    return writeJpeg(
        kWidth, kHeight, 1, JCS_GRAYSCALE,
        [&](jpeg_compress_struct& info) {
            info.scan_info = scans.data();
            info.num_scans = static_cast<int>(scans.size());
        },
        [](int y) {
            std::vector<std::uint8_t> row(kWidth);
            for (int x = 0; x < kWidth; ++x)
                row[x] = static_cast<std::uint8_t>(x * 3 + y * 2);
            return row;
        });
}

// Checks.

inline void expectColourNear(QRgb actual, QRgb expected, int tolerance) {
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
}

// Samples the middle of each quadrant, whatever the image's size.
inline void expectQuadrants(const QImage& image, int tolerance) {
    const int w = image.width(), h = image.height();
    const std::array<QPoint, 4> centres = {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4),
                                           QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, 3 * h / 4)};
    for (std::size_t i = 0; i < centres.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "quadrant " << i);
        expectColourNear(image.pixel(centres[i]), kQuadrants[i], tolerance);
    }
}

// Format_RGB32 promises 0xFF in every pixel's top byte; painting goes wrong without it.
inline bool everyPixelOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

} // namespace picture_fixture
