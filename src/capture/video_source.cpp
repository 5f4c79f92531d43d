#include "capture/video_source.h"

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"

bool saveLatestFrame(const VideoSource& source, const QString& path) {
    const QImage frame = source.latestFrame();
    if (frame.isNull())
        return false;
    const ImageBytes bitmap = imageBytesFromQImage(frame.convertToFormat(QImage::Format_RGB32));
    return !bitmap.isEmpty() && writeFileAtomically(path, bitmap.bytes());
}
