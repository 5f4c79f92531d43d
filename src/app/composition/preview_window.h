#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "imaging/final_picture.h"

namespace Ui {
class PreviewWindow;
}

// The finished picture at its full 1024 x 768, built from the source pictures when the window is
// made and shown until a left-button release on it closes the window; its hidden full-size
// canvases hold the layers the picture was built from. Modal.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(FinalPictureBuilder& builder, const FinalPictureSources& sources,
                  QWidget* parent);
    ~PreviewWindow() override;

    // The picture shown, as bitmap bytes.
    const std::vector<std::uint8_t>& picture() const;
    // The picture, when the window was closed by a click on it; nothing when closed otherwise.
    const std::optional<std::vector<std::uint8_t>>& keptPicture() const { return kept_; }
    // The press (event time, ms) of the click that opened the window: a press on the picture
    // within the double-click interval of it is the second click of a double click, and it and
    // its release are ignored, as is any double click.
    void setOpeningPress(quint64 timestamp) { openingPress_ = timestamp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLayers(const FinalPictureLayers& layers, Colour keyColour);
    void closeOnClick(Qt::MouseButton button);

    std::unique_ptr<Ui::PreviewWindow> ui_;
    std::optional<std::vector<std::uint8_t>> kept_;
    std::optional<quint64> openingPress_;
    bool ignoringRelease_ = false;
};
