// Gallery column values through the decipher, with the real key of a gallery column (so a valid
// value from the corpus deciphers) and with a wrong one; and the input enciphered must decipher
// back to itself.

#include "fuzz_support.h"
#include "gallery/picture_cipher.h"

namespace {

const QString& pictureKey() {
    static const QString key = galleryKey(defaultGalleryKeyMaterial(), GalleryType::DoubleLayer, 1,
                                          GalleryColumn::Picture);
    return key;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView value = fuzzView(data, size);
    decipherPicture(value, pictureKey());
    fuzzCheck(decipherPicture(value, u"wrong key").isEmpty() || value.isEmpty());
    const std::vector<std::uint8_t> bytes = decipherPictureBytes(value, pictureKey());
    fuzzCheck(bytes.size() <= size);
    if (!value.isEmpty())
        fuzzCheck(decipherPicture(encipherPicture(value, pictureKey()), pictureKey()) == value);
    return 0;
}
