/*
 * Each button click leads from the booth's current state to a sheet window: the handler first
 * makes sure a subject is loaded, then gathers the pictures and services and stays in exec() until
 * the window closes. The booth state and environment are held by reference and read afresh at each
 * click, so both must outlive the controller. Finished pictures are made on demand through the
 * callbacks given at construction.
 */
#include "app/sheets/sheet_controller.h"

#include <QPushButton>

#include "app/app_environment.h"
#include "app/booth_state.h"
#include "app/sheets/id_photo_window.h"
#include "app/sheets/sticker_window.h"
#include "capture/subject_file.h"
#include "core/booth_settings.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/sheets/id_photo.h"
#include "platform/message_service.h"

namespace {

const QString kPhotoTooNarrow = QStringLiteral(
    "这张人像照片太窄或太矮，放不下一寸照 25:35 的取景框（至少要 25 × 35 像素），无法制作一寸照。");

} // namespace

SheetController::SheetController(const SheetControls& controls, const AppEnvironment& environment,
                                 const BoothState& state, Pictures pictures, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), state_(state),
      pictures_(std::move(pictures)) {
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
    if (!idFrameFits(state_.subject.subjectPicture.image().size())) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           kPhotoTooNarrow);
        return;
    }
    // Calling an empty std::function throws, so `matte` is tested first and its absence counts as
    // no options. The other callbacks are called untested and must be set.
    IdPhotoWindow window(state_.subject.subjectPicture.image(), state_.keyColour, services(),
                         controls_.window, pictures_.matte ? pictures_.matte() : std::nullopt);
    window.exec();
}

void SheetController::openStickers() {
    if (!haveSubject())
        return;
    StickerWindow window(stickerPictures(), services(), controls_.window);
    window.exec();
}

SheetServices SheetController::services() const {
    return {environment_.messages, environment_.fileDialogs, environment_.printing,
            environment_.sharing, environment_.runFile(BoothSettings::kFileName)};
}

std::vector<QImage> SheetController::stickerPictures() {
    // With burst shots A, B, C and subject B the result is A, B, C in burst order; a subject from
    // elsewhere gives a single picture.
    if (!state_.burstShots.contains(pictures_.subjectFile()))
        return {qImageFromImageBytes(pictures_.finished())};
    std::vector<QImage> pictures;
    for (const QString& path : state_.burstShots) {
        if (path == pictures_.subjectFile()) {
            pictures.push_back(qImageFromImageBytes(pictures_.finished()));
            continue;
        }
        SubjectFile shot = loadSubjectFile(path, state_.finishedWidth);
        if (!shot.isLoaded())
            continue; // a shot removed since: the others still make the sheet
        SubjectState subject;
        // The sizes come from naturalSize, not from the picture, which may have been decoded
        // smaller. Placement is taken from the current subject, so each shot is laid out as the
        // guest's chosen one.
        subject.subjectPicture = std::move(shot.picture);
        subject.subjectWidth = shot.naturalSize.width();
        subject.subjectHeight = shot.naturalSize.height();
        subject.setPlacement(state_.subject.placement());
        pictures.push_back(qImageFromImageBytes(pictures_.finishedWith(subject)));
    }
    return pictures;
}
