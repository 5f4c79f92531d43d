#pragma once

#include <QString>

// The event gallery's PIN is kept only as a libsodium password hash; checking one takes a
// noticeable moment and memory, so checks run one at a time.
QString hashedPin(const QString& pin);
bool pinMatches(const QString& pin, const QString& hash);
// A PIN the operator may set: 4 to 12 digits.
bool acceptablePin(const QString& pin);
