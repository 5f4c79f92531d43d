/*
 * Keeps one composed sheet in step with two combo boxes and uses that same image for preview,
 * saving and printing. Changing either box stores both choices and rebuilds the sheet from the
 * pictures, which stay unchanged for the window's life.
 */
#include "app/sheets/sticker_window.h"

#include <QDate>

#include "core/booth_settings.h"
#include "ui_sticker_window.h"

StickerWindow::StickerWindow(std::vector<QImage> pictures, const SheetServices& services,
                             QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::StickerWindow>()), pictures_(std::move(pictures)),
      services_(services) {
    ui_->setupUi(this);
    move(50, 50);
    // Must come before the boxes are connected: otherwise restoring the choices would write them
    // back and compose the sheet once per changed box. The refreshSheet() that ends the
    // constructor composes it once.
    showKeptChoices();
    for (QComboBox* choice : {ui_->组合框_版式, ui_->组合框_相框})
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            keepChoices();
            refreshSheet();
        });
    connect(ui_->按钮_保存, &QPushButton::clicked, this,
            [this] { saveSheet(this, services_, sheet_, u"Lumivex_大头贴", SharedKind::StickerSheet); });
    connect(ui_->按钮_打印, &QPushButton::clicked, this, [this] {
        printSheet(this, services_, sheet_, fourBySixPaper(), "大头贴", SharedKind::StickerSheet);
    });
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::accept);
    refreshSheet();
}

StickerWindow::~StickerWindow() = default;

StickerLayout StickerWindow::layout() const {
    // The order of the items in the form decides the meaning here and in the settings file, so
    // both change if items are moved. Index 0, and -1 for no selection, fall to the default.
    switch (ui_->组合框_版式->currentIndex()) {
    case 1:
        return StickerLayout::FourByFour;
    case 2:
        return StickerLayout::Strips;
    case 3:
        return StickerLayout::CutStrips;
    case 4:
        return StickerLayout::PassportGrid;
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

void StickerWindow::showKeptChoices() {
    if (services_.settingsPath.isEmpty())
        return;
    const BoothSettings::SheetChoices kept = BoothSettings(services_.settingsPath).sheetChoices();
    // A stored index outside the list is ignored and the form's own selection stays: with five
    // items, 4 is accepted and 5 is not.
    if (kept.stickerLayout >= 0 && kept.stickerLayout < ui_->组合框_版式->count())
        ui_->组合框_版式->setCurrentIndex(kept.stickerLayout);
    if (kept.stickerFrame >= 0 && kept.stickerFrame < ui_->组合框_相框->count())
        ui_->组合框_相框->setCurrentIndex(kept.stickerFrame);
}

void StickerWindow::keepChoices() {
    if (services_.settingsPath.isEmpty())
        return;
    BoothSettings settings(services_.settingsPath);
    // Read first, so that whatever else SheetChoices holds is written back as it was.
    BoothSettings::SheetChoices choices = settings.sheetChoices();
    choices.stickerLayout = ui_->组合框_版式->currentIndex();
    choices.stickerFrame = ui_->组合框_相框->currentIndex();
    settings.setSheetChoices(choices);
}

void StickerWindow::refreshSheet() {
    sheet_ = stickerSheet(layout(), frame(), pictures_, QDate::currentDate());
    // Only the preview is scaled, to fit four pixels inside the label each way: a 404 x 604 label
    // gives a 400 x 600 box. sheet_ keeps its full size for output.
    const QSize shown = ui_->标签_预览->size() - QSize(4, 4);
    ui_->标签_预览->setPixmap(
        QPixmap::fromImage(sheet_.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
