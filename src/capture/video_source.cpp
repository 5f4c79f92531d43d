/*
 * Turns a source's latest frame into bitmap bytes and writes them to disk. A null frame becomes an
 * empty vector, which saveLatestFrame() takes as failure before it touches the target.
 */
#include "capture/video_source.h"

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"

std::vector<std::uint8_t> frameBitmap(const QImage& frame) {
    if (frame.isNull())
        return {};
    return imageBytesFromQImage(frame.convertToFormat(QImage::Format_RGB32)).takeBytes();
}

std::vector<std::uint8_t> latestFrameBitmap(const VideoSource& source) {
    return frameBitmap(source.latestFrame());
}

bool saveLatestFrame(const VideoSource& source, const QString& path) {
    const std::vector<std::uint8_t> bitmap = latestFrameBitmap(source);
    return !bitmap.empty() && writeFileAtomically(path, bitmap);
}
