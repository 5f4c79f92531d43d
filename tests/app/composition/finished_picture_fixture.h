#pragma once

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/composition/preview_window.h"
#include "composition/picture_colours.h"
#include "imaging/bitmap_conversion.h"
#include "main_window_fixture.h"
#include "modal_window.h"
#include "test_pictures.h"
#include "widgets/colour_picker.h"

using picture_colours::kBlue;
using picture_colours::kKey;
using picture_colours::kRed;

// A main window with a subject on a key-coloured backdrop and a blue gallery picture chosen.
class FinishedPictureTest : public MainWindowTest {
protected:
    void SetUp() override {
        window = start();
        window->show();
        SubjectState& subject = window->state().subject;
        subject.subjectPicture =
            loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
        subject.subjectWidth = 2000;
        subject.subjectHeight = 1500;
        window->state().keyColour = kKey;
        control<ColourPicker>(*window, "颜色选择器1")->setColour(kKey);
        QImage blue(1024, 768, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        window->state().backgroundPicture = imageBytesFromQImage(blue).takeBytes();
    }

    // Clicks 按钮_预览 and runs `whileOpen` on the open preview before the event loop goes on.
    void preview(const std::function<void(PreviewWindow&)>& whileOpen) {
        EXPECT_TRUE(clickAndWhileOpen(control<QPushButton>(*window, "按钮_预览"), whileOpen))
            << "the preview opened";
    }

    std::unique_ptr<MainWindow> window;
};
