#pragma once

#include <QFileInfo>

#include "gallery_strip_driver.h"
#include "main_window_fixture.h"

// A main window over a run directory that the test fills with gallery files (before or after the
// window starts).
class GalleryWindowTest : public MainWindowTest, protected GalleryStripDriver {
protected:
    void SetUp() override {
        window = start();
        window->show();
    }

    QWidget& stripRoot() override { return *window; }
    QString stripRunFile(const QString& name) const override { return runFile(name); }

    std::unique_ptr<MainWindow> window;
};
