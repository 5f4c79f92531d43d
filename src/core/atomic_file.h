#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QString>

// Writes the bytes to a temporary file in the target's folder and renames it into place, so the
// target holds either its old content or all of the new, never a part. False when any step fails;
// the target is then as it was.
bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);

// The whole file, or nothing when it is missing, unreadable or larger than `maxBytes`.
std::vector<std::uint8_t> readWholeFile(const QString& path, qint64 maxBytes = qint64{512} << 20);
