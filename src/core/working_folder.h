#pragma once

#include <cstdint>
#include <span>

#include <QString>
#include <QStringList>
#include <QStringView>

// A private folder for the files the running program makes for its own use (camera shots, burst
// shots). It is made on first use with a name no other run has (mkdtemp, mode 0700) under the
// user's runtime folder ($XDG_RUNTIME_DIR) or, without one, the user's cache folder, so no other
// user can read it or put anything in it. Every file is created new under a name of its own
// (O_CREAT | O_EXCL | O_NOFOLLOW): an existing file or link is never written through or reused,
// and no file written here ever replaces another. The folder and the files go with the object.
class WorkingFolder {
public:
    // `base`: where the folder is made; empty for the user's runtime or cache folder.
    explicit WorkingFolder(QString base = {});
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // Writes `bytes` whole into a new file "<stem>_<n>.<suffix>" (n counts up over the run) and
    // returns its path; empty when it could not be written, with the reason in failure().
    QString writeNewFile(QStringView stem, QStringView suffix, std::span<const std::uint8_t> bytes);
    // Removes a file this object wrote; other paths are left alone.
    void removeFile(const QString& path);

    // The folder, once made; empty before.
    const QString& path() const { return path_; }
    // Why the last write failed, for a message: names the folder and the reason.
    const QString& failure() const { return failure_; }

private:
    bool makeFolder();
    QString baseFolder() const;

    QString base_;
    QString path_;
    QString failure_;
    QStringList written_;
    qint64 serial_ = 0;
};
