#include "app/composition/preview_window.h"

#include "ui_preview_window.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/picture_box.h"

PreviewWindow::PreviewWindow(const FinalPictureSources& sources, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PreviewWindow>()) {
    ui_->setupUi(this);
    move(50, 50);
    const FinalPictureLayers layers{ui_->画板7_背景->canvas(),  ui_->画板8_前景->canvas(),
                                    ui_->画板9_蒙版->canvas(),  ui_->画板10_预览->canvas(),
                                    ui_->画板11_合成->canvas(), ui_->动画框1->box()};
    ui_->图片框_预览->setPicture(buildFinalPicture(layers, sources).takeBytes());
    connect(ui_->图片框_预览, &PictureBox::mouseReleased, this, &PreviewWindow::closeOnClick);
}

PreviewWindow::~PreviewWindow() = default;

const std::vector<std::uint8_t>& PreviewWindow::picture() const {
    return ui_->图片框_预览->picture();
}

void PreviewWindow::closeOnClick(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    kept_ = picture();
    accept();
}
