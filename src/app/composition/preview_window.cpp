#include "app/composition/preview_window.h"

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
}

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

void PreviewWindow::closeOnClick(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    kept_ = picture();
    accept();
}
