// Picture bytes re-encoded in each output format. The first byte picks the format number (0 to 6,
// so numbers outside 1 to 5 are tried too); the rest is the picture. Pictures declaring more than
// a million pixels are left to the decoding target: encoding time grows with the pixels the
// program allows (up to 100 million), which says nothing about faults.

#include <vector>

#include "fuzz_support.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/codecs/picture_decoder.h"

namespace {

constexpr qint64 kPixelBudget = 1'000'000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int format = data[0] % 7;
    const auto picture = fuzzBytes(data + 1, size - 1);
    const QSize declared = pictureSize(picture, PngPolicy::Accept);
    if (qint64{declared.width()} * declared.height() > kPixelBudget)
        return 0;
    std::vector<std::uint8_t> encoded;
    const bool converted = convertPicture(picture, format, QString(), encoded);
    fuzzCheck(converted == !encoded.empty());
    fuzzCheck(!converted || (format >= 1 && format <= 5));
    return 0;
}
