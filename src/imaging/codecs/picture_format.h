#pragma once

#include <cstdint>
#include <span>

// Picture formats recognised by their first bytes.
enum class PictureFormat { Unknown, Jpeg, Bitmap, Icon, Cursor, Gif, Png };

// The format named by the leading bytes: JPEG (FF D8), bitmap ("BM"), icon (00 00 01 00),
// cursor (00 00 02 00), GIF ("GIF87a" / "GIF89a"), PNG (its 8-byte signature). Fewer than 6 bytes
// is always Unknown.
PictureFormat sniffPictureFormat(std::span<const std::uint8_t> bytes);
