#pragma once

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/composition/preview_window.h"
#include "composition/picture_colours.h"
#include "core/atomic_file.h"
#include "gallery/gallery_window_fixture.h"
#include "modal_window.h"
#include "test_pictures.h"
#include "widgets/colour_picker.h"

using picture_colours::kBlue;
using picture_colours::kKey;
using picture_colours::kRed;

// A main window with a subject on a key-coloured backdrop and a blue gallery picture chosen, as
// the operator chooses them: the photo loaded with 按钮_加载, the key colour picked and the
// picture released in the strip's first slot.
class FinishedPictureTest : public GalleryWindowTest {
protected:
    void SetUp() override {
        GalleryWindowTest::SetUp();
        fileDialogs.chosen = runFile(QStringLiteral("person.bmp"));
        ASSERT_TRUE(writeFileAtomically(
            fileDialogs.chosen, bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed)))));
        click("按钮_加载");
        auto* picker = control<ColourPicker>(*window, "颜色选择器1");
        picker->setChooser([](const QColor&, QWidget*) { return toQColor(kKey); });
        picker->click();

        const QString gallery = runFile(galleryFileName(GalleryType::SingleLayer, 1));
        ASSERT_TRUE(createGalleryFile(gallery));
        {
            GalleryConnection connection;
            ASSERT_TRUE(connection.openGallery(gallery));
            QImage blue(1024, 768, QImage::Format_RGB32);
            blue.fill(toQColor(kBlue));
            const std::vector<std::uint8_t> bytes = imageBytesFromQImage(blue).takeBytes();
            ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(),
                                        GalleryType::SingleLayer, 1, QStringLiteral("blue"),
                                        QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size()))));
        }
        chooseCategory(1);
        QTest::mouseRelease(slot(1), Qt::LeftButton, {}, QPoint(100, 75));
        ASSERT_TRUE(messages.shown.empty());
    }

    // Clicks 按钮_预览 and runs `whileOpen` on the open preview before the event loop goes on.
    void preview(const std::function<void(PreviewWindow&)>& whileOpen) {
        EXPECT_TRUE(clickAndWhileOpen(control<QPushButton>(*window, "按钮_预览"), whileOpen))
            << "the preview opened";
    }
};
