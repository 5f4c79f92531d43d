#pragma once

// Reading the fixed-size integers of picture headers. The caller checks the span holds them.

#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint32_t readLe16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

inline std::uint32_t readLe32(std::span<const std::uint8_t> b, std::size_t at) {
    return readLe16(b, at) | (readLe16(b, at + 2) << 16);
}

inline std::uint32_t readBe32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
