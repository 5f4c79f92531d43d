#pragma once

// The gallery file table.
//
//   GalleryType            single layer, double layer, user gallery (the three radio buttons)
//   GalleryColumn          which picture column of a row: Picture (tupian) or Foreground (tupian2)
//   galleryCategoryTexts   the items of the category list of a type; item 0 is the heading
//                          "分类选择", which names no file
//   galleryFileName        the file of a type and category index, e.g. "dmsgj.dll"; empty for the
//                          heading or an index out of range
//   isDoubleLayer          true for the type whose rows carry a foreground layer
//   shippedGalleries       every (type, category, file) the program ships, in table order
//
// All gallery files lie in the run directory. Plain data, no state.

#include <vector>

#include <QString>
#include <QStringList>

enum class GalleryType { SingleLayer, DoubleLayer, User };

enum class GalleryColumn { Picture, Foreground };

struct GalleryFile {
    GalleryType type;
    int category; // 1-based index in the type's category list
    QString categoryText;
    QString fileName;
};

// The heading that starts every category list.
inline constexpr char16_t kCategoryHeading[] = u"分类选择";

// The list of the type, heading first.
QStringList galleryCategoryTexts(GalleryType type);
// Empty for the heading (0) and for indexes the type does not have.
QString galleryFileName(GalleryType type, int category);
bool isDoubleLayer(GalleryType type);
// The twelve files: seven single-layer, four double-layer, the user gallery.
std::vector<GalleryFile> shippedGalleries();
