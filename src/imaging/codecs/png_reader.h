#pragma once

#include <cstdint>
#include <span>

// Whether a PNG's chunks run whole through the end chunk (their checksums are left to libpng): a
// PNG cut off after its pixel data still decodes in Qt.
bool pngIsComplete(std::span<const std::uint8_t> bytes);
