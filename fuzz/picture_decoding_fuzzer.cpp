// Picture bytes through every decoder the loaders use: the header probe (also on a short head, as
// the file probe reads one), the full decode under both PNG policies, TIFF, and the subject loader
// (EXIF orientation and the reduced-scale JPEG decode).

#include <algorithm>

#include "capture/subject_file.h"
#include "fuzz_support.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/tiff_codec.h"

namespace {

void checkDecoded(const QImage& image) {
    if (!image.isNull())
        fuzzCheck(isAcceptedPictureSize(image.width(), image.height()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzBytes(data, size);
    pictureSize(bytes.first(std::min<std::size_t>(size, 64)), PngPolicy::Refuse);
    pictureSize(bytes, PngPolicy::Refuse);
    const QSize declared = pictureSize(bytes, PngPolicy::Accept);
    fuzzCheck(declared.isEmpty() || isAcceptedPictureSize(declared.width(), declared.height()));
    checkDecoded(decodePicture(bytes, PngPolicy::Accept));
    if (looksLikeTiff(bytes))
        checkDecoded(decodeTiff(bytes));
    const SubjectFile subject = loadSubjectPicture(bytes);
    fuzzCheck(subject.isLoaded() == !subject.naturalSize.isEmpty());
    return 0;
}
