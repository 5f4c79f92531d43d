#include "app/gallery/gallery_importer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "app/gallery/gallery_browser.h"
#include "app/main_window.h"
#include "gallery/gallery_row_writer.h"
#include "ui_main_window.h"

namespace {

constexpr GalleryType kTargetType = GalleryType::SingleLayer;
constexpr int kTargetCategory = 2; // 名胜古迹
constexpr QStringView kSourceFolder = u"1";

} // namespace

GalleryImporter::GalleryImporter(MainWindow& window, GalleryBrowser& browser)
    : QObject(&window), window_(window), browser_(browser) {
    connect(window.ui().按钮_导入, &QPushButton::clicked, this,
            &GalleryImporter::importGalleryPictures);
}

QString GalleryImporter::sourceFolder() const {
    return window_.environment().runFile(kSourceFolder);
}

QByteArray GalleryImporter::readSource(int number) const {
    QFile file(QDir(sourceFolder()).filePath(QString::number(number) + QStringLiteral(".jpg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void GalleryImporter::importGalleryPictures() {
    GalleryConnection& connection = browser_.connection();
    connection.openGallery(
        window_.environment().runFile(galleryFileName(kTargetType, kTargetCategory)));
    for (int i = 0; i < kBatchSize; ++i) {
        ++importCounter_;
        writeGalleryRow(connection, browser_.keyMaterial(), kTargetType, kTargetCategory,
                        QString::number(importCounter_), readSource(importCounter_));
        browser_.refreshPageCount();
    }
}
