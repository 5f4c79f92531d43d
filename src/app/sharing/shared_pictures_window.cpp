/*
 * Lists the shared pictures from the store's catalogue and lets the operator take some back. fill
 * builds the list and the totals, and showChosen follows the selection to set the button and the
 * preview. Lines carry the picture's token as user data, which links a line to the catalogue for
 * both preview and withdrawal. After a withdrawal the list is built again from the store.
 */
#include "app/sharing/shared_pictures_window.h"

#include <QDateTime>
#include <QListWidget>
#include <QPixmap>

#include "app/sharing/guest_sharing.h"
#include "app/sharing/share_texts.h"
#include "platform/message_service.h"
#include "sharing/share_store.h"
#include "ui_shared_pictures_window.h"

namespace {

// The most pictures listed; older ones are still served and listed after newer ones are gone.
constexpr std::size_t kMostListed = 2000;

QString pictureLine(const SharedItem& item) {
    return QStringLiteral("%1  %2  %3%4")
        .arg(QDateTime::fromMSecsSinceEpoch(item.sharedAt).toString(u"MM-dd HH:mm"),
             kindName(item.kind), item.code,
             item.withdrawn ? QStringLiteral("  已撤回") : QString());
}

} // namespace

SharedPicturesWindow::SharedPicturesWindow(GuestSharing& sharing, MessageService& messages,
                                           QWidget* parent)
    : QDialog(parent), sharing_(sharing), messages_(messages),
      ui_(std::make_unique<Ui::SharedPicturesWindow>()) {
    ui_->setupUi(this);
    connect(ui_->列表_分享的照片, &QListWidget::itemSelectionChanged, this,
            &SharedPicturesWindow::showChosen);
    connect(ui_->按钮_撤回, &QPushButton::clicked, this, &SharedPicturesWindow::withdrawChosen);
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

SharedPicturesWindow::~SharedPicturesWindow() = default;

// The catalogue is walked from its end, which puts the last items first.
void SharedPicturesWindow::fill() {
    const auto catalogue = sharing_.store().catalogue();
    const std::vector<SharedItem>& items = catalogue->items();
    ui_->列表_分享的照片->clear();
    std::size_t withdrawn = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        withdrawn += it->withdrawn;
        // The loop goes on past the limit so that withdrawn items beyond it are still counted.
        // With 2500 items the list holds 2000 lines, while the label gives 2500 and the full
        // withdrawn count.
        if (std::size_t(ui_->列表_分享的照片->count()) >= kMostListed)
            continue;
        auto* line = new QListWidgetItem(pictureLine(*it), ui_->列表_分享的照片);
        line->setData(Qt::UserRole, it->token);
    }
    ui_->标签_分享统计->setText(QStringLiteral("共分享 %1 张，已撤回 %2 张。\n客人打开链接或输入"
                                               "取片码取走照片；撤回后链接显示"
                                               "“这张照片已被删除”。")
                                    .arg(items.size())
                                    .arg(withdrawn));
    // Rebuilding drops the selection, so the button and preview are brought in line with it here.
    showChosen();
}

void SharedPicturesWindow::showChosen() {
    const QList<QListWidgetItem*> chosen = ui_->列表_分享的照片->selectedItems();
    ui_->按钮_撤回->setEnabled(!chosen.isEmpty());
    QPixmap preview;
    // Several pictures can be chosen for withdrawal, but a preview needs exactly one. Otherwise
    // the pixmap stays null, which clears the earlier preview.
    if (chosen.size() == 1) {
        const auto catalogue = sharing_.store().catalogue();
        const SharedItem* item =
            catalogue->withToken(chosen.front()->data(Qt::UserRole).toByteArray());
        // A withdrawn picture, a token the catalogue does not find and an item with no thumbnail
        // name all leave the preview empty.
        if (item && !item->withdrawn && !item->thumbnailName.isEmpty())
            preview = QPixmap(sharing_.store().pathOf(item->thumbnailName))
                          .scaled(ui_->图片框_分享预览->size(), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
    }
    ui_->图片框_分享预览->setPixmap(preview);
}

void SharedPicturesWindow::withdrawChosen() {
    const QList<QListWidgetItem*> chosen = ui_->列表_分享的照片->selectedItems();
    // The empty selection is tested first, so no question about zero pictures appears.
    if (chosen.isEmpty() ||
        !messages_.question(this, QStringLiteral("提示"),
                            QStringLiteral("撤回选中的 %1 张照片吗？\n").arg(chosen.size()) +
                                share_texts::afterWithdrawal()))
        return;
    // Tokens are copied out before fill(), which deletes the list lines they are stored on.
    std::vector<QByteArray> tokens;
    for (const QListWidgetItem* line : chosen)
        tokens.push_back(line->data(Qt::UserRole).toByteArray());
    const bool written = sharing_.withdraw(tokens);
    // The list is refreshed whether or not the index was written, because the pictures count as
    // withdrawn either way; the message then tells of the unwritten index.
    fill();
    if (!written)
        messages_.information(this, QStringLiteral("提示"),
                              share_texts::withdrawnIndexUnwritten());
}
