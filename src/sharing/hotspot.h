#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "sharing/command_runner.h"

// Whether the booth can open its own Wi-Fi, and on which wireless devices.
struct HotspotCheck {
    bool ok = false;
    QString message; // why not, for the operator; empty when ok
    QStringList wifiDevices;
};

struct HotspotResult {
    bool ok = false;
    QString message; // what went wrong, for the operator; empty when ok
};

// The booth's own Wi-Fi network: a NetworkManager access-point profile in shared mode (NM hands
// out addresses and routes), driven through nmcli. The password only ever travels on nmcli's
// standard input, never in an argument list, a message or a log.
class Hotspot {
public:
    static constexpr const char* kProfile = "lumivex-hotspot";

    explicit Hotspot(CommandRunner runner = runCommand);

    // Whether nmcli is there, NetworkManager runs and there is a Wi-Fi device.
    HotspotCheck check();

    // Replaces any old profile by a new one for this network on the device and brings it up.
    HotspotResult start(const QString& ssid, const QString& password, const QString& device);
    HotspotResult stop();
    bool isActive();

    // The password of the profile, when the profile exists and nmcli may read its secrets.
    std::optional<QString> storedPassword();
    // The booth's own address on its network (like 10.42.0.1), while the profile is up.
    std::optional<QString> address();

private:
    CommandResult nmcli(const QStringList& args, const QByteArray& stdinBytes = {});
    HotspotResult failure(const CommandResult& result) const;
    HotspotResult savePassword(const QString& password);

    CommandRunner runner;
};

// Why the network name or password cannot be used, for the operator; empty when they can.
QString hotspotSsidProblem(const QString& ssid);
QString hotspotPasswordProblem(const QString& password);
