#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

// What it takes to key a saved picture again later, kept in a small JSON file beside it: the
// subject (a copy of its source file, named relative to the record), the key, the placement and
// the background gallery row.
struct EditRecord {
    struct GalleryRow {
        int type = 0;     // 1 single-layer, 2 double-layer, 3 user gallery
        int category = 0; // the category's item index
        qint64 id = 0;    // the row's ID
    };

    QString pictureFile; // the saved picture the record belongs to, beside it (empty: unknown)
    QString sourceFile;  // the copy of the subject file, beside the record
    quint32 keyColour = 0;
    int tolerance = 0;
    int zoomStep = 0;
    int moveStep = 0;
    int offsetX = 0;
    int offsetY = 0;
    int widthDelta = 0;
    int heightDelta = 0;
    std::optional<GalleryRow> background;
    bool overlayInFront = false;
};

// Writes the record whole (or not at all); false when it could not be written.
bool writeEditRecord(const QString& path, const EditRecord& record);
// The record in the file; nothing when the file is missing, too large or not such a record, or when
// any of its numbers is not a whole number in the range the booth writes.
std::optional<EditRecord> readEditRecord(const QString& path);

// Where the record of a saved picture goes: its name with the ending ".lumivex".
QString editRecordPath(const QString& picturePath);

// The file a record names as its subject's copy, when it is a plain file beside the record
// (no folder part, not a link): a name that leads anywhere else gives an empty path.
QString sourceFileBeside(const QString& recordPath, const QString& sourceFile);
