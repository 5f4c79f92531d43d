#pragma once

#include <QString>

class QWidget;

// The folder-picking dialog, behind an interface so that tests choose folders without one.
class FolderDialogService {
public:
    virtual ~FolderDialogService() = default;

    // A dialog titled `title` that lists folders only and opens at `startFolder` (empty: the
    // current folder). Returns the chosen folder's path as the dialog gives it, or an empty string
    // when the operator cancels. Without a `parent` the dialog is not modal: the other windows stay
    // usable while it is open, and the call returns when it closes.
    virtual QString existingFolder(QWidget* parent, const QString& title,
                                   const QString& startFolder) = 0;
};

// The real dialog (QFileDialog in directory mode).
class QtFolderDialogService : public FolderDialogService {
public:
    QString existingFolder(QWidget* parent, const QString& title,
                           const QString& startFolder) override;
};
