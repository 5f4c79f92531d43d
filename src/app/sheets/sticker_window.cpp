#include "app/sheets/sticker_window.h"

#include <QDate>

#include "ui_sticker_window.h"

StickerWindow::StickerWindow(std::vector<QImage> pictures, const SheetServices& services,
                             QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::StickerWindow>()), pictures_(std::move(pictures)),
      services_(services) {
    ui_->setupUi(this);
    move(50, 50);
    connect(ui_->组合框_版式, &QComboBox::currentIndexChanged, this, &StickerWindow::refreshSheet);
    connect(ui_->组合框_相框, &QComboBox::currentIndexChanged, this, &StickerWindow::refreshSheet);
    connect(ui_->按钮_保存, &QPushButton::clicked, this,
            [this] { saveSheet(this, services_, sheet_, u"Lumivex_大头贴"); });
    connect(ui_->按钮_打印, &QPushButton::clicked, this, [this] {
        printSheet(this, services_, sheet_, stickerSheetLayout(layout()).paperMillimetres);
    });
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::accept);
    refreshSheet();
}

StickerWindow::~StickerWindow() = default;

StickerLayout StickerWindow::layout() const {
    switch (ui_->组合框_版式->currentIndex()) {
    case 1:
        return StickerLayout::FourByFour;
    case 2:
        return StickerLayout::Strips;
    default:
        return StickerLayout::TwoByTwo;
    }
}

StickerFrame StickerWindow::frame() const {
    switch (ui_->组合框_相框->currentIndex()) {
    case 1:
        return StickerFrame::Dots;
    case 2:
        return StickerFrame::Stars;
    default:
        return StickerFrame::Classic;
    }
}

void StickerWindow::refreshSheet() {
    sheet_ = stickerSheet(layout(), frame(), pictures_, QDate::currentDate());
    const QSize shown = ui_->标签_预览->size() - QSize(4, 4);
    ui_->标签_预览->setPixmap(
        QPixmap::fromImage(sheet_.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
