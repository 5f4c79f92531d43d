// The ID photo path on a picture of any shape and format the input picks (fuzz_input.h): the
// frame kept inside the photo and in shape, the frame to start from, the photo cut at the print
// size, and the matte (keySubject) with and without a key colour. Photos are held to 64 K pixels so
// one run stays within the time limit; shapes such as 1 x 20000 stay possible.

#include <cstdlib>

#include "fuzz_input.h"
#include "fuzz_support.h"
#include "imaging/refined_matte.h"
#include "imaging/sheets/id_photo.h"

namespace {

constexpr std::int64_t kPixelBudget = 64 * 1024;

// Inside the photo, at least 25 x 35, the height rounded from the width at 35:25.
void checkFrame(const QRect& frame, QSize photo) {
    if (frame.isEmpty()) {
        fuzzCheck(!idFrameFits(photo));
        return;
    }
    fuzzCheck(idFrameFits(photo));
    fuzzCheck(QRect(QPoint(0, 0), photo).contains(frame));
    fuzzCheck(frame.width() >= 25 && frame.height() >= 35);
    fuzzCheck(std::abs(frame.height() - frame.width() * 35.0 / 25) <= 1.0);
}

// Premultiplied pixels of the photo's size, no colour above its alpha.
void checkMatte(const QImage& matte, QSize photo) {
    fuzzCheck(matte.size() == photo && matte.format() == QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < matte.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(matte.constScanLine(y));
        for (int x = 0; x < matte.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            fuzzCheck(qRed(row[x]) <= alpha && qGreen(row[x]) <= alpha && qBlue(row[x]) <= alpha);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QRect asked(input.i16(), input.i16(), input.i16(), input.i16());
    const Colour key = colourFromRgb(input.byte(), input.byte(), input.byte());
    const QColor backdrop(input.byte(), input.byte(), input.byte());
    const std::uint8_t choices = input.byte();
    MatteOptions options;
    if (choices & 1)
        options.keyColour = key;
    options.tolerance = 1 + input.byte() % 100;
    const QImage photo = fuzzPicture(input, kPixelBudget);
    if (photo.isNull())
        return 0;

    checkFrame(clampIdCrop(asked, photo.size()), photo.size());
    const QRect start = defaultIdCrop(photo, key);
    checkFrame(start, photo.size());
    fuzzCheck(start == clampIdCrop(start, photo.size()));
    const QSize printed = kOneInchPhoto; // the two-inch size costs twice the time, no more code
    const QImage cut = idPhoto(photo, choices & 4 ? start : asked, key, backdrop, printed);
    fuzzCheck(cut.size() == printed && cut.format() == QImage::Format_RGB32);
    checkMatte(keySubject(photo, options), photo.size());
    return 0;
}
