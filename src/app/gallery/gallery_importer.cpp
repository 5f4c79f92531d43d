/*
 * Adds numbered JPEG files from the source folder to one fixed gallery, a batch per click. Each
 * click opens the target file on the pager's own connection, then reads, writes and announces one
 * row at a time.
 */
#include "app/gallery/gallery_importer.h"

#include <QDir>
#include <QPushButton>

#include "core/atomic_file.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"

namespace {

constexpr GalleryType kTargetType = GalleryType::SingleLayer;
constexpr int kTargetCategory = 2; // 名胜古迹
constexpr QStringView kSourceFolder = u"1";

} // namespace

GalleryImporter::GalleryImporter(QPushButton* importButton, const AppEnvironment& environment,
                                 GalleryPager& pager, QObject* parent)
    : QObject(parent), environment_(environment), pager_(pager) {
    connect(importButton, &QPushButton::clicked, this, &GalleryImporter::importGalleryPictures);
}

QString GalleryImporter::sourceFolder() const {
    return environment_.runFile(kSourceFolder);
}

QByteArray GalleryImporter::readSource(int number) const {
    const std::vector<std::uint8_t> bytes = readWholeFile(
        QDir(sourceFolder()).filePath(QString::number(number) + QStringLiteral(".jpg")));
    // This QByteArray constructor copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

void GalleryImporter::importGalleryPictures() {
    GalleryConnection& connection = pager_.connection();
    connection.openGallery(environment_.runFile(galleryFileName(kTargetType, kTargetCategory)));
    for (int i = 0; i < kBatchSize; ++i) {
        // Raised before use and kept between clicks: the first click takes pictures 1 to 20, the
        // second 21 to 40. A new run starts again at 1.
        ++importCounter_;
        writeGalleryRow(connection, pager_.keyMaterial(), kTargetType, kTargetCategory,
                        QString::number(importCounter_), readSource(importCounter_));
        emit rowAdded();
    }
}
