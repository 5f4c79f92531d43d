#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "sharing/hotspot.h"

namespace Ui {
class HotspotWindow;
}

class GuestSharing;
class MessageService;

// 照相亭 Wi-Fi: the booth opens a Wi-Fi network of its own through NetworkManager, so guests
// reach it with no internet at the venue. nmcli runs off the window's thread; while it works
// the buttons wait. Once the network is up, guests are served on it and its QR code (the
// standard WIFI: form) shows here and beside every picture's code.
class HotspotWindow : public QDialog {
    Q_OBJECT
public:
    HotspotWindow(GuestSharing& sharing, MessageService& messages, QWidget* parent = nullptr);
    ~HotspotWindow() override;

    void startWifi();
    void stopWifi();
    // Closing waits while nmcli works.
    void reject() override;

private:
    void checkDevices();
    void showCheck(const HotspotCheck& check);
    void started(const HotspotResult& result, const QString& ssid, const QString& password,
                 const QString& device);
    void stopped(const HotspotResult& result);
    void showWifiCode();
    void setBusy(bool busy, const QString& text = {});
    // Runs `work` off the window's thread and `done` back on it with what it returned.
    template <typename Result>
    void offThread(std::function<Result(Hotspot&)> work, std::function<void(Result)> done);

    GuestSharing& sharing_;
    MessageService& messages_;
    std::unique_ptr<Ui::HotspotWindow> ui_;
    bool ready_ = false; // NetworkManager and a Wi-Fi device are there
    bool busy_ = false;  // nmcli is working
};
