#pragma once

// The thumbnail table of a gallery file: beside table `tpsj`, table `tpsj_slt` holds a small copy
// of a row's picture under the row's ID, enciphered like the picture, with the length of the
// picture value it was made from. Pages read a thumbnail instead of the whole picture while that
// length still matches; rows without one (a file written before, or by another program) are
// read whole. Table `tpsj` itself is never changed by this, so every reader of the file keeps
// working, and a file without the table works as before.
//
//   hasThumbnailTable(connection)              true when the open file has the table
//   storeThumbnail(connection, id, value) -> bool
//       Makes the table when missing and stores the (enciphered) thumbnail of row `id` with the
//       length of the row's picture value, replacing one stored before; nothing for a missing
//       row. Runs inside the caller's transaction.
//   dropStrayThumbnails(connection) -> bool    deletes thumbnails whose row is gone; true
//       without the table
//   dropAllThumbnails(connection) -> bool      empties the table; true without it

#include <QByteArray>
#include <QString>

class GalleryConnection;

inline constexpr char kThumbnailTable[] = "tpsj_slt";

bool hasThumbnailTable(GalleryConnection& connection);
bool storeThumbnail(GalleryConnection& connection, qint64 id, const QByteArray& value);
bool dropStrayThumbnails(GalleryConnection& connection);
bool dropAllThumbnails(GalleryConnection& connection);
