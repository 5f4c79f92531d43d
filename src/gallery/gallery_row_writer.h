#pragma once

// Writing one gallery row: the writer the import tool and the gallery generator share.
//
//   writeGalleryRow(connection, material, type, category, name, picture, foreground) -> bool
//       Inserts (mingcheng, tupian, tupian2) into the connection's open file: the picture
//       enciphered with the gallery's Picture key, the foreground enciphered with its Foreground
//       key (double-layer galleries), or an empty value when there is no foreground. Every value
//       is bound as a parameter. An empty picture is stored as an empty value. False when no file
//       is open or the insert fails.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "gallery/gallery_files.h"

class GalleryConnection;

bool writeGalleryRow(GalleryConnection& connection, QStringView keyMaterial, GalleryType type,
                     int category, const QString& name, QByteArrayView picture,
                     QByteArrayView foreground = {});
