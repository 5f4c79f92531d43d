#pragma once

#include <cstdint>
#include <mutex>
#include <span>

#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/codecs/picture_probe.h"

// A picture decoded from picture-file bytes and held until released. id() is a process-unique
// non-zero number for a loaded picture and 0 for none. Move-only: the variable that holds a
// handle owns the picture, and the picture is freed when the handle is released or destroyed.
class PictureHandle {
public:
    PictureHandle() = default;
    PictureHandle(PictureHandle&& other) noexcept;
    PictureHandle& operator=(PictureHandle&& other) noexcept;
    PictureHandle(const PictureHandle&) = delete;
    PictureHandle& operator=(const PictureHandle&) = delete;
    ~PictureHandle() = default;

    std::uint32_t id() const { return id_; }
    bool isNull() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // The last shrunk copy of the picture kept by keepShrunkCopy, when it was made for `size`;
    // else a null image. Lets every canvas drawing this picture at the same size share one rescale.
    QImage shrunkCopy(QSize size) const;
    void keepShrunkCopy(QSize size, QImage copy) const;

private:
    friend PictureHandle loadPicture(std::span<const std::uint8_t> bytes);
    friend PictureHandle loadPictureAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize);
    friend PictureHandle loadUprightPictureAtLeast(std::span<const std::uint8_t> bytes,
                                                   const PictureProbe& probe, QSize minimumSize);
    friend void releasePicture(PictureHandle& handle);
    friend PictureHandle pictureFromImage(QImage image);
    explicit PictureHandle(QImage image);

    std::uint32_t id_ = 0;
    QImage image_;
    // A cache beside the picture; guarded as handles may be drawn from more than one thread.
    mutable std::mutex shrunkLock_;
    mutable QSize shrunkSize_;
    mutable QImage shrunk_;
};

// Loads JPEG, bitmap, icon, cursor or GIF bytes (recognised by their first bytes); a null handle
// (id 0) for anything else, fewer than 6 bytes, PNG, or a picture decodePicture refuses. The
// picture is opaque: transparent GIF and icon pixels take the colour the file stores for them.
PictureHandle loadPicture(std::span<const std::uint8_t> bytes);
// The same, but a JPEG is decoded at the smallest DCT scale that still covers `minimumSize` (see
// decodeJpegAtLeast): a large photo drawn much smaller needs far less decoding.
PictureHandle loadPictureAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize);
// loadPictureAtLeast, with a JPEG turned upright by its EXIF orientation; `minimumSize` is that of
// the upright picture.
PictureHandle loadUprightPictureAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize);
// The same for bytes already probed (probePicture), whose format, header and orientation are not
// read again: the probe's orientation turns a JPEG upright.
PictureHandle loadUprightPictureAtLeast(std::span<const std::uint8_t> bytes,
                                        const PictureProbe& probe, QSize minimumSize);
// The same for a file read whole; a null handle when it cannot be read.
PictureHandle loadPictureFile(const QString& path);
// A picture decoded elsewhere (a TIFF, or a PNG whose transparency is kept: drawn, it lets the
// canvas show through). A null handle for a null image.
PictureHandle pictureFromImage(QImage image);
// Frees the picture and leaves the handle null. Releasing a null handle does nothing.
void releasePicture(PictureHandle& handle);
// Pixel size of a picture file as loadPictureFile would load it; an empty size (0 x 0) when it
// cannot be read as such a picture. Reads only what the header needs.
QSize pictureFileSize(const QString& path);
