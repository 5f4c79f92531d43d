#include "core/atomic_file.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>

namespace {

// Bounds the buffer arithmetic; far beyond any file this program reads whole.
constexpr qint64 kMaxBytesLimit = qint64{1} << 40;
constexpr std::size_t kGrowthStep = 64 * 1024;

} // namespace

bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool openRegularFile(QFile& file, const QString& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
    // for a regular file, and everything else is closed again before any read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> readWholeFile(const QString& path, qint64 maxBytes) {
    QFile file;
    if (maxBytes < 0 || !openRegularFile(file, path) || file.size() > maxBytes)
        return {};
    // Reads to the end of the file but stops one byte past the limit; the buffer starts at the
    // size the file had when opened and grows only if the file does.
    const auto limit = static_cast<std::size_t>(std::min(maxBytes, kMaxBytesLimit) + 1);
    std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(file.size()) + 1, limit));
    std::size_t total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total == limit)
                break;
            bytes.resize(std::min(limit, std::max(total * 2, kGrowthStep)));
        }
        const qint64 read = file.read(reinterpret_cast<char*>(bytes.data() + total),
                                      static_cast<qint64>(bytes.size() - total));
        if (read < 0)
            return {};
        if (read == 0)
            break;
        total += static_cast<std::size_t>(read);
    }
    if (total == limit)
        return {};
    bytes.resize(total);
    return bytes;
}
