#include "imaging/codecs/picture_probe.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "imaging/codecs/bitmap_reader.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/header_bytes.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_limits.h"
#include "imaging/codecs/qt_picture_reader.h"

namespace {

// Bytes a bitmap needs for its width and height, and a GIF for its logical screen.
constexpr std::size_t kBitmapSizeEnd = 26;
constexpr std::size_t kGifScreenSizeEnd = 10;

// A bitmap's width and height fields as stored (a negative height stores the rows top-down),
// made positive and kept within an int: Qt's reader does not report absurd ones.
QSize bitmapHeaderSize(std::span<const std::uint8_t> bytes) {
    const auto dimension = [&](std::size_t at) {
        const std::int64_t value = static_cast<std::int32_t>(readLe32(bytes, at));
        return int(std::min<std::int64_t>(std::abs(value), INT_MAX));
    };
    return {dimension(18), dimension(22)};
}

QSize gifScreenSize(std::span<const std::uint8_t> bytes) {
    return {int(readLe16(bytes, 6)), int(readLe16(bytes, 8))};
}

void probeJpeg(std::span<const std::uint8_t> bytes, PictureProbe& probe) {
    probe.declaredSize = jpegHeaderSize(bytes);
    probe.size = acceptedOrEmpty(probe.declaredSize);
    probe.orientation = exifOrientation(bytes);
}

// Bitmaps and GIFs: their own readers give the size a decode makes, the raw header fields the
// declared one (Qt's handlers read neither from files this short).
void probeBitmap(std::span<const std::uint8_t> bytes, PictureProbe& probe) {
    probe.size = bitmapDeclaredSize(bytes);
    if (bytes.size() >= kBitmapSizeEnd)
        probe.declaredSize = bitmapHeaderSize(bytes);
}

void probeGif(std::span<const std::uint8_t> bytes, PictureProbe& probe) {
    probe.size = gifDeclaredSize(bytes); // Qt's handler may report another size than it allocates
    if (bytes.size() >= kGifScreenSizeEnd)
        probe.declaredSize = gifScreenSize(bytes);
}

} // namespace

bool PictureProbe::declaresTooManyPixels() const {
    return declaredSize.isValid() &&
           !isAcceptedPictureSize(declaredSize.width(), declaredSize.height());
}

PictureProbe probePicture(std::span<const std::uint8_t> bytes, PictureFormat format) {
    PictureProbe probe;
    probe.format = format;
    switch (format) {
    case PictureFormat::Jpeg:
        probeJpeg(bytes, probe);
        break;
    case PictureFormat::Bitmap:
        probeBitmap(bytes, probe);
        break;
    case PictureFormat::Gif:
        probeGif(bytes, probe);
        break;
    case PictureFormat::Unknown:
        probe.declaredSize = QtPictureReader(bytes, nullptr).size();
        break;
    default: // icons, cursors and PNG: Qt's handler reads the header
        probe.declaredSize = QtPictureReader(bytes, qtFormatName(format)).size();
        probe.size = acceptedOrEmpty(probe.declaredSize);
        break;
    }
    return probe;
}
