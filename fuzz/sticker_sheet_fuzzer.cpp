// The sticker sheet on one to three pictures of any shape and format the input picks
// (fuzz_input.h), each layout and frame, any date (invalid ones too): the sheet always has its
// paper's size, and the layout keeps every picture inside its card.

#include <vector>

#include "fuzz_input.h"
#include "fuzz_support.h"
#include "imaging/sheets/sticker_sheet.h"

namespace {

constexpr std::int64_t kPixelBudget = 256 * 1024;

} // namespace

// Qt loads its fonts and caches each glyph at the first time it is drawn and keeps them: every
// glyph a date can show (all ten digits, the dot and a negative year's minus) is drawn once here in
// each layout's size, so that none is taken for a leak of the input that first shows it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietGuiQt();
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (int layout = 0; layout < 3; ++layout)
        for (int frame = 0; frame < 3; ++frame)
            for (const QDate date : {QDate(2026, 12, 16), QDate(3457, 8, 9), QDate(-1, 1, 1)})
                stickerSheet(static_cast<StickerLayout>(layout),
                             static_cast<StickerFrame>(frame), {picture}, date);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto layout = static_cast<StickerLayout>(input.byte() % 3);
    const auto frame = static_cast<StickerFrame>(input.byte() % 3);
    const QDate date(input.i16(), input.byte() % 14, input.byte() % 33);
    const int count = input.byte() % 4;
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(fuzzPicture(input, kPixelBudget / count));

    const StickerSheetLayout places = stickerSheetLayout(layout);
    for (std::size_t i = 0; i < places.cards.size(); ++i)
        fuzzCheck(places.cards[i].contains(places.pictures[i]));
    const QImage sheet = stickerSheet(layout, frame, pictures, date);
    fuzzCheck(sheet.size() == places.sheet);
    return 0;
}
