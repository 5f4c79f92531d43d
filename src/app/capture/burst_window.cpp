/*
 * Shows each image as a scaled, numbered thumbnail and closes with the selected row, which
 * pickedShot() then gives the caller.
 */
#include "app/capture/burst_window.h"

#include <QPixmap>

#include "ui_burst_window.h"

BurstWindow::BurstWindow(const QList<QImage>& thumbnails, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::BurstWindow>()) {
    ui_->setupUi(this);
    QListWidget* list = ui_->列表框_连拍;
    for (qsizetype i = 0; i < thumbnails.size(); ++i) {
        const QPixmap picture = QPixmap::fromImage(
            thumbnails[i].scaled(list->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        list->addItem(new QListWidgetItem(QIcon(picture), QStringLiteral("第%1张").arg(i + 1)));
    }
    // With no thumbnails the row stays -1, and takeSelected then leaves the dialog open.
    list->setCurrentRow(0);
    connect(ui_->按钮_确定, &QPushButton::clicked, this, &BurstWindow::takeSelected);
    connect(ui_->按钮_取消, &QPushButton::clicked, this, &BurstWindow::reject);
    connect(list, &QListWidget::itemActivated, this, &BurstWindow::takeSelected);
}

// Defined here, where Ui::BurstWindow is complete, as unique_ptr needs the full type to delete it.
BurstWindow::~BurstWindow() = default;

void BurstWindow::takeSelected() {
    const int row = ui_->列表框_连拍->currentRow();
    if (row < 0)
        return;
    picked_ = row;
    accept();
}
