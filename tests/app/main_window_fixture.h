#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/main_window.h"
#include "core/booth_settings.h"
#include "platform/recording_services.h"
#include "skin/skin.h"
#include "test_printing.h"
#include "widgets/canvas_widget.h"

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
        writePictureSettings();
        return std::make_unique<MainWindow>(environment());
    }

    // Adds to the settings file what screenPicture and autoFraming ask for, keeping what the
    // test wrote there; the window reads it as it opens.
    void writePictureSettings() const {
        BoothSettings settings(settingsPath());
        if (screenPicture) {
            settings.setRefinedMatte(false);
            settings.setFinishedWidth(1024);
        }
        if (autoFraming)
            settings.setAutoFraming(*autoFraming);
    }

    // The window starts cutting out with the key mask and making 1024 x 768 pictures (kxfs=0 and
    // cpcc=1024 in the settings file): the pictures most tests compare against. Tests of the
    // matte and the print sizes turn it off before start() and leave it to what they wrote.
    bool screenPicture = true;
    // A new subject lands unmoved at a tenth of its size (zdgt=0): the placement most tests count
    // on. Tests of the framing leave it to what they wrote in the settings file (nullopt).
    std::optional<bool> autoFraming = false;

    QTemporaryDir runDirectory;
    RecordingMessageService messages;
    RecordingFileDialogService fileDialogs;
    RecordingDesktopService desktop;
    TestPrinting printing{messages, settingsPath()};
};

// Where the person shows on the subject layer 画板2_前景: the bounding box of the pixels that are
// neither the green backdrop nor the empty layer's white or black (the people of these tests are
// red to purple); empty without a subject.
inline QRect drawnPerson(QWidget& window) {
    const QImage layer = window.findChild<CanvasWidget*>(QStringLiteral("画板2_前景"))
                             ->canvas()
                             .content()
                             .convertToFormat(QImage::Format_RGB32);
    QRect drawn;
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qGreen(line[x]) < 128 && std::max(qRed(line[x]), qBlue(line[x])) > 100)
                drawn |= QRect(x, y, 1, 1);
    }
    return drawn;
}

// Whether `drawn` is where `part` of a `photo`-sized picture lands when the picture is drawn over
// `placed`, to within `slack` pixels on every side (scaling smooths the edges).
inline ::testing::AssertionResult drawnAt(QRect drawn, QRect part, QSize photo, QRect placed,
                                          double slack = 1.0) {
    const double sx = double(placed.width()) / photo.width();
    const double sy = double(placed.height()) / photo.height();
    const QRectF expected(placed.x() + part.x() * sx, placed.y() + part.y() * sy, part.width() * sx,
                          part.height() * sy);
    const QRectF seen(drawn); // from its left edge to past its last pixel
    const bool near = std::abs(seen.left() - expected.left()) <= slack &&
                      std::abs(seen.top() - expected.top()) <= slack &&
                      std::abs(seen.right() - expected.right()) <= slack &&
                      std::abs(seen.bottom() - expected.bottom()) <= slack;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "drawn at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
           << drawn.height() << ", expected about " << expected.x() << "," << expected.y() << " "
           << expected.width() << "x" << expected.height();
}

// The window's control of that name and class, or null.
template <class T> T* control(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromUtf8(name));
}

inline void click(QWidget& window, const char* button) {
    auto* found = control<QPushButton>(window, button);
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
}

// Lets the window's events run until `condition` holds, for up to five seconds; whether it held.
inline bool settle(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 500 && !condition(); ++tries)
        QTest::qWait(10);
    return condition();
}

// Loads an 800 x 600 photo saved at `path` through 加载: a red person on a green backdrop.
inline void loadPerson(QWidget& window, RecordingFileDialogService& dialogs, const QString& path) {
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(Qt::green);
    QPainter(&photo).fillRect(200, 150, 400, 300, Qt::red);
    ASSERT_TRUE(photo.save(path));
    dialogs.chosen = path;
    click(window, "按钮_加载");
}
