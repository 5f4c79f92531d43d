/*
 * Seals pictures into stored values and opens them again, both with a secret key derived afresh
 * from the key text on each call. Sealing writes a version byte and a random nonce ahead of the
 * sealed bytes, and opening reads both back from there. The two opening functions share openValue
 * and differ only in the buffer type they ask for, so the checks exist once.
 */
#include "gallery/picture_cipher.h"

#include <array>
#include <cstdint>

#include <sodium.h>

namespace {

// openValue refuses values whose first byte differs, so changing this makes everything already
// stored unreadable.
constexpr std::uint8_t kFormatVersion = 1;
constexpr qsizetype kHeaderSize = 1 + crypto_secretbox_NONCEBYTES;
// Keeps the key derivation of this program apart from any other use of the same text.
constexpr std::array<unsigned char, 16> kDerivationContext{'l', 'u', 'm', 'i', 'v', 'e', 'x', '-',
                                                           'g', 'a', 'l', 'l', 'e', 'r', 'y', '1'};

using SecretKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool sodiumReady() {
    // sodium_init returns a negative number only on failure; the static runs it once and keeps the
    // answer for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes the derived key when it goes out of scope.
struct DerivedKey {
    SecretKey bytes{};
    ~DerivedKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

void deriveKey(QStringView key, DerivedKey& derived) {
    const QByteArray text = key.toUtf8();
    // The context goes in as the hash key, so changing one letter of it gives other secret keys
    // and old values no longer open.
    crypto_generichash(derived.bytes.data(), derived.bytes.size(),
                       reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()), kDerivationContext.data(),
                       kDerivationContext.size());
}

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

} // namespace

QByteArray encipherPicture(QByteArrayView picture, QStringView key) {
    if (picture.isEmpty() || key.isEmpty() || !sodiumReady())
        return {};
    DerivedKey derived;
    deriveKey(key, derived);
    // A 1000-byte picture gives 25 + 16 + 1000 = 1041 bytes.
    QByteArray value(kHeaderSize + crypto_secretbox_MACBYTES + picture.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(value.data());
    out[0] = kFormatVersion;
    // The nonce is stored unencrypted because opening needs it.
    randombytes_buf(out + 1, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + kHeaderSize, bytesOf(picture),
                          static_cast<unsigned long long>(picture.size()), out + 1,
                          derived.bytes.data());
    return value;
}

namespace {

// Opens a value into a buffer of the picture's size that `make` returns; an empty buffer when
// the value does not open.
template <class Buffer, class Make>
Buffer openValue(QByteArrayView value, QStringView key, Make make) {
    // With 25 header and 16 tag bytes, 41 or fewer hold no picture; testing the size first also
    // keeps value[0] within bounds.
    if (key.isEmpty() || value.size() <= kHeaderSize + crypto_secretbox_MACBYTES ||
        static_cast<std::uint8_t>(value[0]) != kFormatVersion || !sodiumReady())
        return {};
    DerivedKey derived;
    deriveKey(key, derived);
    const unsigned char* in = bytesOf(value);
    const qsizetype sealedSize = value.size() - kHeaderSize;
    Buffer picture = make(sealedSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(picture.data()),
                                   in + kHeaderSize, static_cast<unsigned long long>(sealedSize),
                                   in + 1, derived.bytes.data()) != 0)
        return {};
    return picture;
}

} // namespace

QByteArray decipherPicture(QByteArrayView value, QStringView key) {
    return openValue<QByteArray>(
        value, key, [](qsizetype size) { return QByteArray(size, Qt::Uninitialized); });
}

std::vector<std::uint8_t> decipherPictureBytes(QByteArrayView value, QStringView key) {
    return openValue<std::vector<std::uint8_t>>(value, key, [](qsizetype size) {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(size));
    });
}
