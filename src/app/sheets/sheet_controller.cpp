#include "app/sheets/sheet_controller.h"

#include <QPushButton>

#include "app/app_environment.h"
#include "app/booth_state.h"
#include "app/sheets/id_photo_window.h"
#include "app/sheets/sticker_window.h"
#include "imaging/bitmap_conversion.h"
#include "platform/message_service.h"

SheetController::SheetController(const SheetControls& controls, const AppEnvironment& environment,
                                 const BoothState& state, PictureSource finishedPicture,
                                 QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), state_(state),
      finishedPicture_(std::move(finishedPicture)) {
    connect(controls_.idPhotoButton, &QPushButton::clicked, this, &SheetController::openIdPhotos);
    connect(controls_.stickerButton, &QPushButton::clicked, this, &SheetController::openStickers);
}

bool SheetController::haveSubject() {
    if (state_.subject.subjectPicture)
        return true;
    environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                       QStringLiteral("还没有加载人像照片，无法制作照片。"));
    return false;
}

void SheetController::openIdPhotos() {
    if (!haveSubject())
        return;
    IdPhotoWindow window(state_.subject.subjectPicture.image(), state_.keyColour,
                         {environment_.messages, environment_.fileDialogs, environment_.printer},
                         controls_.window);
    window.exec();
}

void SheetController::openStickers() {
    if (!haveSubject())
        return;
    StickerWindow window({qImageFromImageBytes(finishedPicture_())},
                         {environment_.messages, environment_.fileDialogs, environment_.printer},
                         controls_.window);
    window.exec();
}
