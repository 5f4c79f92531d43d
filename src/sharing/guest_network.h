#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

// A network guests can reach the booth on: an interface and its IPv4 address.
struct GuestNetwork {
    QString interfaceName;
    QByteArray address;
    bool wireless = false;
    bool virtualDevice = false; // made by software (a container's link, a tunnel)
};

// The interfaces with an IPv4 address guests could use: loopback, bridges, containers' links and
// virtual machines' networks are left out (their addresses mean nothing to a phone).
std::vector<GuestNetwork> guestNetworks();
// The one to use: the interface named `wanted` when it is there; with none named, the first
// wireless one, then the first real one, then any.
std::optional<GuestNetwork> chooseGuestNetwork(const std::vector<GuestNetwork>& networks,
                                               const QString& wanted);
// The address guests type or scan: "http://192.168.4.1:8080" (no port for 80).
QByteArray guestBaseUrl(const QByteArray& address, quint16 port);
