#include "imaging/codecs/exif_orientation.h"

#include <cstring>
#include <memory>

#include <QTransform>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kEoi = 0xD9;
constexpr char kExifHeader[] = "Exif\0\0"; // six bytes with the two zeros
constexpr std::size_t kExifHeaderSize = 6;

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataFree>;

// Markers without a length field: TEM and RST0 to RST7.
bool isStandalone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The payload of the first APP1 segment that starts with the Exif header, searched among the
// segments before the first scan; empty when there is none or the segments are cut short.
std::span<const std::uint8_t> exifSegment(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kSoi)
        return {};
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != kMarker)
            return {};
        const std::uint8_t marker = bytes[at + 1];
        if (marker == kMarker) { // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == kSos || marker == kEoi)
            return {};
        if (isStandalone(marker)) {
            at += 2;
            continue;
        }
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
            return {};
        const std::span<const std::uint8_t> payload = bytes.subspan(at + 4, length - 2);
        if (marker == kApp1 && payload.size() >= kExifHeaderSize &&
            std::memcmp(payload.data(), kExifHeader, kExifHeaderSize) == 0)
            return payload;
        at += 2 + length;
    }
    return {};
}

std::uint32_t readTiff(std::span<const std::uint8_t> tiff, std::size_t at, int size, bool intel) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint8_t byte = tiff[at + static_cast<std::size_t>(intel ? size - 1 - i : i)];
        value = value << 8 | byte;
    }
    return value;
}

// Whether the TIFF header names a known byte order and IFD0, with its entry count, entries and
// next-IFD offset, lies wholly inside the segment. libexif still reads the first entries of an IFD
// cut short; such a segment is not trusted at all.
bool ifd0Fits(std::span<const std::uint8_t> segment) {
    const std::span<const std::uint8_t> tiff = segment.subspan(kExifHeaderSize);
    if (tiff.size() < 8)
        return false;
    const bool intel = tiff[0] == 'I' && tiff[1] == 'I';
    const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
    if (!intel && !motorola)
        return false;
    const std::uint64_t offset = readTiff(tiff, 4, 4, intel);
    if (offset < 8 || offset + 2 > tiff.size())
        return false;
    const std::uint64_t entries = readTiff(tiff, static_cast<std::size_t>(offset), 2, intel);
    return offset + 2 + entries * 12 + 4 <= tiff.size();
}

// libexif reads the segment as it stands: its fix-up step (on by default) would add missing
// entries and rewrite others.
ExifDataPtr loadExif(std::span<const std::uint8_t> segment) {
    ExifDataPtr data(exif_data_new());
    if (!data)
        return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), segment.data(), static_cast<unsigned int>(segment.size()));
    return data;
}

int orientationEntry(ExifData& data) {
    ExifContent* ifd0 = data.ifd[EXIF_IFD_0];
    ExifEntry* entry = ifd0 ? exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION) : nullptr;
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 || !entry->data ||
        entry->size < 2)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(&data));
    return value >= 1 && value <= 8 ? value : 1;
}

} // namespace

int exifOrientation(std::span<const std::uint8_t> jpegBytes) {
    const std::span<const std::uint8_t> segment = exifSegment(jpegBytes);
    if (segment.empty() || !ifd0Fits(segment))
        return 1;
    const ExifDataPtr data = loadExif(segment);
    return data ? orientationEntry(*data) : 1;
}

QSize orientedSize(QSize stored, int orientation) {
    return orientationSwapsSides(orientation) ? stored.transposed() : stored;
}

QImage uprightImage(const QImage& stored, int orientation) {
    const QTransform quarterTurn = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // transpose: a quarter turn clockwise, then mirrored left to right
        return stored.transformed(quarterTurn).mirrored(true, false);
    case 6:
        return stored.transformed(quarterTurn);
    case 7: // transverse: a quarter turn clockwise, then mirrored top to bottom
        return stored.transformed(quarterTurn).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}
