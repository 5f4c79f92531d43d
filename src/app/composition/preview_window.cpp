/*
 * Builds the finished picture once in the constructor, shows it, and hands it back through
 * keptPicture() if a left click closes the dialog. Mouse events reach the event filter before the
 * picture box, so a click swallowed there never gets to closeOnClick().
 */
#include "app/composition/preview_window.h"

#include <QApplication>
#include <QMouseEvent>

#include "ui_preview_window.h"
#include "widgets/canvas_widget.h"
#include "widgets/picture_box.h"

PreviewWindow::PreviewWindow(FinalPictureBuilder& builder, const FinalPictureSources& sources,
                             QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PreviewWindow>()) {
    ui_->setupUi(this);
    move(50, 50);
    FinalPictureLayers layers;
    ui_->图片框_预览->setPicture(builder.build(sources, &layers).takeBytes());
    showLayers(layers, sources.keyColour);
    connect(ui_->图片框_预览, &PictureBox::mouseReleased, this, &PreviewWindow::closeOnClick);
    ui_->图片框_预览->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete Ui::PreviewWindow to delete it.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showLayers(const FinalPictureLayers& layers, Colour keyColour) {
    ui_->画板7_背景->canvas().setBackgroundPicture(layers.background);
    ui_->画板8_前景->canvas().setBackgroundPicture(layers.subject);
    ui_->画板9_蒙版->canvas().setBackgroundPicture(layers.mask);
    ui_->画板10_预览->canvas().setBackgroundPicture(layers.blend);
    ui_->画板11_合成->canvas().setBackgroundColour(keyColour);
}

const std::vector<std::uint8_t>& PreviewWindow::picture() const {
    return ui_->图片框_预览->picture();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->图片框_预览)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // With the opening press at 1000 ms and an interval of 400 ms, a press at 1400 is still
    // ignored and one at 1401 counts.
    if (type == QEvent::MouseButtonDblClick ||
        (type == QEvent::MouseButtonPress && openingPress_ &&
         static_cast<QMouseEvent*>(event)->timestamp() <=
             *openingPress_ + quint64(QApplication::doubleClickInterval()))) {
        ignoringRelease_ = true;
        return true;
    }
    // The release is what closes the window, so the one belonging to an ignored press must be
    // swallowed too; the flag then clears for the next click.
    if (type == QEvent::MouseButtonRelease && ignoringRelease_) {
        ignoringRelease_ = false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::closeOnClick(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    // Copied before accept(), so the picture is ready when exec() returns.
    kept_ = picture();
    accept();
}
