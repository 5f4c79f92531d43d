#include "imaging/chroma_key.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "imaging/chroma_key_kernels.h"
#include "imaging/colour.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The blend works through a small buffer that stays in the first-level cache and is then appended
// to the result, so the result is written once and never zero-filled first.
constexpr std::size_t kChunkPixels = 1360;
constexpr std::size_t kChunkBytes = kChunkPixels * 3;

void append(Bytes& out, const std::uint8_t* from, std::size_t n) {
    out.insert(out.end(), from, from + n);
}

// The bytes a channel value may take to count as backdrop: key - T < v < key + T. Empty when no
// byte qualifies.
std::optional<kernels::ChannelRange> backdropRange(int key, int tolerance) {
    const long long low = std::max(0LL, static_cast<long long>(key) - tolerance + 1);
    const long long high = std::min(255LL, static_cast<long long>(key) + tolerance - 1);
    if (low > high)
        return std::nullopt;
    return kernels::ChannelRange{static_cast<std::uint8_t>(low),
                                 static_cast<std::uint8_t>(high - low)};
}

} // namespace

ImageBytes buildKeyMask(const ImageBytes& subject, int columns, int rows, std::uint32_t keyColour,
                        int tolerance) {
    if (columns < 0 || rows < 0)
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * 3;
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    const std::size_t gridEnd = ImageBytes::kHeaderSize + stride * static_cast<std::size_t>(rows);
    const Bytes& in = subject.bytes();
    if (in.size() < gridEnd)
        return {};

    const auto blue = backdropRange(blueOf(keyColour), tolerance);
    const auto green = backdropRange(greenOf(keyColour), tolerance);
    const auto red = backdropRange(redOf(keyColour), tolerance);
    const bool anyBackdrop = blue && green && red;
    const kernels::KeyMaskKernel keyMask(anyBackdrop ? *blue : kernels::ChannelRange{},
                                         anyBackdrop ? *green : kernels::ChannelRange{},
                                         anyBackdrop ? *red : kernels::ChannelRange{});
    Bytes out(in.begin(), in.begin() + ImageBytes::kHeaderSize);
    out.reserve(in.size());
    for (std::size_t at = ImageBytes::kHeaderSize; at < gridEnd; at += stride) {
        // Each row is first white (all that stays when no colour counts as backdrop); the kernel
        // then writes it while it is still in the first-level cache.
        const std::size_t row = out.size();
        out.resize(row + rowBytes, 255);
        if (anyBackdrop)
            keyMask(in.data() + at, out.data() + row, static_cast<std::size_t>(columns));
        append(out, in.data() + at + rowBytes, stride - rowBytes);
    }
    append(out, in.data() + gridEnd, in.size() - gridEnd);
    return ImageBytes(std::move(out));
}

ImageBytes blendThroughMask(const ImageBytes& background, const ImageBytes& foreground,
                            const ImageBytes& mask) {
    const std::size_t n = background.size();
    if (n < ImageBytes::kHeaderSize || foreground.size() != n || mask.size() != n)
        return {};
    const std::uint8_t* bg = background.data();
    const std::uint8_t* fg = foreground.data();
    const std::uint8_t* m = mask.data();

    Bytes out(bg, bg + ImageBytes::kHeaderSize);
    out.reserve(n);
    std::uint8_t chunk[kChunkBytes];
    for (std::size_t at = ImageBytes::kHeaderSize; at < n; at += kChunkBytes) {
        const std::size_t len = std::min(kChunkBytes, n - at);
        if (kernels::isHardMask(m + at, len))
            kernels::selectBytes(bg + at, fg + at, m + at, chunk, len);
        else
            kernels::blendBytes(bg + at, fg + at, m + at, chunk, len);
        append(out, chunk, len);
    }
    return ImageBytes(std::move(out));
}

std::string splitColour(std::uint32_t colour, int selector) {
    char text[16];
    switch (selector) {
    case 1:
        return std::to_string(redOf(colour));
    case 2:
        return std::to_string(greenOf(colour));
    case 3:
        return std::to_string(blueOf(colour));
    case 4:
        std::snprintf(text, sizeof text, "0x%X", colour);
        return text;
    case 5:
        std::snprintf(text, sizeof text, "#%X", colour);
        return text;
    default:
        return "-1";
    }
}
