// Picture bytes re-encoded in each output format. The first byte picks the format number (0 to 6,
// so numbers outside 1 to 5 are tried too); the rest is the picture.

#include <vector>

#include "fuzz_support.h"
#include "imaging/codecs/picture_conversion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int format = data[0] % 7;
    std::vector<std::uint8_t> encoded;
    const bool converted =
        convertPicture(fuzzBytes(data + 1, size - 1), format, QString(), encoded);
    fuzzCheck(converted == !encoded.empty());
    fuzzCheck(!converted || (format >= 1 && format <= 5));
    return 0;
}
