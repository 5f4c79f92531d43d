// Bitmap bytes through the header reader: every field, the well-formed check, and for bytes that
// pass it every row and corner pixel and the conversion to an image, which trust that check.

#include "fuzz_support.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/bitmap_view.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzBytes(data, size);
    const BitmapView view(bytes);
    volatile std::uint64_t sink = view.fileSizeField() + view.pixelOffset() + view.headerSize() +
                                  view.planes() + view.compression() + view.pixelDataSize();
    sink = sink + BitmapView::fileSizeFor(view.width(), view.height());
    const QImage image = qImageFromBitmapBytes(bytes);
    fuzzCheck(image.isNull() != view.isWellFormed());
    if (!view.isWellFormed())
        return 0;
    const int width = view.width(), height = view.height();
    for (int y = 0; y < height; ++y) {
        fuzzCheck(view.rowOffset(y) + BitmapView::strideFor(width) <= size);
        sink = sink + view.pixel(0, y) + view.pixel(width - 1, y);
    }
    fuzzCheck(image.width() == width && image.height() == height);
    return 0;
}
