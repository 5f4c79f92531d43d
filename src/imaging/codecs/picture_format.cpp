/*
 * Names a picture's format by comparing its leading bytes with fixed signatures, without looking
 * at the rest. No signature is the beginning of another, so the order of the tests does not affect
 * the answer.
 */
#include "imaging/codecs/picture_format.h"

#include <algorithm>
#include <array>

namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    // The length test comes first because std::equal reads as many bytes as the prefix has.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

constexpr std::array<std::uint8_t, 2> kJpeg = {0xFF, 0xD8};
constexpr std::array<std::uint8_t, 2> kBitmap = {'B', 'M'};
constexpr std::array<std::uint8_t, 4> kIcon = {0x00, 0x00, 0x01, 0x00};
constexpr std::array<std::uint8_t, 4> kCursor = {0x00, 0x00, 0x02, 0x00};
constexpr std::array<std::uint8_t, 6> kGif87 = {'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89 = {'G', 'I', 'F', '8', '9', 'a'};
constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

} // namespace

PictureFormat sniffPictureFormat(std::span<const std::uint8_t> bytes) {
    // Six bytes cover every signature but PNG's; startsWith checks that length itself, so a PNG
    // cut to 7 bytes ends as Unknown.
    if (bytes.size() < 6)
        return PictureFormat::Unknown;
    if (startsWith(bytes, kJpeg))
        return PictureFormat::Jpeg;
    if (startsWith(bytes, kBitmap))
        return PictureFormat::Bitmap;
    if (startsWith(bytes, kIcon))
        return PictureFormat::Icon;
    if (startsWith(bytes, kCursor))
        return PictureFormat::Cursor;
    if (startsWith(bytes, kGif87) || startsWith(bytes, kGif89))
        return PictureFormat::Gif;
    if (startsWith(bytes, kPng))
        return PictureFormat::Png;
    return PictureFormat::Unknown;
}
