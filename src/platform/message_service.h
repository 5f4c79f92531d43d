#pragma once

#include <QString>

class QWidget;

// Message boxes shown to the operator. The window asks through this interface so that tests can
// read the messages instead of blocking on a modal box.
class MessageService {
public:
    virtual ~MessageService() = default;

    // An information box with one OK button; returns when the operator closes it.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question box with OK and Cancel and the question icon; true for OK.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same with Cancel as the default button, for a step that cannot be undone: Enter or a
    // hasty click on the default button keeps everything. A service without default buttons asks
    // the plain question.
    virtual bool questionCancelFirst(QWidget* parent, const QString& title, const QString& text) {
        return question(parent, title, text);
    }
};

// The real boxes (QMessageBox).
class QtMessageService : public MessageService {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool questionCancelFirst(QWidget* parent, const QString& title, const QString& text) override;
};
