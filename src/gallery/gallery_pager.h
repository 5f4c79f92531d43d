#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_files.h"

// One gallery row as a page shows it: its name and its pictures deciphered (empty when missing
// or when they do not decipher).
struct GalleryRow {
    qint64 id = 0;
    QString name;
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> overlay; // the double-layer foreground (PNG)
    // The stored thumbnail of a user picture; a page then leaves `picture` empty until
    // GalleryPager::readWholePicture.
    std::vector<std::uint8_t> thumbnail;

    // What a thumbnail slot shows: the thumbnail when there is one, else the picture.
    const std::vector<std::uint8_t>& shownPicture() const {
        return thumbnail.empty() ? picture : thumbnail;
    }
};

// Pages of five rows of one gallery connection, in ID order, without any window. A page starts
// after the ID held as the page start ("0": the first page). The IDs of the file are read once,
// with the page count, and again only when the file's rows may have changed, so finding a page
// start reads nothing from the file. User-gallery pages read each row's stored thumbnail instead
// of its picture when it has one; with a thumbnail maker set, a user picture read whole for a
// page gets its thumbnail stored then (when the file can be written at once), so the next page
// of it reads only thumbnails. The main window's strip and the user-gallery page both page
// through this.
class GalleryPager {
public:
    static constexpr int kPageSize = 5;
    // The thumbnail file of a picture file's bytes; empty when none can be made.
    using ThumbnailMaker = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

    void setThumbnailMaker(ThumbnailMaker maker) { thumbnailMaker_ = std::move(maker); }
    // Whether stored thumbnail bytes are fit to show (none set: all are); a page reads the
    // picture of a thumbnail refused and stores a new thumbnail for it.
    using ThumbnailCheck = std::function<bool(std::span<const std::uint8_t>)>;
    void setThumbnailCheck(ThumbnailCheck check) { thumbnailCheck_ = std::move(check); }

    GalleryConnection& connection() { return connection_; }
    const GalleryConnection& connection() const { return connection_; }

    // The key material the pictures are deciphered with.
    void setKeyMaterial(QString material) { keyMaterial_ = std::move(material); }
    const QString& keyMaterial() const { return keyMaterial_; }

    const QString& pageStart() const { return pageStart_; }
    // Page 1 starts after ID 0.
    void resetPosition() { pageStart_ = QStringLiteral("0"); }
    // Puts back a page start pageStart() gave.
    void setPageStart(const QString& start) { pageStart_ = start; }
    // The page start of `page`: the ID of the last row before it (page 1 and below: "0"). Past
    // the last row it is the last ID there is. False when the file's IDs could not be read (the
    // page start is then left as it was).
    bool findPageStart(int page);

    // Reads the file's IDs and counts them into whole pages (a part page counts as one). A
    // failed read keeps the page count it had and returns false.
    bool refreshPageCount();
    int totalPages() const { return totalPages_; }

    // Reads the rows of the page at the page start into rows 1 upwards, deciphered with the keys
    // of `type` and `category`; rows after the last one read keep what they held. Returns the
    // number of rows read.
    int readPage(GalleryType type, int category);
    // Rows 1 to 5; an empty row for other numbers.
    const GalleryRow& row(int slot) const;
    void clearRows();
    // The row of that slot with its whole picture: read now when the page read its thumbnail
    // only. The row stays as it was when the read fails.
    const GalleryRow& readWholePicture(int slot, GalleryType type, int category);

private:
    // The file's IDs in order, read again when the rows may have changed since; false when they
    // cannot be read.
    bool readIds();
    bool idsAreCurrent();
    void readPicturesOfUnusableThumbnails(int rows, GalleryType type, int category);
    void storeMissingThumbnails(int rows, const QString& pictureKey);

    GalleryConnection connection_;
    std::vector<qint64> ids_;
    GalleryVersion idsVersion_;
    ThumbnailMaker thumbnailMaker_;
    ThumbnailCheck thumbnailCheck_;
    QString keyMaterial_;
    QString pageStart_ = QStringLiteral("0");
    int totalPages_ = 0;
    std::array<GalleryRow, kPageSize> rows_;
};

// The row of that ID in the gallery open on `connection`, deciphered with the keys of `type` and
// `category`; nothing when there is no such row or the query fails.
std::optional<GalleryRow> readGalleryRow(GalleryConnection& connection, const QString& keyMaterial,
                                         GalleryType type, int category, qint64 id);
