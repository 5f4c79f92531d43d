#include "capture/live_frame.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/chroma_key.h"

namespace {

// A frame whose pixels are 32-bit blue-green-red-x words; camera frames are opaque, so the
// premultiplied form holds the same colours.
QImage asXrgb(const QImage& frame) {
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return frame;
    default:
        return frame.convertToFormat(QImage::Format_RGB32);
    }
}

// For each target column or row, the first of the two source ones around its centre.
std::vector<int> sourceStarts(int source, int target) {
    std::vector<int> starts(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        // Centre of target pixel i in source pixels, minus a half: (2i + 1) * s / 2t - 1/2.
        const long long twice = (2LL * i + 1) * source - target;
        const int start = twice <= 0 ? 0 : int(twice / (2LL * target));
        starts[static_cast<std::size_t>(i)] = std::min(start, std::max(source - 2, 0));
    }
    return starts;
}

// The rounded mean of four pixels, channel by channel: red and blue, then green, in 16-bit lanes.
inline std::uint32_t meanOfFour(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t redBlue = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes);
    const std::uint32_t green =
        ((a >> 8) & 0xFFu) + ((b >> 8) & 0xFFu) + ((c >> 8) & 0xFFu) + ((d >> 8) & 0xFFu);
    return (((redBlue + 0x00020002u) >> 2) & kLanes) | (((green + 2) >> 2) << 8);
}

void copyRows(const QImage& frame, std::uint8_t* pixels, std::size_t stride, int width,
              int height) {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
        std::uint8_t* out = pixels + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = std::uint8_t(in[x]);
            out[1] = std::uint8_t(in[x] >> 8);
            out[2] = std::uint8_t(in[x] >> 16);
        }
    }
}

void sampleRows(const QImage& frame, std::uint8_t* pixels, std::size_t stride, int width,
                int height) {
    const std::vector<int> columns = sourceStarts(frame.width(), width);
    const std::vector<int> rows = sourceStarts(frame.height(), height);
    const int lastColumn = frame.width() - 1;
    const int lastRow = frame.height() - 1;
    for (int y = 0; y < height; ++y) {
        const int top = rows[std::size_t(y)];
        const auto* upper = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(top));
        const auto* lower =
            reinterpret_cast<const std::uint32_t*>(frame.constScanLine(std::min(top + 1, lastRow)));
        std::uint8_t* out = pixels + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3) {
            const int left = columns[std::size_t(x)];
            const int right = std::min(left + 1, lastColumn);
            const std::uint32_t mean =
                meanOfFour(upper[left], upper[right], lower[left], lower[right]);
            out[0] = std::uint8_t(mean);
            out[1] = std::uint8_t(mean >> 8);
            out[2] = std::uint8_t(mean >> 16);
        }
    }
}

} // namespace

ImageBytes workingFrame(const QImage& frame, QSize size) {
    if (frame.isNull() || size.isEmpty())
        return {};
    const QImage source = asXrgb(frame);
    const int width = size.width();
    const int height = size.height();
    std::vector<std::uint8_t> bytes = ImageBytes::headerFor(width, height);
    bytes.resize(ImageBytes::fileSizeFor(width, height));
    std::uint8_t* pixels = bytes.data() + ImageBytes::kHeaderSize;
    const std::size_t stride = ImageBytes::strideFor(width);
    if (source.size() == size)
        copyRows(source, pixels, stride, width, height);
    else
        sampleRows(source, pixels, stride, width, height);
    return ImageBytes(std::move(bytes));
}

ImageBytes keyLiveFrame(const QImage& frame, const LiveKeyInput& input) {
    if (frame.isNull() || !input.background.isWellFormed())
        return {};
    const int width = input.background.width();
    const int height = input.background.height();
    const ImageBytes subject = workingFrame(frame, QSize(width, height));
    const ImageBytes mask = buildKeyMask(subject, width, height, input.keyColour, input.tolerance);
    return blendThroughMask(input.background, subject, mask);
}
