#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/recording_services.h"
#include "test_printing.h"
#include "skin/skin.h"

// A main window started in an empty temporary run directory, with recording services.
class MainWindowTest : public ::testing::Test {
protected:
    // A skin is put on the whole application; later tests start from the plain look.
    void TearDown() override { applySkin(0); }

    QString runFile(const QString& name) const { return runDirectory.filePath(name); }
    QString settingsPath() const { return runFile(QStringLiteral("pzsz.ini")); }

    void writeSettings(const QByteArray& text) const {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray settingsBytes() const {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What start() gives the window: the run directory and the recording services.
    AppEnvironment environment() {
        return {runDirectory.path(), &messages, &fileDialogs, &desktop, nullptr, &printing.desk};
    }

    std::unique_ptr<MainWindow> start() {
        auto window = std::make_unique<MainWindow>(environment());
        if (screenPicture) {
            window->state().refinedMatte = false;
            window->state().finishedWidth = 1024;
        }
        if (autoFraming)
            window->state().autoFraming = *autoFraming;
        return window;
    }

    // The window starts cutting out with the key mask and making 1024 x 768 pictures, as kxfs=0
    // and cpcc=1024 in the settings make it: the pictures most tests compare against. Tests of
    // the matte and the print sizes turn it off before start() and the window reads the settings.
    bool screenPicture = true;
    // A new subject lands unmoved at a tenth of its size, as zdgt=0 makes it: the placement most
    // tests count on. Tests of the framing leave it to the settings file (nullopt).
    std::optional<bool> autoFraming = false;

    QTemporaryDir runDirectory;
    RecordingMessageService messages;
    RecordingFileDialogService fileDialogs;
    RecordingDesktopService desktop;
    TestPrinting printing{messages, settingsPath()};
};

// The window's control of that name and class, or null.
template <class T> T* control(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromUtf8(name));
}
