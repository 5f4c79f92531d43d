#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The secret part of a guest link: 128 random bits from libsodium, written as 22 characters of
// URL-safe base64 without padding.
QByteArray newShareToken();
// Whether the text has a token's shape (22 URL-safe base64 characters). Anything else is never
// looked up.
bool hasTokenShape(QByteArrayView text);

// The code a guest can type: 6 characters from an alphabet without 0, O, 1 and I.
QString newShortCode();
// What the guest typed, upper-cased with spaces and dashes dropped; empty when it cannot be a code.
QString typedShortCode(QStringView typed);

// libsodium ready for use (safe to call from any thread, any number of times).
bool sodiumReady();
