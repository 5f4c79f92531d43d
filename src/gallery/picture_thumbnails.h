#pragma once

// The thumbnail table of a gallery file: beside table `tpsj`, table `tpsj_slt` holds a small copy
// of a row's picture under the row's ID, enciphered like the picture, with a digest of the stored
// picture value it was made from (column `zhaiyao`, SQL function picture_digest, which every
// GalleryConnection provides) and, for earlier versions of the program, its length. Pages read a
// thumbnail instead of the whole picture only while that digest still matches; rows without one
// (a file written before, by another program, or a picture replaced since) are read whole and get
// a new thumbnail. Table `tpsj` itself is never changed by this, so every reader of the file
// keeps working, and a file without the table works as before.
//
//   hasThumbnailTable(connection)              true when the open file has the table
//   storeThumbnail(connection, id, value) -> bool
//       Makes the table when missing (adds the digest column to a table made before it) and
//       stores the (enciphered) thumbnail of row `id` with the digest of the row's picture value,
//       replacing one stored before; nothing for a missing row. Runs inside the caller's
//       transaction.
//   dropStrayThumbnails(connection) -> bool    deletes thumbnails whose row is gone; true
//       without the table
//   dropAllThumbnails(connection) -> bool      empties the table; true without it

#include <QByteArray>
#include <QString>

class GalleryConnection;

inline constexpr char kThumbnailTable[] = "tpsj_slt";
inline constexpr char kPictureDigestFunction[] = "picture_digest";

bool hasThumbnailTable(GalleryConnection& connection);
bool storeThumbnail(GalleryConnection& connection, qint64 id, const QByteArray& value);
bool dropStrayThumbnails(GalleryConnection& connection);
bool dropAllThumbnails(GalleryConnection& connection);
