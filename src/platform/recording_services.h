#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "platform/desktop_service.h"
#include "platform/file_dialog_service.h"
#include "platform/folder_dialog_service.h"
#include "platform/message_service.h"

// Services that record what a window asked for instead of showing anything.

class RecordingMessageService : public MessageService {
public:
    struct Message {
        QWidget* parent;
        QString title;
        QString text;
        bool question;
        bool cancelIsDefault = false; // a question whose default button is Cancel
    };

    void information(QWidget* parent, const QString& title, const QString& text) override {
        shown.push_back({parent, title, text, false});
    }
    bool question(QWidget* parent, const QString& title, const QString& text) override {
        shown.push_back({parent, title, text, true});
        return answer;
    }
    bool questionCancelFirst(QWidget* parent, const QString& title, const QString& text) override {
        shown.push_back({parent, title, text, true, true});
        return answer;
    }

    std::vector<Message> shown;
    bool answer = true; // what every question is answered
};

class RecordingFileDialogService : public FileDialogService {
public:
    struct Request {
        QString title;
        QString filter;
        QString proposedPath; // save dialogs only
    };

    QString openFile(QWidget*, const QString& title, const QString& filter) override {
        asked.push_back({title, filter, {}});
        return chosen;
    }
    QString saveFile(QWidget*, const QString& title, const QString& filter,
                     const QString& proposedPath) override {
        asked.push_back({title, filter, proposedPath});
        return chosenSave;
    }
    QString saveFileOfType(QWidget* parent, const QString& title, const QString& filter,
                           const QString& proposedPath, QString& chosenFilter) override {
        chosenFilter = chosenSaveFilter;
        return saveFile(parent, title, filter, proposedPath);
    }

    std::vector<Request> asked;
    QString chosen;           // empty: the operator cancels
    QString chosenSave;       // the same for save dialogs
    QString chosenSaveFilter; // the type list's entry of a save dialog; empty: unknown
};

class RecordingDesktopService : public DesktopService {
public:
    bool openUrl(const QUrl& url) override {
        if (whenOpening)
            whenOpening(url);
        opened.push_back(url);
        return true;
    }

    std::vector<QUrl> opened;
    // Runs at the moment of each request, to look at the window then.
    std::function<void(const QUrl&)> whenOpening;
};

class RecordingFolderDialogService : public FolderDialogService {
public:
    struct Request {
        QWidget* parent;
        QString title;
        QString startFolder;
    };

    QString existingFolder(QWidget* parent, const QString& title,
                           const QString& startFolder) override {
        asked.push_back({parent, title, startFolder});
        return chosen;
    }

    std::vector<Request> asked;
    QString chosen; // empty: the operator cancels
};

