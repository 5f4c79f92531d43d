#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
};

// Pages of five rows of one gallery connection, in ID order, without any window. A page starts
// after the ID held as the page start ("0": the first page), so paging never scans the rows
// before the page. The main window's strip and the user-gallery page both page through this.
class GalleryPager {
public:
    static constexpr int kPageSize = 5;

    GalleryConnection& connection() { return connection_; }
    const GalleryConnection& connection() const { return connection_; }

    // The key material the pictures are deciphered with.
    void setKeyMaterial(QString material) { keyMaterial_ = std::move(material); }
    const QString& keyMaterial() const { return keyMaterial_; }

    const QString& pageStart() const { return pageStart_; }
    // Page 1 starts after ID 0.
    void resetPosition() { pageStart_ = QStringLiteral("0"); }
    // The page start of `page`: the ID of the last row before it (page 1 and below: "0"). Past
    // the last row it is the last ID there is.
    void findPageStart(int page);

    // Counts the rows into whole pages (a part page counts as one). A failed count keeps the
    // page count it had and returns false.
    bool refreshPageCount();
    int totalPages() const { return totalPages_; }

    // Reads the rows of the page at the page start into rows 1 upwards, deciphered with the keys
    // of `type` and `category`; rows after the last one read keep what they held. Returns the
    // number of rows read.
    int readPage(GalleryType type, int category);
    // Rows 1 to 5; an empty row for other numbers.
    const GalleryRow& row(int slot) const;
    void clearRows();

private:
    GalleryConnection connection_;
    QString keyMaterial_;
    QString pageStart_ = QStringLiteral("0");
    int totalPages_ = 0;
    std::array<GalleryRow, kPageSize> rows_;
};

// The row of that ID in the gallery open on `connection`, deciphered with the keys of `type` and
// `category`; nothing when there is no such row or the query fails.
std::optional<GalleryRow> readGalleryRow(GalleryConnection& connection, const QString& keyMaterial,
                                         GalleryType type, int category, qint64 id);
