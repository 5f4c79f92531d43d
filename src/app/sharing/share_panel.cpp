/*
 * Shows the current guest's picture code, driven by signals from GuestSharing. A shared picture
 * passes through showShared, which decides whether it replaces the code on display, and
 * shownGroup_ and shownKind_ remember what that code stands for. Withdrawal acts on the remembered
 * group, and the Wi-Fi part is refreshed separately.
 */
#include "app/sharing/share_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/sharing/guest_sharing.h"
#include "app/sharing/qr_pixmap.h"
#include "app/sharing/share_texts.h"
#include "platform/message_service.h"

SharePanel::SharePanel(const SharePanelControls& controls, GuestSharing& sharing,
                       MessageService& messages, QObject* parent)
    : QObject(parent), controls_(controls), sharing_(sharing), messages_(messages) {
    connect(&sharing_, &GuestSharing::shared, this, &SharePanel::showShared);
    connect(&sharing_, &GuestSharing::wifiChanged, this, &SharePanel::showWifi);
    connect(controls_.hide, &QPushButton::clicked, this, &SharePanel::clear);
    connect(controls_.withdraw, &QPushButton::clicked, this, &SharePanel::withdrawShown);
    // The Wi-Fi may have come up before this panel existed, so its state is read once here besides
    // the signal.
    showWifi();
}

void SharePanel::showShared(const SharedItem& item) {
    // One guest, one code: the first picture of the guest's group leads to the rest; the
    // finished picture takes over from a camera shot.
    if (!sharing_.serving())
        return; // no address guests could reach: the settings window says why
    // A hidden panel counts as a new guest, so after it is put away the guest's next picture opens
    // it again.
    const bool sameGuest = controls_.panel->isVisible() && item.group == shownGroup_;
    // With a shot on display, a finished picture of the same group replaces it, while another shot
    // does not. Once a finished picture shows, later items of that group leave it in place.
    if (sameGuest && !(shownKind_ == SharedKind::Shot && item.kind != SharedKind::Shot))
        return;
    const QByteArray link = sharing_.linkOf(item);
    controls_.qr->setPixmap(qrPixmap(link, controls_.qr->width()));
    controls_.code->setText(QStringLiteral("取片码 %1").arg(item.code));
    controls_.link->setText(QString::fromLatin1(link));
    shownGroup_ = item.group;
    shownKind_ = item.kind;
    controls_.panel->show();
    controls_.panel->raise();
}

void SharePanel::clear() {
    controls_.panel->hide();
    shownGroup_.clear();
}

void SharePanel::withdrawShown() {
    if (!messages_.question(controls_.window, QStringLiteral("提示"),
                            QStringLiteral("撤回这位客人的照片吗？\n") +
                                share_texts::afterWithdrawal()))
        return;
    // The group must be withdrawn before clear(), which empties shownGroup_.
    const bool withdrawn = sharing_.withdrawGroup(shownGroup_);
    clear();
    messages_.information(controls_.window, QStringLiteral("提示"),
                          withdrawn ? QStringLiteral("照片已撤回。")
                                    : share_texts::withdrawnIndexUnwritten());
}

void SharePanel::showWifi() {
    const GuestSharing::Wifi wifi = sharing_.wifi();
    const bool shown = !wifi.qrText.isEmpty();
    controls_.wifiText->setVisible(shown);
    controls_.wifiQr->setVisible(shown);
    if (!shown)
        return;
    controls_.wifiText->setText(share_texts::joinWifi(wifi.ssid));
    controls_.wifiQr->setPixmap(qrPixmap(wifi.qrText.toUtf8(), controls_.wifiQr->width()));
}
