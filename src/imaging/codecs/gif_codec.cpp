/*
 * Turns an image into the bytes of a one-frame GIF held in memory. encodeGif has the picture
 * reduced to an indexed image, builds giflib's colour map from its colour table, and has
 * writeFrame send the descriptors and rows through a giflib writer. The writer's output callback,
 * appendBytes, grows the result vector, which is whole only once the writer has been closed.
 */
#include "imaging/codecs/gif_codec.h"

#include <memory>

#include <gif_lib.h>

#include "imaging/codecs/gif_palette.h"

namespace {

// giflib takes any return value other than `length` as a failed write.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using GifWriter = std::unique_ptr<GifFileType, GifCloser>;

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapFreer>;

// A GIF colour table holds a power of two entries, at least 2.
int tableSize(int colours) {
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

ColourMap colourMapOf(const QImage& indexed) {
    const QList<QRgb> table = indexed.colorTable();
    // Padded because GifMakeMapObject returns null for a count that is no power of two: 5 colours
    // become 8 entries, the last three black.
    std::vector<GifColorType> colours(static_cast<std::size_t>(tableSize(int(table.size()))));
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[std::size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                   GifByteType(qBlue(table[i]))};
    return ColourMap(GifMakeMapObject(int(colours.size()), colours.data()));
}

bool writeFrame(GifFileType* gif, const QImage& indexed, const ColorMapObject* map) {
    const int width = indexed.width(), height = indexed.height();
    if (EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = const_cast<GifPixelType*>(indexed.constScanLine(y));
        if (EGifPutLine(gif, row, width) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> encodeGif(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage indexed = indexedForGif(image);
    const ColourMap map = colourMapOf(indexed);
    if (!map)
        return {};
    // Outlives the writer, whose closing still appends to it, on the early returns too.
    std::vector<std::uint8_t> out;
    {
        int error = 0;
        GifWriter gif(EGifOpen(&out, appendBytes, &error));
        if (!gif)
            return {};
        EGifSetGifVersion(gif.get(), true);
        if (!writeFrame(gif.get(), indexed, map.get()))
            return {};
        // Closing writes the trailer and can fail, so its result is checked here; release() keeps
        // GifCloser from closing a second time.
        int closeError = 0;
        const int closed = EGifCloseFile(gif.release(), &closeError);
        if (closed == GIF_ERROR)
            return {};
    }
    return out;
}
