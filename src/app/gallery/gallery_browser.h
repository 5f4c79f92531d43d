#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_files.h"

class MainWindow;
class PictureBox;
class QLabel;

// The gallery strip of the main window: gallery type and category, the page count, the five
// thumbnail slots and the paging buttons. Holds the window's gallery connection.
//
// Pages are read synchronously on the window thread and no events run while a page is read, so a
// click can only arrive between two whole operations; an operation that is somehow started while
// another runs (a nested call) is refused, so the slots and labels always describe one page.
class GalleryBrowser : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;
    static constexpr int kSlotCount = 5;

    explicit GalleryBrowser(MainWindow& window);

    // The key material the pictures are deciphered with.
    void setKeyMaterial(QString material) { keyMaterial_ = std::move(material); }
    const QString& keyMaterial() const { return keyMaterial_; }
    // Page 1 starts after ID 0.
    void resetPosition() { pageStart_ = QStringLiteral("0"); }

    void selectGalleryType();
    void fillCategoryList();
    void selectCategory(int index);
    void refreshPageCount();
    void showGalleryPage(int page);
    void findPageStart(int page);
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    void jumpToPage();
    void updateUserGalleryButtons();

    // All five thumbnails back to the single-line frame.
    void resetBorders();
    void emptySlots();

    GalleryType galleryType() const;
    // The index of the chosen category item (0 for the heading).
    int categoryIndex() const;
    // The deciphered foreground layer of a slot (1 to 5); empty for other numbers.
    const std::vector<std::uint8_t>& slotOverlay(int slot) const;
    PictureBox* slotPicture(int slot) const;
    int totalPages() const { return totalPages_; }
    const QString& pageStart() const { return pageStart_; }
    GalleryConnection& connection() { return connection_; }

private:
    void connectControls();
    // Runs one operation unless another is running.
    template <class Action> void exclusively(Action action);
    int currentPage() const;
    void showRow(int slot, int recordset);
    void setPagingButtons(bool first, bool previous, bool next, bool last);

    MainWindow& window_;
    GalleryConnection connection_;
    QString keyMaterial_;
    QString pageStart_ = QStringLiteral("0");
    int totalPages_ = 0;
    std::array<std::vector<std::uint8_t>, kSlotCount> slotOverlay_;
    bool busy_ = false;
};
