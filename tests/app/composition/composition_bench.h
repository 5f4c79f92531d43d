#pragma once

#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/composition/edit_record_controller.h"
#include "app/composition/placement_controller.h"
#include "app/composition/preview_controller.h"
#include "app/composition/preview_window.h"
#include "app/composition/save_controller.h"
#include "booth_bench.h"
#include "composition/picture_colours.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"
#include "modal_window.h"
#include "test_pictures.h"

namespace composition_bench {

using picture_colours::kBlue;
using picture_colours::kKey;
using picture_colours::kRed;

// The composition feature on the bench: the placement panel, the preview and the save buttons,
// and the edit records written beside a saved picture, wired as the window wires them; a subject
// on a key-coloured backdrop and a blue gallery picture chosen.
class FinishedPictureBench : public BoothBench {
protected:
    void SetUp() override {
        new PlacementController(addPlacementControls(), *modes, state, *composition, &window);
        previewController = new PreviewController(
            PreviewControls{&window, addButton("按钮_预览", "预览", {40, 28}), outputMask, overlay},
            *modes, state, *composition, &window);
        auto* save = new SaveController(
            &window, addButton("按钮_保存", "保存", {40, 28}), environment, state,
            [this] { return previewController->finishedPicture(); }, &window);
        // Only the subject's file is asked for while a record is written.
        EditRecordActions actions{[](const QString&) { return false; }, [](Colour) {},
                                  [](const GalleryRow&, bool) {}, [] { return QString(); }};
        records = new EditRecordController(EditRecordControls{&window}, *modes, std::move(actions),
                                           environment, state, *composition, keyMaterial, &window);
        QObject::connect(save, &SaveController::pictureSaved, records,
                         &EditRecordController::writeRecordBeside);
        save->setFilesBeside(
            [this](const QString& picture) { return records->filesReplacedBeside(picture); });
        showBench();

        state.subject.subjectPicture =
            loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
        state.subject.subjectWidth = 2000;
        state.subject.subjectHeight = 1500;
        state.keyColour = kKey;
        keyPicker->setColour(kKey);
        QImage blue(1024, 768, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        state.backgroundPicture = imageBytesFromQImage(blue).takeBytes();
    }

    // Clicks 按钮_预览 and runs `whileOpen` on the open preview before the event loop goes on.
    void preview(const std::function<void(PreviewWindow&)>& whileOpen) {
        EXPECT_TRUE(clickAndWhileOpen(find<QPushButton>("按钮_预览"), whileOpen))
            << "the preview opened";
    }

    QString keyMaterial = defaultGalleryKeyMaterial();
    PreviewController* previewController = nullptr;
    EditRecordController* records = nullptr;
};

} // namespace composition_bench
