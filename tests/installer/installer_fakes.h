#pragma once

#include <vector>

#include <QString>

#include "installer/folder_browser.h"
#include "installer/installer_services.h"

// Services that record what the installer asked for instead of showing anything.

class RecordingInstallerMessages : public InstallerMessages {
public:
    struct Message {
        QWidget* parent;
        QString title;
        QString text;
    };

    void information(QWidget* parent, const QString& title, const QString& text) override {
        shown.push_back({parent, title, text});
    }

    std::vector<Message> shown;
};

class RecordingFolderDialog : public FolderDialog {
public:
    QString existingFolder(const FolderBrowseRequest& request) override {
        asked.push_back(request);
        return chosen;
    }

    std::vector<FolderBrowseRequest> asked;
    QString chosen; // empty: the user cancels
};
