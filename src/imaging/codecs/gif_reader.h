#pragma once

#include <cstdint>
#include <span>

#include <QSize>

// GIF files walked block by block without decoding any pixels: Qt's handler returns a cut-off GIF
// as a part-filled picture, and may allocate another size than it reports.

struct GifLayout {
    QSize size{0, 0};      // of the picture Qt decodes the first frame into
    QSize frameSize{0, 0}; // of the first frame itself
    bool complete = false; // every block is there, through the trailer
};

// Walks the blocks through to the trailer without decoding any pixels.
GifLayout readGifLayout(std::span<const std::uint8_t> bytes);
// The size Qt decodes the first frame into; 0 x 0 when it or the frame is beyond the limit.
QSize gifDeclaredSize(std::span<const std::uint8_t> bytes);
// Whether every block is there and the compressed data could stand for the whole picture.
bool gifIsComplete(std::span<const std::uint8_t> bytes);
