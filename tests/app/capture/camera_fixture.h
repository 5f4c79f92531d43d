#pragma once

#include <functional>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/capture/camera_controller.h"
#include "app/capture/subject_controller.h"
#include "capture/synthetic_video_source.h"
#include "capture_fixtures.h"
#include "main_window_fixture.h"
#include "widgets/canvas_widget.h"
#include "widgets/video_area.h"

namespace capture_fixture {

// A window keyed on green over a blue background, with a synthetic camera whose frames show the
// red person in front of the green backdrop. Shots go to a temporary folder of the test's own.
class CameraTest : public MainWindowTest {
protected:
    void SetUp() override {
        previousTemp = qgetenv("TMPDIR");
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tempFolder.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", tempFolder.path().toUtf8());
        writeCameraSettings();
    }
    // The settings file with the green key colour and the given further lines.
    void writeCameraSettings(const QByteArray& more = {}) {
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\n" + more);
    }
    void TearDown() override {
        window.reset();
        qputenv("TMPDIR", previousTemp);
        restore("XDG_RUNTIME_DIR", previousRuntime);
        MainWindowTest::TearDown();
    }

    void startWith(QStringList names) {
        camera = std::make_unique<SyntheticVideoSource>(names, greenBackdropPhoto(640, 480));
        writePictureSettings();
        window = std::make_unique<MainWindow>(
            AppEnvironment{runDirectory.path(), &messages, &fileDialogs, &desktop, camera.get()});
        window->show();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        canvas("画板1_背景").setBackgroundPicture(imageBytesFromQImage(blue));
    }

    Canvas& canvas(const char* name) { return control<CanvasWidget>(*window, name)->canvas(); }
    QPushButton* previewButton() { return control<QPushButton>(*window, "按钮_视频预览"); }
    VideoArea* videoArea() { return control<VideoArea>(*window, "视频设备"); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Runs the event loop until `done` holds or `ms` have passed; whether it holds.
    static bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QTest::qWait(10);
        return done();
    }
    template <class T> T& controller() { return *window->findChild<T*>(); }
    // The messages' texts, in order.
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& message : messages.shown)
            texts << message.text;
        return texts;
    }
    // Puts back an environment variable as it was (unset when it was).
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Moves the subject (or, before there is one, the placement the next one would keep) right by
    // the move step, as the operator does.
    void moveRight() { click(control<QPushButton>(*window, "按钮_右移")); }
    // Loads a 320 x 240 photo of the person through 按钮_加载.
    void loadPhoto() {
        fileDialogs.chosen = runFile(QStringLiteral("person.bmp"));
        writeFile(fileDialogs.chosen, bitmapBytes(greenBackdropPhoto(320, 240)));
        click(control<QPushButton>(*window, "按钮_加载"));
    }
    // Whether the person of a greenBackdropPhoto of `photo` size shows where the photo is drawn
    // over `placed`.
    ::testing::AssertionResult personDrawnAt(QSize photo, QRect placed, double slack = 1.0) {
        const QRect person(photo.width() / 4, photo.height() / 4, photo.width() / 2,
                           photo.height() / 2);
        return drawnAt(drawnPerson(*window), person, photo, placed, slack);
    }
    // The file of the shot that is the subject now.
    QString shotFile() { return controller<SubjectController>().subjectFilePath(); }

    QByteArray previousTemp;
    QByteArray previousRuntime;
    QTemporaryDir tempFolder;
    std::unique_ptr<SyntheticVideoSource> camera;
    std::unique_ptr<MainWindow> window;
};

} // namespace capture_fixture
