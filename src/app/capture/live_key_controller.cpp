/*
 * Shows camera frames in the live area, either as they come or keyed over the background. The menu
 * check decides for each frame: with it off, the frame goes straight to the area; with it on, the
 * frame is offered to the keyer together with freshly read settings, and the result comes back
 * through the keyed signal to showKeyed. Changes of the check are written to the settings file at
 * once.
 */
#include "app/capture/live_key_controller.h"

#include <QAction>

#include "app/composition/booth_composition.h"
#include "capture/video_source.h"
#include "core/booth_settings.h"
#include "imaging/bitmap_conversion.h"
#include "widgets/canvas_widget.h"
#include "widgets/video_area.h"

namespace {

ImageBytes plainBackground(QSize size, Colour colour) {
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(toQColor(colour));
    return imageBytesFromQImage(plain);
}

} // namespace

LiveKeyController::LiveKeyController(const LiveKeyControls& controls,
                                     const AppEnvironment& environment,
                                     const BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), composition_(composition) {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    keyAction_ = new QAction(QStringLiteral("实时抠像"), controls_.liveArea);
    keyAction_->setObjectName(QStringLiteral("实时抠像"));
    keyAction_->setCheckable(true);
    // Set before toggled is connected, so restoring the saved check does not write it back to the
    // settings.
    keyAction_->setChecked(settings.keysLivePicture());
    controls_.liveArea->addAction(keyAction_);
    // With this policy Qt builds the context menu from the area's own actions.
    controls_.liveArea->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(keyAction_, &QAction::toggled, this, &LiveKeyController::setKeying);
    connect(&keyer_, &LiveKeyer::keyed, this, &LiveKeyController::showKeyed);
    if (environment_.camera)
        connect(environment_.camera, &VideoSource::frameArrived, this,
                &LiveKeyController::showFrame);
}

bool LiveKeyController::isKeying() const {
    return keyAction_->isChecked();
}

LiveKeyInput LiveKeyController::keyInput() const {
    // Read afresh for each frame offered, so a changed colour, tolerance or background counts from
    // the next frame on.
    const CompositionSettings now = composition_.settings();
    const Canvas& background = controls_.background->canvas();
    // A composition without a chosen picture runs over the plain colour; so does the live one.
    ImageBytes picture =
        background.backgroundPicture().empty()
            ? plainBackground(QSize(background.width(), background.height()), now.plainColour)
            : background.image();
    // An empty last value means the matte is off, whatever options the settings hold.
    return {std::move(picture), now.keyColour, now.tolerance,
            controls_.scratch->canvas().backgroundColour(),
            now.matte ? std::optional(now.matteOptions) : std::nullopt};
}

void LiveKeyController::showFrame(const QImage& frame) {
    if (!isKeying()) {
        controls_.liveArea->showFrame(frame);
        return;
    }
    keyer_.offer(frame, keyInput());
}

void LiveKeyController::showKeyed(const QImage& picture) {
    // A frame keyed before the check was cleared is not shown over the camera's own picture.
    if (isKeying() && !picture.isNull())
        controls_.liveArea->showFrame(picture);
}

void LiveKeyController::setKeying(bool on) {
    BoothSettings(environment_.runFile(BoothSettings::kFileName)).setKeysLivePicture(on);
}
