/*
 * Turns picture bytes or files into handles that pair a decoded image with a nonzero id, and reads
 * a picture file's size from its first bytes alone. The loaders differ in whether a JPEG may be
 * decoded at a reduced size and whether its EXIF orientation is applied; each gives an empty
 * handle when decoding yields a null image. A handle also keeps one shrunk copy behind a lock,
 * which moves along with the picture.
 */
#include "imaging/picture_handle.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <QByteArray>
#include <QFile>

#include "core/atomic_file.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/opaque_picture.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"

namespace {

// Larger files are not pictures this program loads, and reading them whole would cost too much.
constexpr qint64 kMaxPictureFileBytes = qint64{512} * 1024 * 1024;

// pictureFileSize reads this much first and then four times more each round, for headers that
// sit behind large metadata (a JPEG's EXIF thumbnail, ICC profile and the like).
constexpr qint64 kFirstHeaderRead = 64 * 1024;

// Relaxed order is enough: the atomic increment alone makes the ids distinct across threads, and
// no other data is published through the counter.
std::uint32_t nextPictureId() {
    static std::atomic<std::uint32_t> counter{1};
    std::uint32_t id = 0;
    while (id == 0) // 0 means "no picture"; skip it should the counter ever wrap
        id = counter.fetch_add(1, std::memory_order_relaxed);
    return id;
}

std::span<const std::uint8_t> asBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

// Only regular files: a FIFO or device would block the read or never end.
bool openPictureFile(QFile& file, const QString& path) {
    return openRegularFile(file, path) && file.size() <= kMaxPictureFileBytes;
}

} // namespace

PictureHandle::PictureHandle(QImage image) : id_(nextPictureId()), image_(std::move(image)) {}

PictureHandle::PictureHandle(PictureHandle&& other) noexcept {
    *this = std::move(other);
}

// Both locks are taken together, so two threads moving between the same handles in opposite
// directions cannot deadlock. The self-check matters as well, since otherwise the same mutex would
// be locked twice. The source is left with id 0 and null images.
PictureHandle& PictureHandle::operator=(PictureHandle&& other) noexcept {
    if (this != &other) {
        const std::scoped_lock lock(shrunkLock_, other.shrunkLock_);
        id_ = std::exchange(other.id_, 0);
        image_ = std::exchange(other.image_, QImage());
        shrunkSize_ = std::exchange(other.shrunkSize_, QSize());
        shrunk_ = std::exchange(other.shrunk_, QImage());
    }
    return *this;
}

// A null image means no copy of exactly this size is kept, and the caller has to make one.
QImage PictureHandle::shrunkCopy(QSize size) const {
    const std::scoped_lock lock(shrunkLock_);
    return size == shrunkSize_ ? shrunk_ : QImage();
}

// Only one copy is held: keeping a second size replaces the first.
void PictureHandle::keepShrunkCopy(QSize size, QImage copy) const {
    const std::scoped_lock lock(shrunkLock_);
    shrunkSize_ = size;
    shrunk_ = std::move(copy);
}

PictureHandle loadPicture(std::span<const std::uint8_t> bytes) {
    QImage image = decodeOpaquePicture(bytes);
    if (image.isNull())
        return {};
    return PictureHandle(std::move(image));
}

// The minimum size matters only for JPEG; other formats are decoded in full.
PictureHandle loadPictureAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize) {
    if (sniffPictureFormat(bytes) != PictureFormat::Jpeg)
        return loadPicture(bytes);
    QImage image = decodeJpegAtLeast(bytes, minimumSize);
    if (image.isNull())
        return {};
    return PictureHandle(std::move(image));
}

// Orientation 1 means the stored pixels are already upright, so the plain path serves and no
// rotation is done.
PictureHandle loadUprightPictureAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize) {
    const PictureFormat format = sniffPictureFormat(bytes);
    const int orientation = format == PictureFormat::Jpeg ? exifOrientation(bytes) : 1;
    if (orientation == 1)
        return loadPictureAtLeast(bytes, minimumSize);
    PictureProbe probe;
    probe.format = format;
    probe.orientation = orientation;
    return loadUprightPictureAtLeast(bytes, probe, minimumSize);
}

PictureHandle loadUprightPictureAtLeast(std::span<const std::uint8_t> bytes,
                                        const PictureProbe& probe, QSize minimumSize) {
    if (probe.format != PictureFormat::Jpeg)
        return pictureFromImage(decodeOpaquePicture(bytes, probe));
    // The decoder scales the stored pixels, so it is asked for the stored size.
    QImage image = decodeJpegAtLeast(bytes, orientedSize(minimumSize, probe.orientation));
    // Checked before turning the image upright, so a failed decode never receives an id.
    if (image.isNull())
        return {};
    return PictureHandle(uprightImage(image, probe.orientation));
}

PictureHandle loadPictureFile(const QString& path) {
    return loadPicture(readWholeFile(path, kMaxPictureFileBytes));
}

PictureHandle pictureFromImage(QImage image) {
    if (image.isNull())
        return {};
    return PictureHandle(std::move(image));
}

void releasePicture(PictureHandle& handle) {
    handle = PictureHandle();
}

// Reads a growing head of the file until the size can be told: up to 64 KiB, then 256 KiB, then 1
// MiB in total, capped at the file's length. A file that cannot be opened or is over the limit
// gives 0 x 0.
QSize pictureFileSize(const QString& path) {
    QFile file;
    if (!openPictureFile(file, path))
        return QSize(0, 0);
    const qint64 total = file.size();
    QByteArray head;
    for (qint64 want = kFirstHeaderRead;; want *= 4) {
        // Reads only what is missing from the wanted total, so the second round adds 192 KiB to
        // the 64 KiB already held.
        const QByteArray more = file.read(std::min(want, total) - head.size());
        head += more;
        const QSize size = pictureSize(asBytes(head), PngPolicy::Refuse);
        const PictureFormat format = sniffPictureFormat(asBytes(head));
        const bool mayNeedMore = format != PictureFormat::Unknown && format != PictureFormat::Png;
        // An unknown format or a PNG gets no second round. The empty-read test ends the loop when
        // a read fails or the file has become shorter than `total`, as the head would then never
        // reach that length. The size returned may still be empty.
        if (!size.isEmpty() || !mayNeedMore || more.isEmpty() || head.size() >= total)
            return size;
    }
}
