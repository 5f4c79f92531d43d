/*
 * Checks, hashes and verifies gallery PINs with libsodium; a hash that could not be made is an
 * empty string, which pinMatches refuses.
 */
#include "sharing/pin_hash.h"

#include <mutex>

#include <sodium.h>

#include "sharing/share_token.h"

namespace {

// A quarter of libsodium's interactive memory: a booth checks few PINs, one at a time.
constexpr std::size_t kMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE / 4;
constexpr unsigned long long kPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;

} // namespace

bool acceptablePin(const QString& pin) {
    if (pin.size() < 4 || pin.size() > 12)
        return false;
    // Compares against ASCII digits, so full-width and other Unicode digits are refused.
    for (QChar c : pin)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString hashedPin(const QString& pin) {
    if (!sodiumReady() || !acceptablePin(pin))
        return {};
    const QByteArray bytes = pin.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The string written also holds the salt and the cost settings, so verifying needs neither
    // constant and older hashes still match after a change to them.
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), kPasses, kMemory) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool pinMatches(const QString& pin, const QString& hash) {
    static std::mutex oneAtATime;
    if (!sodiumReady() || hash.isEmpty() || pin.size() > 64 ||
        hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = pin.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // Taken after the cheap refusals, so those never queue behind a running check.
    std::lock_guard lock(oneAtATime);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), bytes.size()) == 0;
}
