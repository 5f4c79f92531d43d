/*
 * Turns one gallery description into a finished file on disk. The category text selects the
 * painted scenes, each row is painted, encoded in memory and handed to the row writer, and the
 * whole set is committed as one transaction in a side file that then takes the real name. Errors
 * travel upwards as text: an empty string means success, and the first failure stops the build.
 */
#include "gallery_builder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_row_writer.h"

namespace lumivex::scenes {

namespace {

struct CategoryText {
    const char16_t* text;
    SceneCategory category;
};

constexpr CategoryText kCategoryTexts[] = {
    {u"自然风景", SceneCategory::Nature},         {u"名胜古迹", SceneCategory::Landmarks},
    {u"山水风景", SceneCategory::MountainsWater}, {u"室内摄影", SceneCategory::Indoor},
    {u"微观世界", SceneCategory::Micro},          {u"卡通动漫", SceneCategory::Cartoon},
    {u"精选夜景", SceneCategory::Night},
};

// An empty array is the failure signal; writeRows tests for it before it writes a row. A null
// image ends up this way too, since QImageWriter refuses to write it.
QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

QString writeRows(const GalleryFile& gallery, GalleryConnection& connection,
                  QStringView keyMaterial) {
    const auto category = sceneCategoryFor(gallery.categoryText);
    // The same test as in galleryRowCount; it also guards the dereferences of category below. Such
    // a gallery counts as a success with no rows.
    if (!category || gallery.type == GalleryType::User) {
        return {};
    }
    const bool layered = gallery.type == GalleryType::DoubleLayer;
    const int rows = galleryRowCount(gallery);
    for (int i = 0; i < rows; ++i) {
        // In a layered gallery i counts foregrounds, and their table picks the background. Indoor
        // row 2, the balloon party, names backdrop 6 and so gets scene 6, the paper sweep.
        const int sceneIndex = layered ? foregroundBackdrop(*category, i) : i;
        const QString name =
            layered ? foregroundTitle(*category, i) : sceneTitle(*category, sceneIndex);
        const QByteArray picture = jpegBytes(paintScene(*category, sceneIndex));
        const QByteArray foreground =
            layered ? pngBytes(paintForeground(*category, i)) : QByteArray();
        // An empty foreground is normal in a single-layer row and an error only in a layered one.
        if (picture.isEmpty() || (layered && foreground.isEmpty())) {
            return QStringLiteral("could not encode picture %1 of %2").arg(i).arg(gallery.fileName);
        }
        if (!writeGalleryRow(connection, keyMaterial, gallery.type, gallery.category, name, picture,
                             foreground)) {
            return QStringLiteral("could not write row %1 of %2").arg(i).arg(gallery.fileName);
        }
    }
    return {};
}

} // namespace

std::optional<SceneCategory> sceneCategoryFor(const QString& categoryText) {
    for (const CategoryText& entry : kCategoryTexts) {
        if (categoryText == QStringView(entry.text)) {
            return entry.category;
        }
    }
    return std::nullopt;
}

QByteArray jpegBytes(const QImage& image, int quality) {
    return encoded(image.convertToFormat(QImage::Format_RGB32), "JPEG", quality);
}

QByteArray pngBytes(const QImage& image) {
    return encoded(image, "PNG", -1);
}

int galleryRowCount(const GalleryFile& gallery) {
    const auto category = sceneCategoryFor(gallery.categoryText);
    if (!category || gallery.type == GalleryType::User) {
        return 0;
    }
    return gallery.type == GalleryType::DoubleLayer ? foregroundCount(*category)
                                                    : sceneCount(*category);
}

QString buildGalleryFile(const GalleryFile& gallery, const QString& path, QStringView keyMaterial) {
    // Built beside the target and moved into place when complete, so that a failed build never
    // leaves a half-filled gallery under the real name.
    const QString partial = path + QStringLiteral(".part");
    // Clears a leftover from an interrupted run.
    QFile::remove(partial);
    if (!createGalleryFile(partial)) {
        return QStringLiteral("could not create %1").arg(partial);
    }
    QString problem;
    {
        // The braces end the connection's life before the file is renamed or deleted.
        GalleryConnection connection;
        if (!connection.openGallery(partial)) {
            problem = QStringLiteral("could not open %1").arg(partial);
        } else {
            // One transaction for the whole file: one write to disk instead of one per row.
            connection.runStatement(QStringLiteral("begin"));
            problem = writeRows(gallery, connection, keyMaterial);
            // Commit runs only if all rows went in. After a failure no rollback is needed, because
            // the partial file is deleted below.
            if (problem.isEmpty() && !connection.runStatement(QStringLiteral("commit"))) {
                problem = QStringLiteral("could not commit %1").arg(partial);
            }
        }
    }
    // QFile::rename does not overwrite an existing file, so the old gallery has to go first.
    if (problem.isEmpty() && QFile::exists(path) && !QFile::remove(path)) {
        problem = QStringLiteral("could not replace %1").arg(path);
    }
    if (problem.isEmpty() && !QFile::rename(partial, path)) {
        problem = QStringLiteral("could not move %1 into place").arg(path);
    }
    if (!problem.isEmpty()) {
        QFile::remove(partial);
    }
    return problem;
}

} // namespace lumivex::scenes
