#pragma once

#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "installer/archive_extractor.h"

// An installation that becomes visible all at once: files are written into a staging folder inside
// the target folder (so on the same disk, where a move is a rename) and moved into place together.
// A move that fails undoes the moves made before it; the staging folder, with the earlier files
// that were replaced, is removed when the object goes.
class StagedInstall {
public:
    // Makes the staging folder inside `targetFolder`; see ok() and errorString().
    explicit StagedInstall(const QString& targetFolder);
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    bool ok() const { return staging_.isValid(); }
    QString errorString() const { return staging_.errorString(); }

    // Where the file or folder at `relative` is written before it is moved into place; its
    // folders exist once the call returns true.
    bool prepare(const QString& relative, bool directory, QString& path);

    // What failed while moving into place.
    struct Failure {
        EntryProblem problem = EntryProblem::None;
        QString relative;
        QString detail;
    };

    // Moves every prepared file into the target folder in the order prepared, making missing
    // folders (never through a link) and replacing earlier files; a file in `keptFiles` that
    // already exists is left alone. On failure everything done is undone.
    Failure commit(const QStringList& keptFiles);

private:
    struct Step {
        enum Kind { MadeFolder, Added, Replaced } kind;
        QString path;   // in the target folder
        QString backup; // Replaced: where the earlier file waits
    };

    Failure makeFolders(const QString& relative);
    Failure place(const QString& relative, bool kept);
    bool moveAside(const QString& path, const QString& relative, QString& detail);
    void undo();

    struct Prepared {
        QString relative;
        bool directory;
    };

    QString target_;
    QTemporaryDir staging_;
    std::vector<Prepared> prepared_; // in the order they were prepared
    QSet<QString> preparedSet_;
    QSet<QString> stagedFolders_;  // folders made in the staging folder
    QSet<QString> checkedFolders_; // target folders known to be real folders
    std::vector<Step> done_;
};
