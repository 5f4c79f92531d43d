/*
 * Maps a gallery type and category index to its list text and file name, using fixed tables that
 * entries() picks by type. Index 0 is the list heading, so category n is table element n - 1.
 */
#include "gallery/gallery_files.h"

#include <array>
#include <span>

namespace {

struct Entry {
    const char16_t* text;
    const char16_t* file;
};

// Order matters: the position sets the category index, and the key runs in
// gallery_key_material.cpp are picked by that same index.
constexpr std::array kSingleLayer{
    Entry{u"自然风景", u"dzrfj.dll"}, Entry{u"名胜古迹", u"dmsgj.dll"},
    Entry{u"山水风景", u"dssfj.dll"}, Entry{u"室内摄影", u"dsnsy.dll"},
    Entry{u"微观世界", u"dwgsj.dll"}, Entry{u"卡通动漫", u"dktdm.dll"},
    Entry{u"精选夜景", u"djxyj.dll"},
};
constexpr std::array kDoubleLayer{
    Entry{u"自然风景", u"szrfj.dll"},
    Entry{u"名胜古迹", u"smsgj.dll"},
    Entry{u"室内摄影", u"ssnsy.dll"},
    Entry{u"卡通动漫", u"sktdm.dll"},
};
constexpr std::array kUser{Entry{u"用户图库", u"yhtk.dll"}};

std::span<const Entry> entries(GalleryType type) {
    switch (type) {
    case GalleryType::SingleLayer:
        return kSingleLayer;
    case GalleryType::DoubleLayer:
        return kDoubleLayer;
    case GalleryType::User:
        return kUser;
    }
    // A value outside the enum gives an empty span, so no category is in range for it.
    return {};
}

} // namespace

QStringList galleryCategoryTexts(GalleryType type) {
    QStringList texts{QString::fromUtf16(kCategoryHeading)};
    for (const Entry& entry : entries(type))
        texts.append(QString::fromUtf16(entry.text));
    return texts;
}

QString galleryFileName(GalleryType type, int category) {
    const auto list = entries(type);
    if (category < 1 || category > static_cast<int>(list.size()))
        return {};
    // Double layer, category 2 takes list[1], the file smsgj.dll.
    return QString::fromUtf16(list[category - 1].file);
}

bool isDoubleLayer(GalleryType type) {
    return type == GalleryType::DoubleLayer;
}

std::vector<GalleryFile> shippedGalleries() {
    std::vector<GalleryFile> files;
    for (GalleryType type :
         {GalleryType::SingleLayer, GalleryType::DoubleLayer, GalleryType::User}) {
        const auto list = entries(type);
        for (std::size_t i = 0; i < list.size(); ++i)
            files.push_back({type, static_cast<int>(i) + 1, QString::fromUtf16(list[i].text),
                             QString::fromUtf16(list[i].file)});
    }
    return files;
}
