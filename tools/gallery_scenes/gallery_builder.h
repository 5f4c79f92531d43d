// Fills gallery files with the painted scenes, through the gallery store's own row writer:
// each row is a title, the scene as JPEG and, in double-layer galleries, the foreground as PNG,
// enciphered with the gallery's keys. The user gallery is written empty.
#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringView>

#include "gallery/gallery_files.h"
#include "gallery_scenes.h"

namespace lumivex::scenes {

// The scenes are painted at 2048 x 1536: at that size quality 84 prints as cleanly as 88 did at
// 1024 x 768, and keeps the shipped galleries about a fifth smaller than 88 would.
inline constexpr int kSceneJpegQuality = 84;

// The painted category behind a gallery's category text, e.g. "山水风景"; none for the user
// gallery.
std::optional<SceneCategory> sceneCategoryFor(const QString& categoryText);

QByteArray jpegBytes(const QImage& image, int quality = kSceneJpegQuality);
QByteArray pngBytes(const QImage& image);

// The rows a gallery file receives.
int galleryRowCount(const GalleryFile& gallery);

// Writes one gallery file at path, replacing what was there only once the new file is complete.
// Returns an empty text on success, otherwise what went wrong.
QString buildGalleryFile(const GalleryFile& gallery, const QString& path, QStringView keyMaterial);

} // namespace lumivex::scenes
