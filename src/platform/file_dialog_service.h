#pragma once

#include <QString>

class QWidget;

// File dialogs, behind an interface so that tests choose files without a modal dialog.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // An open-file dialog; `filter` is in Qt's form ("JPGE(*.jpg);;BMP(*.bmp)"). Returns the chosen
    // path, or an empty string when the operator cancels.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    // A save-file dialog starting at `proposedPath` (folder and file name). Returns the chosen
    // path, or an empty string when the operator cancels.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& proposedPath) = 0;
    // The same, also giving the entry of `filter` chosen in the dialog's type list (empty when
    // unknown). The dialog does not ask about replacing a file: the caller, who settles the final
    // name and what else goes beside it, asks.
    virtual QString saveFileOfType(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& proposedPath, QString& chosenFilter) {
        chosenFilter.clear();
        return saveFile(parent, title, filter, proposedPath);
    }
};

// The real dialog (QFileDialog).
class QtFileDialogService : public FileDialogService {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& proposedPath) override;
    QString saveFileOfType(QWidget* parent, const QString& title, const QString& filter,
                           const QString& proposedPath, QString& chosenFilter) override;
};
