/*
 * Produces the key text of a picture column by cutting a run out of one long string of key
 * material. keyRun() picks the run by type, category and column, and galleryKey() cuts it.
 * usableGalleryKeyMaterial() supplies the stored material, or the default when the stored one
 * fails the check.
 */
#include <array>

#include "gallery/picture_cipher.h"

namespace {

// The shipped key material: the galleries that come with the program are made with it. Kept only
// as the default of the `mykey` setting.
constexpr char16_t kDefaultKeyMaterial[] =
    u"h5lp1l26ufyl48ldd22d4l82ssns97le88avakvc5rkn77sq9k0eed68vur130guctarl3jugavzh74pqjk3k90qkjhe"
    u"z248jnbsxqsytjxs";
// std::size counts the closing null character, hence the - 1.
static_assert(std::size(kDefaultKeyMaterial) - 1 == kGalleryKeyMaterialLength);

struct Run {
    int start;
    int length;
};

// Picture-column runs per category, then the double-layer foreground runs.
constexpr std::array<Run, 7> kSingleLayerRuns{
    {{3, 16}, {17, 18}, {29, 15}, {41, 20}, {56, 17}, {70, 16}, {88, 19}}};
constexpr std::array<Run, 4> kDoubleLayerRuns{{{7, 17}, {23, 19}, {48, 16}, {65, 18}}};
constexpr std::array<Run, 4> kDoubleLayerForegroundRuns{{{12, 20}, {36, 17}, {59, 19}, {80, 21}}};
constexpr Run kUserRun{44, 18};

// Categories count from 1: 3 takes runs[2], while 0 or a number past N gives null.
template <std::size_t N> const Run* runAt(const std::array<Run, N>& runs, int category) {
    return category >= 1 && category <= static_cast<int>(N) ? &runs[category - 1] : nullptr;
}

// Null stands for a column the type has no key for, such as the foreground of a single-layer or
// user gallery.
const Run* keyRun(GalleryType type, int category, GalleryColumn column) {
    const bool picture = column == GalleryColumn::Picture;
    switch (type) {
    case GalleryType::SingleLayer:
        return picture ? runAt(kSingleLayerRuns, category) : nullptr;
    case GalleryType::DoubleLayer:
        return runAt(picture ? kDoubleLayerRuns : kDoubleLayerForegroundRuns, category);
    case GalleryType::User:
        return picture && category == 1 ? &kUserRun : nullptr;
    }
    return nullptr;
}

} // namespace

QString galleryKey(QStringView material, GalleryType type, int category, GalleryColumn column) {
    const Run* run = keyRun(type, category, column);
    if (!run || run->start >= material.size())
        return {};
    // Run {36, 17} takes characters 36 to 52, counted from 0.
    return material.mid(run->start, run->length).toString();
}

QString defaultGalleryKeyMaterial() {
    return QString::fromUtf16(kDefaultKeyMaterial);
}

bool isValidGalleryKeyMaterial(QStringView material) {
    if (material.size() != kGalleryKeyMaterialLength)
        return false;
    for (QChar c : material) {
        const char16_t u = c.unicode();
        // Code units are compared directly, so capitals and any letters or digits beyond ASCII are
        // refused.
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

QString usableGalleryKeyMaterial(QStringView stored) {
    return isValidGalleryKeyMaterial(stored) ? stored.toString() : defaultGalleryKeyMaterial();
}
