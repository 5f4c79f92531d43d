#pragma once

// The changes the operator makes to the user gallery, each in one transaction on a connection
// that has the file open: the gallery holds what it held before the change or all of it after,
// never a part, and a failure says why.
//
//   addNamedPicture(connection, name, value, thumbnail) -> AddOutcome
//       Inserts (name, value) unless a row of that name exists (names compared exactly, bound as
//       parameters); `value` is the enciphered picture, `thumbnail` (may be empty: none) its
//       enciphered thumbnail, stored in the thumbnail table under the new row's ID.
//   deleteNamedPictures(connection, name) -> GalleryFailure (None on success)
//       Deletes every row of that name and the thumbnails left without a row; no such row is no
//       failure.
//   deleteAllPictures(connection) -> GalleryFailure: every row and every thumbnail.

#include <QByteArray>
#include <QString>

#include "gallery/gallery_connection.h"

struct AddOutcome {
    enum Result { Added, Duplicate, Failed };
    Result result = Failed;
    GalleryFailure failure = GalleryFailure::None; // why, when Failed
};

AddOutcome addNamedPicture(GalleryConnection& connection, const QString& name,
                           const QByteArray& value, const QByteArray& thumbnail = {});
GalleryFailure deleteNamedPictures(GalleryConnection& connection, const QString& name);
GalleryFailure deleteAllPictures(GalleryConnection& connection);
