#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "sharing/shared_item.h"

class GuestSharing;
class MessageService;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

struct SharePanelControls {
    QWidget* window = nullptr;       // parent of the messages
    QGroupBox* panel = nullptr;      // 分组框_扫码, over the gallery strip while it shows
    QLabel* qr = nullptr;            // 图片框_二维码
    QLabel* code = nullptr;          // 标签_取片码
    QLabel* link = nullptr;          // 标签_分享链接
    QPushButton* withdraw = nullptr; // 按钮_撤回照片
    QPushButton* hide = nullptr;     // 按钮_收起二维码
    QLabel* wifiText = nullptr;      // 标签_WiFi
    QLabel* wifiQr = nullptr;        // 图片框_WiFi二维码
};

// 扫码带走照片: as soon as a guest's picture is shared, its QR code, short code and link show
// over the gallery strip, without a tap, until the next guest's photo comes (or 收起). 撤回照片
// takes the guest's pictures back. While the booth runs its own Wi-Fi, the QR code that joins it
// shows beside them.
class SharePanel : public QObject {
    Q_OBJECT
public:
    SharePanel(const SharePanelControls& controls, GuestSharing& sharing, MessageService& messages,
               QObject* parent);

    void showShared(const SharedItem& item);
    // The next guest: the panel goes.
    void clear();
    void withdrawShown();
    void showWifi();

private:
    SharePanelControls controls_;
    GuestSharing& sharing_;
    MessageService& messages_;
    QString shownGroup_;
    SharedKind shownKind_ = SharedKind::Picture;
};
