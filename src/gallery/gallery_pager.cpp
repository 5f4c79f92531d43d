#include "gallery/gallery_pager.h"

#include <algorithm>

#include "gallery/gallery_transaction.h"
#include "gallery/picture_cipher.h"
#include "gallery/picture_thumbnails.h"

namespace {

// Columns by name, so a file whose table lists them in another order reads the same.
const QString kPageStatement =
    QStringLiteral("select ID,mingcheng,tupian,tupian2 from tpsj where ID>? order by ID limit ?");
// A user-gallery page: the thumbnail where one was made from the picture value stored now (same
// digest), the picture only where there is none. User pictures have no foreground.
const QString kThumbnailPageStatement = QStringLiteral(
    "select t.ID,t.mingcheng,"
    "case when s.zhaiyao=picture_digest(t.tupian) then null else t.tupian end,null,"
    "case when s.zhaiyao=picture_digest(t.tupian) then s.tupian end "
    "from tpsj t left join tpsj_slt s on s.ID=t.ID where t.ID>? order by t.ID limit ?");
// Only the ID column: the page starts are found without reading any picture.
const QString kIdStatement = QStringLiteral("select ID from tpsj order by ID");

const QString kRowStatement =
    QStringLiteral("select ID,mingcheng,tupian,tupian2 from tpsj where ID=?");

// A count of rows turned into pages, rounded up.
int pagesFor(qint64 count) {
    const double q = static_cast<double>(count) / GalleryPager::kPageSize;
    const auto t = static_cast<qint64>(q);
    return static_cast<int>(q - static_cast<double>(t) > 0.0000001 ? t + 1 : t);
}

// The current row of a recordset of kPageStatement's columns (and a thumbnail fifth, if any).
GalleryRow rowAt(GalleryConnection& connection, int recordset, const QString& pictureKey,
                 const QString& overlayKey) {
    GalleryRow row;
    row.id = columnInteger(connection.readColumn(recordset, 1));
    row.name = columnText(connection.readColumn(recordset, 2));
    // Deciphered straight from the row's bytes in the database's own buffer.
    row.picture = decipherPictureBytes(connection.columnView(recordset, 3), pictureKey);
    row.overlay = decipherPictureBytes(connection.columnView(recordset, 4), overlayKey);
    row.thumbnail = decipherPictureBytes(connection.columnView(recordset, 5), pictureKey);
    return row;
}

} // namespace

bool GalleryPager::readIds() {
    const GalleryVersion version = connection_.contentVersion();
    const int recordset = connection_.runQuery(kIdStatement);
    if (recordset == 0)
        return false;
    std::vector<qint64> ids;
    for (; !connection_.isAtEnd(recordset); connection_.moveNext(recordset))
        ids.push_back(columnInteger(connection_.readColumn(recordset, 1)));
    connection_.closeRecordset(recordset);
    if (connection_.lastFailure() != GalleryFailure::None)
        return false; // a damaged table ends the walk early
    ids_ = std::move(ids);
    idsVersion_ = version;
    return true;
}

bool GalleryPager::idsAreCurrent() {
    return idsVersion_.opening >= 0 && connection_.contentVersion() == idsVersion_;
}

bool GalleryPager::findPageStart(int page) {
    if (page <= 1) {
        resetPosition();
        return true;
    }
    if (!idsAreCurrent() && !readIds())
        return false;
    if (ids_.empty())
        return true;
    const qint64 rowsBefore = std::min<qint64>(qint64{kPageSize} * (page - 1), ids_.size());
    pageStart_ = QString::number(ids_[static_cast<std::size_t>(rowsBefore - 1)]);
    return true;
}

bool GalleryPager::refreshPageCount() {
    if (!readIds())
        return false;
    totalPages_ = pagesFor(static_cast<qint64>(ids_.size()));
    return true;
}

int GalleryPager::readPage(GalleryType type, int category) {
    const QString pictureKey = galleryKey(keyMaterial_, type, category, GalleryColumn::Picture);
    const QString overlayKey = galleryKey(keyMaterial_, type, category, GalleryColumn::Foreground);
    const QVariantList params{columnInteger(pageStart_), qint64{kPageSize}};
    int recordset = 0;
    if (type == GalleryType::User)
        recordset = connection_.runQuery(kThumbnailPageStatement, params);
    if (recordset == 0) // not a user gallery, or a file without thumbnails
        recordset = connection_.runQuery(kPageStatement, params);
    int read = 0;
    for (; read < kPageSize && !connection_.isAtEnd(recordset); ++read) {
        rows_[read] = rowAt(connection_, recordset, pictureKey, overlayKey);
        connection_.moveNext(recordset);
    }
    connection_.closeRecordset(recordset);
    if (type == GalleryType::User) {
        readPicturesOfUnusableThumbnails(read, type, category);
        storeMissingThumbnails(read, pictureKey);
    }
    return read;
}

// A thumbnail that does not decipher, or that the check refuses (too large, does not decode), is
// dropped and its row's picture read whole instead; the picture's new thumbnail then replaces it.
void GalleryPager::readPicturesOfUnusableThumbnails(int rows, GalleryType type, int category) {
    for (int i = 0; i < rows; ++i) {
        GalleryRow& row = rows_[i];
        if (!row.picture.empty())
            continue;
        if (!row.thumbnail.empty() && (!thumbnailCheck_ || thumbnailCheck_(row.thumbnail)))
            continue;
        row.thumbnail.clear();
        if (std::optional<GalleryRow> whole =
                readGalleryRow(connection_, keyMaterial_, type, category, row.id))
            row.picture = std::move(whole->picture);
    }
}

// All in one transaction, without waiting for another program's lock: paging never stalls on it,
// and a file that cannot be written is paged as it is.
void GalleryPager::storeMissingThumbnails(int rows, const QString& pictureKey) {
    if (!thumbnailMaker_)
        return;
    std::vector<int> made;
    for (int i = 0; i < rows; ++i) {
        GalleryRow& row = rows_[i];
        if (!row.thumbnail.empty() || row.picture.empty())
            continue;
        row.thumbnail = thumbnailMaker_(row.picture);
        if (!row.thumbnail.empty())
            made.push_back(i);
    }
    if (made.empty())
        return;
    {
        const ScopedBusyTimeout noWait(connection_, 0);
        GalleryTransaction transaction(connection_);
        bool stored = transaction.isActive();
        for (std::size_t n = 0; stored && n < made.size(); ++n) {
            const GalleryRow& row = rows_[made[n]];
            stored =
                storeThumbnail(connection_, row.id, encipherPicture(row.thumbnail, pictureKey));
        }
        if (stored)
            transaction.commit();
    }
}

const GalleryRow& GalleryPager::row(int slot) const {
    static const GalleryRow none;
    return slot >= 1 && slot <= kPageSize ? rows_[slot - 1] : none;
}

void GalleryPager::clearRows() {
    rows_ = {};
}

const GalleryRow& GalleryPager::readWholePicture(int slot, GalleryType type, int category) {
    const GalleryRow& shown = row(slot);
    if (slot < 1 || slot > kPageSize || shown.id <= 0 || shown.thumbnail.empty() ||
        !shown.picture.empty())
        return shown;
    if (std::optional<GalleryRow> whole =
            readGalleryRow(connection_, keyMaterial_, type, category, shown.id)) {
        GalleryRow& kept = rows_[slot - 1];
        kept.picture = std::move(whole->picture);
        kept.overlay = std::move(whole->overlay);
    }
    return shown;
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
