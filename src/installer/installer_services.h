#pragma once

#include <QString>

class QWidget;
struct FolderBrowseRequest;

// Message boxes, behind an interface so that tests read the messages instead of blocking on a
// modal box.
class InstallerMessages {
public:
    virtual ~InstallerMessages() = default;

    // An information box with one OK button; returns when the user closes it.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The folder-picking dialog, behind an interface so that tests choose folders without one.
class FolderDialog {
public:
    virtual ~FolderDialog() = default;

    // The chosen folder's path as the dialog gives it, or an empty string when cancelled.
    virtual QString existingFolder(const FolderBrowseRequest& request) = 0;
};

// The real message box (QMessageBox).
class QtInstallerMessages : public InstallerMessages {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
};

// The real folder dialog (QFileDialog::getExistingDirectory).
class QtFolderDialog : public FolderDialog {
public:
    QString existingFolder(const FolderBrowseRequest& request) override;
};
