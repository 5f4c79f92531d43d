/*
 * Hops over a PNG's chunks by their stored lengths until the end chunk or the bytes run out.
 */
#include "imaging/codecs/png_reader.h"

#include "imaging/codecs/header_bytes.h"

bool pngIsComplete(std::span<const std::uint8_t> b) {
    constexpr std::size_t kSignature = 8, kChunkHead = 8, kChunkCrc = 4;
    std::uint64_t at = kSignature;
    while (at + kChunkHead <= b.size()) {
        const bool isEnd =
            b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D';
        // 13 data bytes advance it by 8 + 13 + 4 = 25.
        at += kChunkHead + readBe32(b, at) + kChunkCrc;
        if (isEnd)
            return at <= b.size();
    }
    return false;
}
