#include "gallery/gallery_pager.h"

#include "gallery/picture_cipher.h"

namespace {

const QString kCountStatement = QStringLiteral("select count(*) from tpsj");
// Columns by name, so a file whose table lists them in another order reads the same.
const QString kPageStatement =
    QStringLiteral("select ID,mingcheng,tupian,tupian2 from tpsj where ID>? order by ID limit ?");
// Only the ID column: finding a page start reads no pictures.
const QString kPageStartStatement =
    QStringLiteral("select ID from tpsj where ID>0 order by ID limit ?");

// A count of rows turned into pages, rounded up.
int pagesFor(qint64 count) {
    const double q = static_cast<double>(count) / GalleryPager::kPageSize;
    const auto t = static_cast<qint64>(q);
    return static_cast<int>(q - static_cast<double>(t) > 0.0000001 ? t + 1 : t);
}

const QString kRowStatement =
    QStringLiteral("select ID,mingcheng,tupian,tupian2 from tpsj where ID=?");

// The current row of a recordset of kPageStatement's columns.
GalleryRow rowAt(GalleryConnection& connection, int recordset, const QString& pictureKey,
                 const QString& overlayKey) {
    GalleryRow row;
    row.id = columnInteger(connection.readColumn(recordset, 1));
    row.name = columnText(connection.readColumn(recordset, 2));
    // Deciphered straight from the row's bytes in the database's own buffer.
    row.picture = decipherPictureBytes(connection.columnView(recordset, 3), pictureKey);
    row.overlay = decipherPictureBytes(connection.columnView(recordset, 4), overlayKey);
    return row;
}

} // namespace

void GalleryPager::findPageStart(int page) {
    if (page <= 1) {
        resetPosition();
        return;
    }
    const qint64 rowsBefore = qint64{kPageSize} * (page - 1);
    const int recordset = connection_.runQuery(kPageStartStatement, {rowsBefore});
    connection_.moveFirst(recordset);
    while (!connection_.isAtEnd(recordset)) {
        pageStart_ = QString::number(columnInteger(connection_.readColumn(recordset, 1)));
        connection_.moveNext(recordset);
    }
    connection_.closeRecordset(recordset);
}

bool GalleryPager::refreshPageCount() {
    const int recordset = connection_.runQuery(kCountStatement);
    if (recordset == 0)
        return false;
    const qint64 count = columnInteger(connection_.readColumn(recordset, 1));
    connection_.closeRecordset(recordset);
    totalPages_ = pagesFor(count);
    return true;
}

int GalleryPager::readPage(GalleryType type, int category) {
    const QString pictureKey = galleryKey(keyMaterial_, type, category, GalleryColumn::Picture);
    const QString overlayKey = galleryKey(keyMaterial_, type, category, GalleryColumn::Foreground);
    const int recordset =
        connection_.runQuery(kPageStatement, {columnInteger(pageStart_), qint64{kPageSize}});
    connection_.moveFirst(recordset);
    int read = 0;
    for (; read < kPageSize && !connection_.isAtEnd(recordset); ++read) {
        rows_[read] = rowAt(connection_, recordset, pictureKey, overlayKey);
        connection_.moveNext(recordset);
    }
    connection_.closeRecordset(recordset);
    return read;
}

const GalleryRow& GalleryPager::row(int slot) const {
    static const GalleryRow none;
    return slot >= 1 && slot <= kPageSize ? rows_[slot - 1] : none;
}

void GalleryPager::clearRows() {
    rows_ = {};
}

std::optional<GalleryRow> readGalleryRow(GalleryConnection& connection, const QString& keyMaterial,
                                         GalleryType type, int category, qint64 id) {
    const int recordset = connection.runQuery(kRowStatement, {id});
    std::optional<GalleryRow> row;
    if (recordset != 0 && !connection.isAtEnd(recordset))
        row = rowAt(connection, recordset,
                    galleryKey(keyMaterial, type, category, GalleryColumn::Picture),
                    galleryKey(keyMaterial, type, category, GalleryColumn::Foreground));
    connection.closeRecordset(recordset);
    return row;
}
