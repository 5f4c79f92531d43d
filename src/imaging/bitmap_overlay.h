#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// A foreground picture made ready to lay over 24-bit bitmaps again and again: its premultiplied
// colour and what each pixel leaves of the background, byte for byte in the bitmap's blue, green,
// red order, and for each row the span of pixels that are not fully clear, so the clear middle
// of a frame costs nothing.
class BitmapOverlay {
public:
    BitmapOverlay() = default;
    explicit BitmapOverlay(const QImage& foreground);

    bool isNull() const { return width_ == 0; }

    // Lays the foreground over the bitmap at its top-left corner, clipped to the bitmap: source
    // over, rounded as QPainter rounds, so the result equals painting the foreground with it.
    // Bytes that are not a well-formed 24-bit bitmap are left as they are.
    void drawOn(std::vector<std::uint8_t>& bitmap) const;

private:
    struct Span {
        int first = 0; // first pixel that is not fully clear
        int end = 0;   // one past the last
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> colour_;
    std::vector<std::uint8_t> remains_;
    std::vector<Span> rows_;
};
