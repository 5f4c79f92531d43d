#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes the bytes to a new file in the target's folder (created exclusively, never through a link)
// and renames it into place, so the target holds either its old content or all of the new, never
// a part. A link at the target's name is replaced itself; whatever it led to is left alone. False
// when any step fails; the target is then as it was.
bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);
// The same, giving the system's error number of the step that failed (0 when written).
int writeFileAtomicallyOrError(const QString& path, std::span<const std::uint8_t> bytes);
// The same for the bytes of a QByteArray.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Opens `path` (links followed) for reading into `file`, only when it is a regular file. A FIFO,
// socket or device is refused without ever blocking on it, also when one is put in the file's place
// between a look at the path and the open.
bool openRegularFile(QFile& file, const QString& path);

// The whole file, or nothing when it is missing, unreadable, not a regular file or larger than
// `maxBytes`. Never reads more than maxBytes + 1 bytes, so a file that grows while it is read is
// refused too.
std::vector<std::uint8_t> readWholeFile(const QString& path, qint64 maxBytes = qint64{512} << 20);
