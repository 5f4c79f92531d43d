// Gallery database bytes opened from memory and read as the booth reads a gallery: the page count,
// every page's rows with their pictures deciphered (of the first few pages), and single rows by ID.

#include <algorithm>

#include "fuzz_support.h"
#include "gallery/gallery_pager.h"
#include "gallery/picture_cipher.h"

namespace {

constexpr GalleryType kType = GalleryType::DoubleLayer;
constexpr int kCategory = 1;
constexpr int kPagesRead = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GalleryPager pager;
    pager.setKeyMaterial(defaultGalleryKeyMaterial());
    if (!pager.connection().openGalleryBytes(fuzzView(data, size)))
        return 0;
    pager.refreshPageCount();
    const int pages = std::min(pager.totalPages(), kPagesRead);
    for (int page = 1; page <= std::max(pages, 1); ++page) {
        pager.findPageStart(page);
        const int read = pager.readPage(kType, kCategory);
        fuzzCheck(read >= 0 && read <= GalleryPager::kPageSize);
    }
    for (qint64 id : {qint64{1}, qint64{2}, qint64{-1}})
        readGalleryRow(pager.connection(), pager.keyMaterial(), kType, kCategory, id);
    return 0;
}
