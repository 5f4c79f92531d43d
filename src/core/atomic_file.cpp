#include "core/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Bounds the buffer arithmetic; far beyond any file this program reads whole.
constexpr qint64 kMaxBytesLimit = qint64{1} << 40;
constexpr std::size_t kGrowthStep = 64 * 1024;
constexpr int kNameAttempts = 100;

// A new file beside `target` under a random hidden name, opened for writing; -1 with errno set
// when none could be made. Mode 0666 less the umask, as any new file of the user's.
int createBeside(const QString& target, QByteArray& name) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = QFile::encodeName(info.dir().filePath(
            QStringLiteral(".%1.%2.new")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes everything, then makes it durable; 0 or the error number of the step that failed.
int writeAndSync(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

int writeFileAtomicallyOrError(const QString& path, std::span<const std::uint8_t> bytes) {
    QByteArray temporary;
    const int fd = createBeside(path, temporary);
    if (fd < 0)
        return errno != 0 ? errno : EEXIST;
    int error = writeAndSync(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    return writeFileAtomicallyOrError(path, bytes) == 0;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())));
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
