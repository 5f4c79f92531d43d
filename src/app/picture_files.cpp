/*
 * Proposes a dated name for a new picture and writes picture bytes to disk, reporting a failure as
 * text to show.
 */
#include "app/picture_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString proposedPicturePath(QStringView prefix) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures location may be empty or not exist; the home folder then takes its place.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name =
        QStringLiteral("%1_%2.jpg")
            .arg(prefix, QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss"));
    return QDir(folder).filePath(name);
}

// Returns an empty string on success, otherwise the reason.
QString writePictureFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹不存在");
    // QSaveFile writes to a temporary file, so an existing picture stays intact until commit
    // succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return folder.isWritable() ? file.errorString() : QStringLiteral("文件夹不可写");
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        // The reason is read before cancelWriting, while it still describes the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}
