/*
 * Turns the operator's Wi-Fi form into NetworkManager work and feeds the outcome back into the
 * sharing state. Construction starts a device check, and its answer decides whether the start and
 * stop buttons can be used. Starting, stopping and checking follow one path: setBusy(true), a
 * Hotspot call through offThread, then a handler back on the window's thread that ends in
 * setBusy(false). A successful start or stop also updates the stored share choices and the joining
 * code held by GuestSharing.
 */
#include "app/sharing/hotspot_window.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "app/sharing/guest_sharing.h"
#include "app/sharing/qr_pixmap.h"
#include "app/sharing/share_texts.h"
#include "platform/message_service.h"
#include "sharing/wifi_qr.h"
#include "ui_hotspot_window.h"

HotspotWindow::HotspotWindow(GuestSharing& sharing, MessageService& messages, QWidget* parent)
    : QDialog(parent), sharing_(sharing), messages_(messages),
      ui_(std::make_unique<Ui::HotspotWindow>()) {
    ui_->setupUi(this);
    const QString stored = sharing_.choices().wifiName;
    if (!stored.isEmpty())
        ui_->编辑框_WiFi名称->setText(stored);
    connect(ui_->按钮_开启WiFi, &QPushButton::clicked, this, &HotspotWindow::startWifi);
    connect(ui_->按钮_关闭WiFi, &QPushButton::clicked, this, &HotspotWindow::stopWifi);
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::reject);
    // The code is drawn before the check begins, because the network may already be up when the
    // window opens. checkDevices then leaves the buttons disabled until its answer arrives.
    showWifiCode();
    checkDevices();
}

HotspotWindow::~HotspotWindow() = default;

// The job captures copies of the runner and of `work` and no pointer to the window, so it can
// finish on the pool even after the window is gone. The watcher is a child of the window: if the
// window is destroyed first, `done` is not called.
template <typename Result>
void HotspotWindow::offThread(std::function<Result(Hotspot&)> work,
                              std::function<void(Result)> done) {
    auto* watcher = new QFutureWatcher<Result>(this);
    // Connected before setFuture, otherwise a job that finishes quickly could signal before anyone
    // listens.
    connect(watcher, &QFutureWatcher<Result>::finished, this, [watcher, done] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run(&sharing_.pool(), [runner = sharing_.hotspotRunner(), work] {
            Hotspot hotspot(runner);
            return work(hotspot);
        }));
}

void HotspotWindow::reject() {
    // nmcli's answer is waited for: the network it brings up must be taken over.
    if (!busy_)
        QDialog::reject();
}

// The start and stop buttons also depend on ready_, so a caller that changes ready_ must do it
// before calling this. An empty text leaves the status line as it was.
void HotspotWindow::setBusy(bool busy, const QString& text) {
    busy_ = busy;
    ui_->按钮_开启WiFi->setEnabled(!busy && ready_);
    ui_->按钮_关闭WiFi->setEnabled(!busy && ready_);
    ui_->按钮_关闭->setEnabled(!busy);
    if (!text.isEmpty())
        ui_->标签_WiFi状态->setText(text);
}

void HotspotWindow::checkDevices() {
    setBusy(true, QStringLiteral("正在查找无线网卡…"));
    offThread<HotspotCheck>([](Hotspot& hotspot) { return hotspot.check(); },
                            [this](HotspotCheck check) { showCheck(check); });
}

void HotspotWindow::showCheck(const HotspotCheck& check) {
    ready_ = check.ok;
    ui_->组合框_无线网卡->clear();
    ui_->组合框_无线网卡->addItems(check.wifiDevices);
    setBusy(false, check.ok ? (sharing_.wifi().qrText.isEmpty()
                                   ? QStringLiteral("填写网络名称和密码，然后按“开启”。"
                                                    "客人连上后即可扫码取照片。")
                                   : QStringLiteral("照相亭 Wi-Fi 已开启。"))
                            : check.message);
}

// The password is checked when the name has passed, so the operator sees one problem at a time.
// The three form values are copied into both lambdas, and `started` therefore works with what was
// submitted.
void HotspotWindow::startWifi() {
    const QString ssid = ui_->编辑框_WiFi名称->text();
    const QString password = ui_->编辑框_WiFi密码->text();
    const QString device = ui_->组合框_无线网卡->currentText();
    QString problem = hotspotSsidProblem(ssid);
    if (problem.isEmpty())
        problem = hotspotPasswordProblem(password);
    if (!problem.isEmpty()) {
        messages_.information(this, QStringLiteral("提示"), problem);
        return;
    }
    setBusy(true, QStringLiteral("正在开启照相亭 Wi-Fi…"));
    offThread<HotspotResult>(
        [ssid, password, device](Hotspot& hotspot) {
            return hotspot.start(ssid, password, device);
        },
        [this, ssid, password, device](HotspotResult result) {
            started(result, ssid, password, device);
        });
}

void HotspotWindow::started(const HotspotResult& result, const QString& ssid,
                            const QString& password, const QString& device) {
    // The field is emptied on failure too, so a retry needs the password typed again. The QR text
    // below uses the captured copy.
    ui_->编辑框_WiFi密码->clear();
    if (!result.ok) {
        setBusy(false, result.message);
        return;
    }
    // Guests now come through the booth's own network: serve them there.
    BoothSettings::ShareChoices choices = sharing_.choices();
    // Starting from the current choices keeps the other settings unchanged. The device name ties
    // the guests' address to this network, and the Wi-Fi name fills the form the next time the
    // window opens.
    choices.interfaceName = device;
    choices.wifiName = ssid;
    sharing_.keepChoices(choices);
    sharing_.setWifi({ssid, wifiQrText(ssid, password)});
    showWifiCode();
    setBusy(false, QStringLiteral("照相亭 Wi-Fi 已开启：%1").arg(ssid));
}

void HotspotWindow::stopWifi() {
    setBusy(true, QStringLiteral("正在关闭照相亭 Wi-Fi…"));
    offThread<HotspotResult>([](Hotspot& hotspot) { return hotspot.stop(); },
                             [this](HotspotResult result) { stopped(result); });
}

// A failed stop keeps the joining code and the interface choice, since the network may still be
// running. On success the interface is cleared but wifiName stays, ready for the next start.
void HotspotWindow::stopped(const HotspotResult& result) {
    if (result.ok) {
        sharing_.setWifi({});
        BoothSettings::ShareChoices choices = sharing_.choices();
        choices.interfaceName.clear();
        sharing_.keepChoices(choices);
    }
    showWifiCode();
    setBusy(false, result.ok ? QStringLiteral("照相亭 Wi-Fi 已关闭。") : result.message);
}

void HotspotWindow::showWifiCode() {
    const GuestSharing::Wifi wifi = sharing_.wifi();
    ui_->图片框_WiFi二维码->setPixmap(
        qrPixmap(wifi.qrText.toUtf8(), ui_->图片框_WiFi二维码->width()));
    ui_->透明标签_WiFi二维码->setText(wifi.qrText.isEmpty()
                                          ? QStringLiteral("Wi-Fi 未开启")
                                          : share_texts::joinWifi(wifi.ssid));
}
