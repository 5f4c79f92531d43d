#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>

#include "imaging/image_bytes.h"
#include "retouch/tile_account.h"

// One mask image kept as a grid of tiles, wide and low so that a stroke's edges cross few pixels. A
// tile is stored once and then only shared: a new state made from an older one shares every tile
// that did not change, so a stroke costs the tiles it touched. A tile of one grey is held as that
// value, a tile of greys (blue = green = red, the only pixels a mask has) as one byte a pixel,
// anything else as it is.
class TiledMask {
public:
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

    TiledMask() = default;

    // Every tile of a 24-bit image (Format_BGR888, a canvas's content).
    static TiledMask capture(const QImage& image, TileAccount& account);
    // `image` as a state that differs from `previous` at most inside `area`: tiles outside it are
    // shared, tiles inside it are compared and stored anew only where they differ. An image of
    // another size is captured whole. Throws std::bad_alloc when a tile cannot be stored.
    static TiledMask derive(const TiledMask& previous, const QImage& image, const QRect& area,
                            TileAccount& account);

    bool isEmpty() const { return tiles_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // The state as a canvas image (24-bit bitmap bytes).
    ImageBytes toImageBytes() const;
    // The smallest rectangle of whole tiles holding every tile that is not shared with `other`
    // (a tile stored again with the same pixels counts as different); the whole mask when the
    // sizes differ, none when every tile is shared.
    QRect differingArea(const TiledMask& other) const;
    // `area` grown to whole tiles and clipped to the mask.
    QRect tileBounds(const QRect& area) const;
    // The pixels of `area` (whole tiles, as tileBounds gives) as a Format_BGR888 image.
    QImage region(const QRect& area) const;
    // The bytes of the grid itself (the tiles' pixels are in the account).
    std::size_t gridBytes() const { return tiles_.capacity() * sizeof(Tile); }

private:
    // Uniform: one grey, held as `value`. Greys: one byte a pixel. Pixels: three bytes a pixel.
    enum class Kind : std::uint8_t { Uniform, Greys, Pixels };
    struct Tile {
        Kind kind = Kind::Uniform;
        std::uint8_t value = 0;  // the one byte of a uniform tile
        TileAccount::Block data; // the pixels of the other kinds, row after row
    };

    TiledMask(int width, int height);
    QRect tileRect(std::size_t index) const;
    static Tile encode(const QImage& image, const QRect& rect, TileAccount& account);
    static bool matches(const Tile& tile, const QImage& image, const QRect& rect);
    static bool isGreys(const QImage& image, const QRect& rect);
    static bool sameTile(const Tile& a, const Tile& b);
    // One image row across the columns [first, end); `out` is where column `first` starts.
    void writeRow(int y, int first, int end, std::uint8_t* out) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    std::vector<Tile> tiles_;
};
