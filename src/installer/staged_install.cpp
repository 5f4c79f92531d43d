#include "installer/staged_install.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "installer/entry_path.h"

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString reason(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

QString withSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

StagedInstall::StagedInstall(const QString& targetFolder)
    : target_(withSlash(targetFolder)),
      staging_(target_ + QStringLiteral(".lumivex-setup-XXXXXX")) {}

StagedInstall::~StagedInstall() = default;

bool StagedInstall::prepare(const QString& relative, bool directory, QString& path) {
    path = staging_.path() + QStringLiteral("/new/") + relative;
    if (!preparedSet_.contains(relative)) {
        preparedSet_.insert(relative);
        prepared_.push_back({relative, directory});
    }
    const QString folder = directory ? path : QFileInfo(path).path();
    if (stagedFolders_.contains(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    stagedFolders_.insert(folder);
    return true;
}

StagedInstall::Failure StagedInstall::commit(const QStringList& keptFiles) {
    for (const Prepared& item : prepared_) {
        const Failure failure = item.directory
                                    ? makeFolders(item.relative)
                                    : place(item.relative, keptFiles.contains(item.relative));
        if (failure.problem != EntryProblem::None) {
            undo();
            return failure;
        }
    }
    done_.clear();
    return {};
}

// Makes the folders of `relative` in the target one level at a time, refusing to go through a
// symbolic link.
StagedInstall::Failure StagedInstall::makeFolders(const QString& relative) {
    qsizetype end = 0;
    while (end != relative.size()) {
        end = relative.indexOf(u'/', end + 1);
        if (end < 0)
            end = relative.size();
        const QString level = relative.left(end);
        if (checkedFolders_.contains(level))
            continue;
        const QString path = target_ + level;
        const QFileInfo info(path);
        if (info.isSymLink())
            return {EntryProblem::SymbolicLink, relative, {}};
        if (info.exists() && !info.isDir())
            return {EntryProblem::FolderNotCreatable, relative, QStringLiteral("已有同名的文件")};
        if (!info.exists()) {
            std::error_code error;
            if (!fs::create_directory(fsPath(path), error))
                return {EntryProblem::FolderNotCreatable, relative, reason(error)};
            done_.push_back({Step::MadeFolder, path, {}});
        }
        checkedFolders_.insert(level);
    }
    return {};
}

// Moves one staged file into place. A link in its place is refused rather than replaced, so that
// a link planted below the target is never mistaken for the program.
StagedInstall::Failure StagedInstall::place(const QString& relative, bool kept) {
    if (const qsizetype slash = relative.lastIndexOf(u'/'); slash > 0) {
        if (Failure failure = makeFolders(relative.left(slash));
            failure.problem != EntryProblem::None) {
            failure.relative = relative;
            return failure;
        }
    }
    const QString path = target_ + relative;
    if (!liesInside(target_, path))
        return {EntryProblem::UnsafeName, relative, {}};
    const QFileInfo existing(path);
    if (existing.isSymLink())
        return {EntryProblem::SymbolicLink, relative, {}};
    if (existing.isDir())
        return {EntryProblem::WriteFailed, relative, QStringLiteral("已有同名的文件夹")};
    if (existing.exists() && kept)
        return {};
    QString detail;
    if (existing.exists() && !moveAside(path, relative, detail))
        return {EntryProblem::WriteFailed, relative, detail};
    std::error_code error;
    fs::rename(fsPath(staging_.path() + QStringLiteral("/new/") + relative), fsPath(path), error);
    if (error)
        return {EntryProblem::WriteFailed, relative, reason(error)};
    if (!existing.exists())
        done_.push_back({Step::Added, path, {}});
    return {};
}

// Moves an earlier file out of the way into the staging folder, where it waits until the whole
// installation is in place.
bool StagedInstall::moveAside(const QString& path, const QString& relative, QString& detail) {
    const QString backup = staging_.path() + QStringLiteral("/old/") + relative;
    std::error_code error;
    fs::create_directories(fsPath(QFileInfo(backup).path()), error);
    if (!error)
        fs::rename(fsPath(path), fsPath(backup), error);
    if (error) {
        detail = reason(error);
        return false;
    }
    done_.push_back({Step::Replaced, path, backup});
    return true;
}

// Undoes the moves in reverse order. Should an earlier file fail to come back, the staging folder
// is kept so that it is not lost.
void StagedInstall::undo() {
    bool whole = true;
    for (auto step = done_.rbegin(); step != done_.rend(); ++step) {
        std::error_code error;
        switch (step->kind) {
        case Step::MadeFolder:
            fs::remove(fsPath(step->path), error);
            error.clear(); // an empty folder left over loses nothing
            break;
        case Step::Added:
            fs::remove(fsPath(step->path), error);
            break;
        case Step::Replaced:
            fs::rename(fsPath(step->backup), fsPath(step->path), error);
            break;
        }
        whole = whole && !error;
    }
    done_.clear();
    checkedFolders_.clear();
    if (!whole)
        staging_.setAutoRemove(false);
}
