#include "sharing/share_token.h"

#include <array>

#include <sodium.h>

namespace {

constexpr int kTokenBytes = 16;
constexpr int kTokenLength = 22;
constexpr int kCodeLength = 6;
constexpr char kCodeAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::uint32_t kCodeAlphabetSize = sizeof(kCodeAlphabet) - 1;

bool isTokenCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool isCodeCharacter(QChar c) {
    for (std::uint32_t i = 0; i < kCodeAlphabetSize; ++i)
        if (c == QLatin1Char(kCodeAlphabet[i]))
            return true;
    return false;
}

} // namespace

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray newShareToken() {
    if (!sodiumReady())
        return {};
    std::array<unsigned char, kTokenBytes> random{};
    randombytes_buf(random.data(), random.size());
    const QByteArray token =
        QByteArray(reinterpret_cast<const char*>(random.data()), kTokenBytes)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    sodium_memzero(random.data(), random.size());
    return token;
}

bool hasTokenShape(QByteArrayView text) {
    if (text.size() != kTokenLength)
        return false;
    for (char c : text)
        if (!isTokenCharacter(c))
            return false;
    return true;
}

QString newShortCode() {
    if (!sodiumReady())
        return {};
    QString code;
    for (int i = 0; i < kCodeLength; ++i)
        code += QLatin1Char(kCodeAlphabet[randombytes_uniform(kCodeAlphabetSize)]);
    return code;
}

QString typedShortCode(QStringView typed) {
    if (typed.size() > 32)
        return {};
    QString code;
    for (QChar c : typed) {
        if (c.isSpace() || c == u'-')
            continue;
        c = c.toUpper();
        if (!isCodeCharacter(c))
            return {};
        code += c;
    }
    return code.size() == kCodeLength ? code : QString();
}
