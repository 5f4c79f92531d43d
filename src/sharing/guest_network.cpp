/*
 * Lists the IPv4 networks guests could reach this computer on, picks one and turns its address
 * into a link. guestNetworks() takes the addresses from getifaddrs and judges each interface by
 * its name and its entries under /sys/class/net, so it depends on Linux. chooseGuestNetwork()
 * works on the list alone and asks the system nothing.
 */
#include "sharing/guest_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kHostOnlyPrefixes[] = {"docker", "veth",   "virbr",   "br-",   "lxc",
                                             "cni",    "podman", "vboxnet", "vmnet", "flannel"};

bool sysNetHas(const QString& name, const char* entry) {
    return QFileInfo::exists(
        QStringLiteral("/sys/class/net/%1/%2").arg(name, QLatin1String(entry)));
}

bool isVirtual(const QString& name) {
    // Entries here are symbolic links: a software device resolves to a path like
    // /sys/devices/virtual/net/tun0. An interface that is gone gives an empty path and so false.
    return QFileInfo(QStringLiteral("/sys/class/net/") + name)
        .canonicalFilePath()
        .contains(u"/virtual/");
}

// Whether guests never reach an interface of this name (bridges, containers, virtual machines).
bool isHostOnlyInterface(const QString& name) {
    for (const char* prefix : kHostOnlyPrefixes)
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    // Catches bridges with names of their own, since the kernel gives a bridge device this
    // directory.
    return sysNetHas(name, "bridge");
}

} // namespace

std::vector<GuestNetwork> guestNetworks() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, &freeifaddrs);
    std::vector<GuestNetwork> found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr can be null, so it is tested before the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
            continue;
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        if (isHostOnlyInterface(name))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                  sizeof text);
        found.push_back({name, text, sysNetHas(name, "wireless"), isVirtual(name)});
    }
    return found;
}

std::optional<GuestNetwork> chooseGuestNetwork(const std::vector<GuestNetwork>& networks,
                                               const QString& wanted) {
    if (!wanted.isEmpty()) {
        for (const GuestNetwork& network : networks)
            if (network.interfaceName == wanted)
                return network;
        // A named interface that is missing gives nothing, not a silent switch to another network.
        return std::nullopt;
    }
    for (const GuestNetwork& network : networks)
        if (network.wireless)
            return network;
    // With tun0 listed before eth0 and nothing wireless, this picks eth0.
    for (const GuestNetwork& network : networks)
        if (!network.virtualDevice)
            return network;
    if (!networks.empty())
        return networks.front();
    return std::nullopt;
}

QByteArray guestBaseUrl(const QByteArray& address, quint16 port) {
    QByteArray url = "http://" + address;
    if (port != 80)
        url += ':' + QByteArray::number(port);
    return url;
}
