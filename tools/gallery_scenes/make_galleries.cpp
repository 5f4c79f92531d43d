// Writes the twelve gallery files the program ships into the folder given as the only argument:
// the seven single-layer and four double-layer galleries filled with the painted scenes, and the
// user gallery empty. Pictures are enciphered with the shipped key material, the value the
// program reads when its settings name no other.
//
// Runs at build time on Qt's offscreen platform (no display needed).

#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "gallery/gallery_files.h"
#include "gallery/picture_cipher.h"
#include "gallery_builder.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumivex_make_galleries <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QString material = defaultGalleryKeyMaterial();
    for (const GalleryFile& gallery : shippedGalleries()) {
        const QString problem =
            lumivex::scenes::buildGalleryFile(gallery, folder.filePath(gallery.fileName), material);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
    }
    return 0;
}
