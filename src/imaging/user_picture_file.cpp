/*
 * Checks an operator's picture file in steps that run from cheap to costly: file facts, the
 * sniffed format, the declared size and at last a decode. The first step to fail returns its
 * message with bytes and thumbnail left empty; success returns the file's bytes unchanged beside a
 * thumbnail made from the decode.
 */
#include "imaging/user_picture_file.h"

#include <span>

#include <QFileInfo>

#include "core/atomic_file.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"
#include "imaging/user_thumbnail.h"

namespace {

// Largest file taken: far above any picture within the decoder's pixel cap.
constexpr qint64 kMaxFileBytes = qint64{512} << 20;
UserPictureFile refused(const char* problem) {
    return {{}, QString::fromUtf8(problem), {}};
}

// A JPEG only at the scale its thumbnail needs.
QImage decoded(std::span<const std::uint8_t> bytes) {
    if (sniffPictureFormat(bytes) == PictureFormat::Jpeg)
        return decodeJpegAtLeast(bytes, kUserThumbnailSize);
    return decodePicture(bytes, PngPolicy::Refuse);
}

} // namespace

UserPictureFile readUserPictureFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refused("找不到这个文件");
    if (info.isDir())
        return refused("这是一个文件夹，不是图片");
    if (info.size() == 0)
        return refused("这个文件是空的");
    if (info.size() > kMaxFileBytes)
        return refused("图片文件太大");
    // The cap is passed again because the file can change after the size check; an empty result
    // means a failed read, since empty files were refused above.
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kMaxFileBytes);
    if (bytes.empty())
        return refused("这个文件无法读取");
    const std::span<const std::uint8_t> view(bytes);
    const PictureFormat format = sniffPictureFormat(view);
    // PNG is turned away here so that it gets the wrong-format message instead of the one for
    // damaged pictures.
    if (format == PictureFormat::Unknown || format == PictureFormat::Png)
        return refused("这个文件不是 JPG、BMP 或 GIF 图片");
    // An empty declared size skips the decode and ends in the same refusal as a failed decode.
    const QImage picture =
        pictureSize(view, PngPolicy::Refuse).isEmpty() ? QImage() : decoded(view);
    if (picture.isNull())
        return refused("图片已损坏，或超过一亿像素");
    return {QByteArray(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size())),
            {},
            makeUserThumbnail(picture)};
}
