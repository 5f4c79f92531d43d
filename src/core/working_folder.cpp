/*
 * Makes a private folder when the first file is written and lists the files it completes there, so
 * that the destructor can delete them and then the folder. writeNewFile() goes through
 * makeFolder() each time, which keeps path_ while that folder still passes isPrivateFolder() and
 * otherwise makes another. Either one leaves the reason for a failure in failure_, and a completed
 * write clears it.
 */
#include "core/working_folder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/file_error_text.h"

namespace {

constexpr QStringView kFolderPattern = u"lumivex-XXXXXX";
// Names taken by something else (only this user can put anything there) are skipped, a bounded
// number of times.
constexpr int kNameAttempts = 100;

// Writes all of `bytes` to `fd`; the error number of the first failure, else 0.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, the next call sends 6 from
        // offset 4. A call interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A folder that is ours alone: a real folder (not a link), owned by this user, closed to others.
bool isPrivateFolder(const QByteArray& path) {
    struct stat status {};
    // lstat reports a link as itself, so it fails S_ISDIR. Mode 0700 & 077 is 0 and passes; 0750 &
    // 077 is 050 and fails.
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

} // namespace

WorkingFolder::WorkingFolder(QString base) : base_(std::move(base)) {}

WorkingFolder::~WorkingFolder() {
    for (const QString& file : written_)
        ::unlink(QFile::encodeName(file).constData());
    if (!path_.isEmpty())
        ::rmdir(QFile::encodeName(path_).constData()); // only when nothing else was put there
}

QString WorkingFolder::baseFolder() const {
    if (!base_.isEmpty())
        return base_;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

bool WorkingFolder::makeFolder() {
    // Tested again for each file, since the folder may have been deleted or had its mode changed
    // since the last one.
    if (!path_.isEmpty() && isPrivateFolder(QFile::encodeName(path_)))
        return true;
    const QString base = baseFolder();
    if (base.isEmpty()) {
        failure_ = QStringLiteral("找不到可以存放临时文件的文件夹");
        return false;
    }
    // The base may be shared; the folder made in it is new and closed to others either way.
    QDir().mkpath(base);
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(kFolderPattern.toString()));
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) {
        failure_ = QStringLiteral("临时文件夹“%1”无法写入（%2）")
                       .arg(QDir::toNativeSeparators(base), fileErrorText(errno));
        return false;
    }
    if (!isPrivateFolder(pattern)) {
        ::rmdir(pattern.constData());
        failure_ = QStringLiteral("临时文件夹“%1”不安全").arg(QDir::toNativeSeparators(base));
        return false;
    }
    path_ = QFile::decodeName(pattern);
    return true;
}

QString WorkingFolder::writeNewFile(QStringView stem, QStringView suffix,
                                    std::span<const std::uint8_t> bytes) {
    if (!makeFolder())
        return {};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // serial_ goes up on each attempt, so a taken name is not tried twice: if number 1 is
        // taken, the file gets number 2.
        const QString path =
            QDir(path_).filePath(QStringLiteral("%1_%2.%3").arg(stem).arg(++serial_).arg(suffix));
        const QByteArray native = QFile::encodeName(path);
        const int fd =
            ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another number; other errors end the call.
        if (fd < 0 && (errno == EEXIST || errno == ELOOP))
            continue;
        if (fd < 0) {
            failure_ = QStringLiteral("临时文件夹“%1”无法写入（%2）")
                           .arg(QDir::toNativeSeparators(path_), fileErrorText(errno));
            return {};
        }
        const int error = writeAll(fd, bytes);
        // close() can be the first to report a failed write, so its result counts too, though an
        // earlier write error takes precedence in the message.
        const int closeError = ::close(fd) == 0 ? 0 : errno;
        if (error != 0 || closeError != 0) {
            ::unlink(native.constData());
            failure_ = QStringLiteral("临时文件夹“%1”无法写入（%2）")
                           .arg(QDir::toNativeSeparators(path_),
                                fileErrorText(error != 0 ? error : closeError));
            return {};
        }
        // Listed only once complete; a partial file has already been unlinked above.
        written_.append(path);
        failure_.clear();
        return path;
    }
    failure_ = QStringLiteral("临时文件夹“%1”无法写入（%2）")
                   .arg(QDir::toNativeSeparators(path_), fileErrorText(EEXIST));
    return {};
}

void WorkingFolder::removeFile(const QString& path) {
    // The list decides, so the path must be the string writeNewFile() returned, and a second call
    // for it does nothing.
    if (written_.removeAll(path) > 0)
        ::unlink(QFile::encodeName(path).constData());
}
