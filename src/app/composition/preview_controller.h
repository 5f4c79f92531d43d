#pragma once

#include <array>
#include <optional>
#include <utility>

#include <QObject>
#include <QString>

#include "imaging/final_picture.h"
#include "imaging/image_bytes.h"

class AnimationBoxWidget;
class BoothComposition;
class CanvasWidget;
class PictureBox;
class QPushButton;
class QRadioButton;
class QWidget;
struct BoothState;
struct SubjectState;

// The main window's controls the finished picture is read from, besides those every composition
// reads (BoothComposition::settings).
struct PreviewControls {
    QWidget* window = nullptr;            // parent of the preview window
    QPushButton* previewButton = nullptr; // 按钮_预览
    QRadioButton* userGallery = nullptr;  // 单选框_用户图库
    QRadioButton* plainView = nullptr;    // 单选框_单色模式
    std::array<PictureBox*, 5>
        thumbnails{}; // 图片框1 to 图片框5: the chosen one has the raised frame
    CanvasWidget* outputMask = nullptr;    // 画板9_蒙版: the retouched output-size mask
    AnimationBoxWidget* overlay = nullptr; // 动画框2
};

// 按钮_预览: shows the finished picture in the modal preview window and keeps it as
// lastPreviewPicture when the window is closed by a click on it; then redoes the working
// composition, which brings back the overlay the preview took down.
class PreviewController : public QObject {
    Q_OBJECT
public:
    PreviewController(const PreviewControls& controls, BoothState& state,
                      BoothComposition& composition, QObject* parent);

    void showPreview();
    // The finished picture as it stands: the one kept from the preview when nothing has changed
    // since, otherwise built afresh off screen.
    ImageBytes finishedPicture();
    // The finished picture as it stands with another subject photo in the same place (a shot of
    // the same burst), cut out by the key.
    ImageBytes finishedPictureWith(const SubjectState& subject);

private:
    // What the finished picture is made of now; `retouched` holds the retouched mask in retouch
    // mode and must outlive the result.
    FinalPictureSources sources(ImageBytes& retouched) const;
    bool keptPictureIsCurrent() const;

    PreviewControls controls_;
    BoothState& state_;
    BoothComposition& composition_;
    // Shared by the preview and the save button, so both reuse what a build keeps.
    FinalPictureBuilder builder_;
    // The composition count and whether the foreground lay in front when the kept picture was made;
    // none kept yet.
    std::optional<std::pair<quint64, bool>> keptAt_;
};
