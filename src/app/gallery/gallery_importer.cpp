#include "app/gallery/gallery_importer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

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
    QFile file(QDir(sourceFolder()).filePath(QString::number(number) + QStringLiteral(".jpg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void GalleryImporter::importGalleryPictures() {
    GalleryConnection& connection = pager_.connection();
    connection.openGallery(environment_.runFile(galleryFileName(kTargetType, kTargetCategory)));
    for (int i = 0; i < kBatchSize; ++i) {
        ++importCounter_;
        writeGalleryRow(connection, pager_.keyMaterial(), kTargetType, kTargetCategory,
                        QString::number(importCounter_), readSource(importCounter_));
        emit rowAdded();
    }
}
