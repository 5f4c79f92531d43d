/*
 * Cuts a 24-bit image into a grid of tiles, packs each tile in one of three forms, and puts rows
 * back together from them. A full capture encodes the whole grid, while a derived state copies an
 * older grid, sharing its pixel blocks, and encodes afresh just the tiles that no longer match the
 * image. Since an unchanged tile keeps its block, two states are compared by block pointer instead
 * of by pixel. Both ways out, the bitmap bytes and the cut-out region, decode through the same row
 * writer. Blocks are charged to the account passed in, whose refusal leaves here as
 * std::bad_alloc.
 */
#include "retouch/tiled_mask.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kChannels = 3;

// Rounds up so that a partly filled last tile counts: 70 pixels in tiles of 32 give (70 + 31) / 32
// = 3. Zero pixels give zero tiles, which is how a null image ends up with an empty grid.
int tilesAcross(int pixels, int tile) {
    return (pixels + tile - 1) / tile;
}

const std::uint8_t* pixelsAt(const QImage& image, int x, int y) {
    return image.constScanLine(y) + static_cast<std::ptrdiff_t>(x) * kChannels;
}

// Whether every byte of the run is `value`; written without early exits so it vectorises.
bool allBytesAre(const std::uint8_t* bytes, std::size_t count, std::uint8_t value) {
    unsigned difference = 0;
    for (std::size_t i = 0; i < count; ++i)
        difference |= bytes[i] ^ value;
    return difference == 0;
}

} // namespace

TiledMask::TiledMask(int width, int height)
    : width_(width), height_(height), columns_(tilesAcross(width, kTileWidth)) {
    tiles_.resize(static_cast<std::size_t>(columns_) * tilesAcross(height, kTileHeight));
}

TiledMask TiledMask::capture(const QImage& image, TileAccount& account) {
    Q_ASSERT(image.isNull() || image.format() == QImage::Format_BGR888);
    TiledMask mask(image.width(), image.height());
    for (std::size_t i = 0; i < mask.tiles_.size(); ++i)
        mask.tiles_[i] = encode(image, mask.tileRect(i), account);
    return mask;
}

TiledMask TiledMask::derive(const TiledMask& previous, const QImage& image, const QRect& area,
                            TileAccount& account) {
    // A tile index means the same place only in grids of equal size, so nothing can be shared
    // here.
    if (previous.width_ != image.width() || previous.height_ != image.height())
        return capture(image, account);
    // Copies the grid but shares the pixel blocks. Only this copy is altered below, so `previous`
    // stays intact if a tile cannot be stored.
    TiledMask mask = previous;
    const QRect changed = area.intersected(image.rect());
    if (changed.isEmpty())
        return mask;
    // right() and bottom() are the last pixels inside the rectangle, so plain division gives the
    // last tile touched: x from 30 to 33 covers columns 0 and 1.
    const int firstColumn = changed.left() / kTileWidth, lastColumn = changed.right() / kTileWidth;
    for (int row = changed.top() / kTileHeight; row <= changed.bottom() / kTileHeight; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * mask.columns_ + column;
            const QRect rect = mask.tileRect(i);
            // Keeping the old tile when the pixels are equal saves a block and keeps differingArea
            // from reporting a change.
            if (!matches(mask.tiles_[i], image, rect))
                mask.tiles_[i] = encode(image, rect, account);
        }
    return mask;
}

QRect TiledMask::tileRect(std::size_t index) const {
    const int column = static_cast<int>(index % columns_);
    const int row = static_cast<int>(index / columns_);
    const int left = column * kTileWidth, top = row * kTileHeight;
    // Tiles on the right and bottom edges are cut to the mask: at width 70, column 2 starts at 64
    // and is 6 wide. Blocks are packed at this cut width, so encode, matches and writeRow must
    // agree on it.
    return {left, top, std::min(kTileWidth, width_ - left), std::min(kTileHeight, height_ - top)};
}

TiledMask::Tile TiledMask::encode(const QImage& image, const QRect& rect, TileAccount& account) {
    // All three channels are held against this one byte, so a uniform tile is a grey by
    // construction; a tile of one solid colour fails the test and is stored as pixels.
    const std::uint8_t first = *pixelsAt(image, rect.left(), rect.top());
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * kChannels;
    bool uniform = true;
    for (int y = rect.top(); y <= rect.bottom() && uniform; ++y)
        uniform = allBytesAre(pixelsAt(image, rect.left(), y), rowBytes, first);
    if (uniform)
        return {Kind::Uniform, first, nullptr};
    if (isGreys(image, rect)) {
        const std::size_t width = static_cast<std::size_t>(rect.width());
        // One byte a pixel: a full tile takes 512 bytes here against 1536 as pixels.
        std::vector<std::uint8_t> greys(width * rect.height());
        std::uint8_t* out = greys.data();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const std::uint8_t* p = pixelsAt(image, rect.left(), y);
            for (std::size_t x = 0; x < width; ++x)
                *out++ = p[x * kChannels];
        }
        return {Kind::Greys, 0, account.store(std::move(greys))};
    }
    std::vector<std::uint8_t> bytes(rowBytes * rect.height());
    // Copied row by row because image rows lie bytesPerLine apart, while the block has no gaps
    // between rows.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(bytes.data() + (y - rect.top()) * rowBytes, pixelsAt(image, rect.left(), y),
                    rowBytes);
    return {Kind::Pixels, 0, account.store(std::move(bytes))};
}

// Whether every pixel has blue = green = red.
bool TiledMask::isGreys(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint8_t* p = pixelsAt(image, rect.left(), y);
        unsigned difference = 0;
        for (int x = 0; x < rect.width(); ++x, p += kChannels)
            difference |= (p[0] ^ p[1]) | (p[0] ^ p[2]);
        if (difference != 0)
            return false;
    }
    return true;
}

// Compares the image with the stored form directly, so an unchanged tile costs no allocation.
// `rect` must be the rectangle the tile was encoded with, as it sets the row length in the block.
bool TiledMask::matches(const Tile& tile, const QImage& image, const QRect& rect) {
    const std::size_t width = static_cast<std::size_t>(rect.width());
    const std::size_t rowBytes = width * kChannels;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint8_t* p = pixelsAt(image, rect.left(), y);
        const std::size_t row = static_cast<std::size_t>(y - rect.top());
        bool same = true;
        switch (tile.kind) {
        case Kind::Uniform:
            same = allBytesAre(p, rowBytes, tile.value);
            break;
        case Kind::Greys: {
            const std::uint8_t* greys = tile.data->data() + row * width;
            unsigned difference = 0;
            // Checks all three channels, so a pixel that turned coloured is noticed even when its
            // blue still equals the stored grey.
            for (std::size_t x = 0; x < width; ++x, p += kChannels)
                difference |= (p[0] ^ greys[x]) | (p[1] ^ greys[x]) | (p[2] ^ greys[x]);
            same = difference == 0;
            break;
        }
        case Kind::Pixels:
            same = std::memcmp(p, tile.data->data() + row * rowBytes, rowBytes) == 0;
            break;
        }
        if (!same)
            return false;
    }
    return true;
}

ImageBytes TiledMask::toImageBytes() const {
    if (tiles_.empty())
        return {};
    const std::size_t stride = ImageBytes::strideFor(width_);
    std::vector<std::uint8_t> bytes = ImageBytes::headerFor(width_, height_);
    bytes.reserve(ImageBytes::fileSizeFor(width_, height_));
    // Each row is put together in a small buffer (fill bytes zero) and appended, bottom row
    // first as bitmaps run, so the result is written once.
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        // The buffer needs no clearing between rows: every pixel byte is overwritten and the fill
        // bytes are not touched.
        writeRow(y, 0, columns_, row.data());
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return ImageBytes(std::move(bytes));
}

QRect TiledMask::differingArea(const TiledMask& other) const {
    if (width_ != other.width_ || height_ != other.height_)
        return {0, 0, width_, height_};
    QRect area;
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (!sameTile(tiles_[i], other.tiles_[i]))
            area |= tileRect(i);
    return area;
}

// Blocks are const, so a shared pointer proves equal pixels. Equal pixels in separate blocks count
// as different, which costs a needless rewrite but never hides a change.
bool TiledMask::sameTile(const Tile& a, const Tile& b) {
    if (a.kind != b.kind)
        return false;
    return a.kind == Kind::Uniform ? a.value == b.value : a.data == b.data;
}

QRect TiledMask::tileBounds(const QRect& area) const {
    const QRect clipped = area.intersected(QRect(0, 0, width_, height_));
    if (clipped.isEmpty())
        return {};
    const int left = clipped.left() / kTileWidth * kTileWidth;
    const int top = clipped.top() / kTileHeight * kTileHeight;
    // In a mask 100 wide, an area ending at x = 70 grows to 96; one ending at 97 would grow to 128
    // and is held to 100.
    const int right = std::min(width_, (clipped.right() / kTileWidth + 1) * kTileWidth);
    const int bottom = std::min(height_, (clipped.bottom() / kTileHeight + 1) * kTileHeight);
    return {left, top, right - left, bottom - top};
}

QImage TiledMask::region(const QRect& area) const {
    Q_ASSERT(area.isEmpty() || tileBounds(area) == area);
    if (area.isEmpty())
        return {};
    QImage image(area.size(), QImage::Format_BGR888);
    // QImage reports a failed allocation as a null image, not by throwing.
    if (image.isNull())
        throw std::bad_alloc();
    const int first = area.left() / kTileWidth;
    const int end = tilesAcross(area.right() + 1, kTileWidth);
    for (int y = area.top(); y <= area.bottom(); ++y)
        writeRow(y, first, end, image.scanLine(y - area.top()));
    return image;
}

// One image row across the columns; neighbouring tiles of the same grey are filled in one go.
void TiledMask::writeRow(int y, int first, int end, std::uint8_t* out) const {
    const std::size_t rowStart = static_cast<std::size_t>(y / kTileHeight) * columns_;
    const std::size_t row = static_cast<std::size_t>(y % kTileHeight);
    const int origin = first * kTileWidth;
    int column = first;
    while (column < end) {
        const Tile& tile = tiles_[rowStart + column];
        const int left = column * kTileWidth;
        const int width = std::min(kTileWidth, width_ - left);
        std::uint8_t* at = out + static_cast<std::size_t>(left - origin) * kChannels;
        if (tile.kind == Kind::Uniform) {
            int next = column + 1;
            while (next < end && tiles_[rowStart + next].kind == Kind::Uniform &&
                   tiles_[rowStart + next].value == tile.value)
                ++next;
            // A run reaching the last column stops at the mask's edge: columns 1 to 3 at width 100
            // fill from 32 to 100, not to 128.
            const int right = std::min(next * kTileWidth, width_);
            std::memset(at, tile.value, static_cast<std::size_t>(right - left) * kChannels);
            column = next;
            continue;
        }
        if (tile.kind == Kind::Greys) {
            const std::uint8_t* greys = tile.data->data() + row * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x, at += kChannels)
                at[0] = at[1] = at[2] = greys[x];
        } else {
            const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
            std::memcpy(at, tile.data->data() + row * rowBytes, rowBytes);
        }
        ++column;
    }
}
