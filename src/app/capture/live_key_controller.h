#pragma once

#include <QImage>
#include <QObject>

#include "app/app_environment.h"
#include "capture/live_frame.h"
#include "capture/live_keyer.h"

class BoothComposition;
class CanvasWidget;
class QAction;
class VideoArea;

// The controls the live picture drives and reads.
struct LiveKeyControls {
    VideoArea* liveArea = nullptr;      // 视频设备: shows the frames, holds the context menu
    CanvasWidget* background = nullptr; // 画板1_背景: what the person is keyed over
    CanvasWidget* scratch = nullptr;    // 画板5_合成: the colour the subject is drawn on
};

// The live camera picture. Each frame is shown as it comes or, with "实时抠像" checked in the
// live picture's context menu, keyed as a shot of it will be: at the placement a fresh shot gets,
// over the background with the key colour and tolerance the composition reads now, so the live
// picture is the composite the shot will give. The check is saved as `sskx`.
class LiveKeyController : public QObject {
    Q_OBJECT
public:
    // The environment's camera may be null; it must outlive the controller.
    LiveKeyController(const LiveKeyControls& controls, const AppEnvironment& environment,
                      const BoothComposition& composition, QObject* parent);

    bool isKeying() const;
    // The context menu's check item.
    QAction* keyAction() const { return keyAction_; }
    // What a frame is keyed with now: the background (the plain colour when none is chosen), the
    // composition's key colour and tolerance and the colour its scratch layer is filled with.
    LiveKeyInput keyInput() const;
    const LiveKeyer& keyer() const { return keyer_; }

private:
    void showFrame(const QImage& frame);
    void showKeyed(const QImage& picture);
    void setKeying(bool on);

    LiveKeyControls controls_;
    const AppEnvironment& environment_;
    const BoothComposition& composition_;
    QAction* keyAction_ = nullptr;
    LiveKeyer keyer_;
};
