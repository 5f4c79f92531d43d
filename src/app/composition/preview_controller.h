#pragma once

#include <cstddef>
#include <optional>

#include <QObject>
#include <QString>

#include "imaging/colour.h"
#include "imaging/final_picture.h"
#include "imaging/image_bytes.h"

class AnimationBoxWidget;
class BoothComposition;
class BoothModes;
class CanvasWidget;
class QPushButton;
class QWidget;
struct BoothState;
struct SubjectState;

// The main window's controls the finished picture is read from, besides those every composition
// reads (BoothComposition::settings).
struct PreviewControls {
    QWidget* window = nullptr;             // parent of the preview window
    QPushButton* previewButton = nullptr;  // 按钮_预览
    CanvasWidget* outputMask = nullptr;    // 画板9_蒙版: the retouched output-size mask
    AnimationBoxWidget* overlay = nullptr; // 动画框2
};

// 按钮_预览: shows the finished picture in the modal preview window and keeps it as
// lastPreviewPicture when the window is closed by a click on it; then redoes the working
// composition, which brings back the overlay the preview took down.
class PreviewController : public QObject {
    Q_OBJECT
public:
    PreviewController(const PreviewControls& controls, const BoothModes& modes, BoothState& state,
                      BoothComposition& composition, QObject* parent);

    void showPreview();
    // The finished picture as it stands: the one kept from the preview when nothing that feeds it
    // has changed since (a typed tolerance included), otherwise built afresh off screen.
    ImageBytes finishedPicture();
    // The finished picture as it stands with another subject photo in the same place (a shot of
    // the same burst), cut out by the key.
    ImageBytes finishedPictureWith(const SubjectState& subject);

protected:
    // Notes the time of a press on the button, so the preview it opens can tell the second click
    // of a double click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a finished picture was made from, as far as a build that reuses the kept picture
    // would not see it: the composition count stands for the subject, its placement and the masks.
    struct SourcesStamp {
        quint64 generation = 0;
        Colour keyColour = 0;
        int tolerance = 0;
        Colour plainColour = 0;
        std::size_t background = 0; // hash of the background picture's bytes
        bool userGallery = false;
        bool plainView = false;
        qint64 overlay = 0; // the foreground's cache key, 0 for none
        friend bool operator==(const SourcesStamp&, const SourcesStamp&) = default;
    };

    // What the finished picture is made of now; `retouched` holds the retouched mask in retouch
    // mode and must outlive the result.
    FinalPictureSources sources(ImageBytes& retouched) const;
    SourcesStamp stampNow() const;
    bool keptPictureIsCurrent() const;

    PreviewControls controls_;
    const BoothModes& modes_;
    BoothState& state_;
    BoothComposition& composition_;
    // Shared by the preview and the save button, so both reuse what a build keeps.
    FinalPictureBuilder builder_;
    // What the kept picture was made from; none kept yet.
    std::optional<SourcesStamp> keptAt_;
    std::optional<quint64> openingPress_;
};
