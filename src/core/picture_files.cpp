/*
 * Proposes a dated path for a new picture and writes picture bytes to a given path, handing
 * failures back as Chinese text.
 */
#include "core/picture_files.h"

#include <cerrno>
#include <csignal>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/atomic_file.h"
#include "core/file_error_text.h"

QString proposedPicturePath(QStringView prefix) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name =
        QStringLiteral("%1_%2.jpg")
            .arg(prefix, QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss"));
    return QDir(folder).filePath(name);
}

QString writePictureFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹不存在");
    const int error = writeFileAtomicallyOrError(path, bytes);
    // These two codes are caught before fileErrorText, whose wording speaks of write permission
    // and not of the folder.
    if (error == EACCES || error == EPERM)
        return QStringLiteral("文件夹不可写");
    return error == 0 ? QString() : fileErrorText(error);
}

void ignoreFileSizeSignal() {
    // The write then fails with EFBIG, which fileErrorText has a text for.
    std::signal(SIGXFSZ, SIG_IGN);
}
