/*
 * Keeps the sharing controls, the settings file and the running GuestSharing in step. A change in
 * a control goes through shown, which gathers the whole group, to choose, which saves it, has the
 * sharing object apply it and shows the new status. showStored goes the other way, from file to
 * controls, and also serves as the way back when a save fails. Status and self-check results
 * arrive by signals from the sharing object. That object may be null; the group is then disabled,
 * and the methods that use it are not reached or return early.
 */
#include "app/settings/share_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/sharing/guest_sharing.h"
#include "app/sharing/hotspot_window.h"
#include "app/sharing/shared_pictures_window.h"
#include "platform/message_service.h"
#include "sharing/pin_hash.h"

ShareSettings::ShareSettings(const ShareSettingsControls& controls,
                             const AppEnvironment& environment, QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment) {
    GuestSharing* sharing = environment_.sharing;
    const auto chooseShown = [this] { choose(shown()); };
    // toggled also fires when code calls setChecked, which is why showStored blocks these boxes
    // while it fills them.
    connect(controls_.on, &QCheckBox::toggled, this, chooseShown);
    connect(controls_.shots, &QCheckBox::toggled, this, chooseShown);
    connect(controls_.codes, &QCheckBox::toggled, this, chooseShown);
    // editingFinished waits for Enter or loss of focus, so the server is not moved to a half-typed
    // port: typing 8080 does not apply 808 on the way.
    connect(controls_.port, &QSpinBox::editingFinished, this, chooseShown);
    connect(controls_.network, &QComboBox::activated, this, chooseShown);
    connect(controls_.setPin, &QPushButton::clicked, this, &ShareSettings::setPin);
    connect(controls_.wifi, &QPushButton::clicked, this, &ShareSettings::openWifi);
    connect(controls_.pictures, &QPushButton::clicked, this, &ShareSettings::openSharedPictures);
    if (!sharing)
        return;
    connect(sharing, &GuestSharing::statusChanged, this, &ShareSettings::showStatus);
    connect(sharing, &GuestSharing::selfChecked, this, &ShareSettings::showCheck);
}

void ShareSettings::showStored() {
    GuestSharing* sharing = environment_.sharing;
    const std::initializer_list<QWidget*> controls{
        controls_.on,    controls_.port,  controls_.network, controls_.wifi,  controls_.pictures,
        controls_.shots, controls_.codes, controls_.pin,     controls_.setPin};
    for (QWidget* control : controls)
        control->setEnabled(sharing != nullptr);
    if (!sharing) {
        controls_.status->setText(QStringLiteral("这台照相亭没有分享功能"));
        return;
    }
    const BoothSettings::ShareChoices stored =
        BoothSettings(environment_.runFile(BoothSettings::kFileName)).shareChoices();
    // The blockers last until the method returns. Without them the first setChecked could run
    // choose and save the new switch together with the port and network still shown from before.
    const QSignalBlocker on(controls_.on), shots(controls_.shots), codes(controls_.codes),
        port(controls_.port);
    controls_.on->setChecked(stored.on);
    controls_.port->setValue(stored.port);
    controls_.shots->setChecked(stored.shots);
    controls_.codes->setChecked(stored.codesOnSheets);
    fillNetworks(stored.interfaceName);
    showPinState(stored);
    showStatus();
    // A check may have ended before this window was there to hear selfChecked, so the last result
    // is shown again; empty text means there is none to show.
    const GuestSharing::Reachability check = sharing->lastCheck();
    if (!check.text.isEmpty())
        showCheck(check.reachable, check.text);
}

BoothSettings::ShareChoices ShareSettings::shown() const {
    // Starts from the stored choices because the PIN hash is not held in any control; starting
    // from an empty set would drop the PIN with the next click on a check box.
    BoothSettings::ShareChoices choices =
        BoothSettings(environment_.runFile(BoothSettings::kFileName)).shareChoices();
    choices.on = controls_.on->isChecked();
    choices.port = controls_.port->value();
    // The item's data is the bare interface name; its text also carries the address or a remark.
    choices.interfaceName = controls_.network->currentData().toString();
    choices.shots = controls_.shots->isChecked();
    choices.codesOnSheets = controls_.codes->isChecked();
    return choices;
}

void ShareSettings::choose(const BoothSettings::ShareChoices& choices) {
    if (!environment_.sharing)
        return;
    if (!BoothSettings(environment_.runFile(BoothSettings::kFileName)).setShareChoices(choices)) {
        environment_.messages->information(
            controls_.window, QStringLiteral("提示"),
            QStringLiteral("分享设置没有保存（无法写入 pzsz.ini）。"));
        // Puts the controls back to what the file still holds; the sharing object keeps running on
        // its earlier choices.
        showStored();
        return;
    }
    // The shown result belongs to the old choices. It is cleared before they are replaced, so a
    // result that applyChoices brings about is not wiped.
    controls_.check->clear();
    environment_.sharing->applyChoices();
    showStatus();
}

void ShareSettings::fillNetworks(const QString& chosen) {
    const QSignalBlocker blocker(controls_.network);
    controls_.network->clear();
    controls_.network->addItem(QStringLiteral("自动选择"), QString());
    // An empty name means automatic choice, which is item 0 and needs no match among the networks.
    bool found = chosen.isEmpty();
    for (const GuestNetwork& network : environment_.sharing->networks()) {
        controls_.network->addItem(
            QStringLiteral("%1（%2）")
                .arg(network.interfaceName, QString::fromLatin1(network.address)),
            network.interfaceName);
        found = found || network.interfaceName == chosen;
    }
    // A stored network that is absent now still gets an item; otherwise the next change in the
    // group would save automatic choice over it.
    if (!found)
        controls_.network->addItem(QStringLiteral("%1（未连接）").arg(chosen), chosen);
    // With eth0 and wlan0 present and wlan0 chosen, the items are automatic, eth0, wlan0 and the
    // index is 2. findData gives -1 for no match, which becomes 0, automatic.
    controls_.network->setCurrentIndex(std::max(0, controls_.network->findData(chosen)));
}

void ShareSettings::showStatus() {
    const GuestSharing* sharing = environment_.sharing;
    controls_.status->setText(sharing->statusText());
    // Red only when sharing is switched on but not being served; switched off is a normal state.
    controls_.status->setStyleSheet(sharing->serving() || !sharing->choices().on
                                        ? QString()
                                        : QStringLiteral("color: #c0392b;"));
}

void ShareSettings::showCheck(bool reachable, const QString& text) {
    controls_.check->setText(text);
    controls_.check->setStyleSheet(reachable ? QStringLiteral("color: #1e8449;")
                                             : QStringLiteral("color: #c0392b;"));
}

void ShareSettings::showPinState(const BoothSettings::ShareChoices& choices) {
    controls_.pinState->setText(choices.pinHash.isEmpty() ? QStringLiteral("相册未开放")
                                                          : QStringLiteral("相册已设密码"));
}

void ShareSettings::setPin() {
    const QString pin = controls_.pin->text();
    BoothSettings::ShareChoices choices = shown();
    if (pin.isEmpty()) {
        // An empty field asks to remove the PIN: nothing happens when none is set, and otherwise
        // the operator must agree.
        if (choices.pinHash.isEmpty() ||
            !environment_.messages->question(
                controls_.window, QStringLiteral("提示"),
                QStringLiteral("清除相册密码吗？清除后活动相册将关闭。")))
            return;
        choices.pinHash.clear();
    } else if (!acceptablePin(pin)) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("相册密码须为 4 到 12 位数字。"));
        return;
    } else {
        choices.pinHash = hashedPin(pin);
    }
    // The typed digits leave the field whether or not the save succeeds; a rejected PIN returned
    // above and stays there to be corrected.
    controls_.pin->clear();
    choose(choices);
    // Read from the file and not from choices, so a failed save goes on showing the earlier state.
    showPinState(BoothSettings(environment_.runFile(BoothSettings::kFileName)).shareChoices());
}

void ShareSettings::openWifi() {
    if (!environment_.sharing)
        return;
    HotspotWindow window(*environment_.sharing, *environment_.messages, controls_.window);
    window.exec();
    // The Wi-Fi window may have moved the guests to the booth's own network.
    showStored();
}

void ShareSettings::openSharedPictures() {
    if (!environment_.sharing)
        return;
    SharedPicturesWindow window(*environment_.sharing, *environment_.messages, controls_.window);
    window.exec();
}
