#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "core/booth_settings.h"
#include "sharing/command_runner.h"
#include "sharing/guest_network.h"
#include "sharing/shared_item.h"

class GuestServer;
class GuestSite;
class ShareStore;

// The booth's side of sharing with guests: the shared pictures, the guest server started and
// stopped as the settings say, and the pictures shared as the operator saves them. Files are
// copied and servers started off the window's thread or quickly; nothing here waits for the
// network.
class GuestSharing : public QObject {
    Q_OBJECT
public:
    using NetworkList = std::function<std::vector<GuestNetwork>()>;

    // The pictures live in `shareFolder`; the choices are read from `settingsPath` (pzsz.ini).
    GuestSharing(QString shareFolder, QString settingsPath, NetworkList networks = guestNetworks,
                 QObject* parent = nullptr);
    ~GuestSharing() override;

    // Starts, restarts or stops the server as the stored choices say, then checks it can be
    // reached through the guests' address (selfChecked tells).
    void applyChoices();
    // Stores new choices in pzsz.ini and applies them; false when they could not be stored.
    bool keepChoices(const BoothSettings::ShareChoices& choices);
    BoothSettings::ShareChoices choices() const { return choices_; }
    bool serving() const;
    // Where guests reach the booth ("http://192.168.4.1:8080"); empty when not serving.
    std::vector<GuestNetwork> networks() const { return networks_(); }
    // Runs nmcli for the booth's own Wi-Fi (a stand-in in tests).
    CommandRunner hotspotRunner() const { return hotspotRunner_; }
    void setHotspotRunner(CommandRunner runner) { hotspotRunner_ = std::move(runner); }
    // One line for the operator: the address, or why there is none.
    QString statusText() const { return status_; }
    QByteArray linkOf(const SharedItem& item) const;
    // The last check that the guest page can be reached (empty text: none since the start).
    struct Reachability {
        bool reachable = false;
        QString text;
    };
    Reachability lastCheck() const { return lastCheck_; }

    // The next pictures belong to a new guest.
    void startNewSubject();
    // Shares the file at `path` when sharing is on: copied off the window's thread, then
    // `shared` or `shareFailed`.
    void shareFile(const QString& path, SharedKind kind);
    // A token and short code for a sheet not yet made, so its QR code can be drawn on it; its
    // picture follows with shareReserved.
    SharedItem reserve(SharedKind kind);
    void shareReserved(const SharedItem& reserved, const QByteArray& encoded);
    bool withdraw(const QByteArray& token);
    // Several at once (the index written once); false when the index could not be written.
    bool withdraw(const std::vector<QByteArray>& tokens);
    // Withdraws every picture of the guest, also those still being shared; false when the
    // index could not be written.
    bool withdrawGroup(const QString& group);
    // A camera shot, shared only when the operator chose to share every shot.
    void shareShot(const QString& path);
    // The sheet as it leaves the booth while sharing is on: shared (once per sheet, however
    // often it is saved or printed) and, when the codes go on sheets, with its link's QR code
    // and short code drawn in a corner. The sheet as it is when sharing is off.
    // `codePlace`: where on the sheet the code goes (a photo slot); empty: its bottom right corner.
    QImage sheetForGuests(const QImage& sheet, SharedKind kind, QRect codePlace = {});

    // The booth's own Wi-Fi, for the QR code that joins it; empty while it is not running.
    struct Wifi {
        QString ssid;
        QString qrText;
    };
    Wifi wifi() const { return wifi_; }
    void setWifi(const Wifi& wifi);
    // Asks NetworkManager, off the window's thread, whether the booth's own Wi-Fi is still up
    // from before (the program was restarted); when it is, its joining code shows again.
    void lookForWifi();

    ShareStore& store() { return *store_; }
    QThreadPool& pool() { return pool_; }

signals:
    void shared(const SharedItem& item);
    void shareFailed(const QString& why);
    // The server started, stopped or moved; statusText says where.
    void statusChanged();
    // Whether the guest page could be fetched through the guests' address.
    void selfChecked(bool reachable, const QString& text);
    void wifiChanged();

private:
    void stopServer();
    void startServer();
    bool serveOn(const QByteArray& address, quint16 port, QString* error);
    void checkReachable();
    void addInBackground(SharedItem item, std::function<QByteArray()> bytes);

    QString settingsPath_;
    NetworkList networks_;
    CommandRunner hotspotRunner_ = runCommand;
    std::unique_ptr<ShareStore> store_;
    std::unique_ptr<GuestSite> site_;
    std::unique_ptr<GuestServer> server_;
    BoothSettings::ShareChoices choices_;
    QByteArray baseUrl_;
    QByteArray address_;
    QString status_;
    QString group_;
    int subjects_ = 0;
    Wifi wifi_;
    Reachability lastCheck_;
    // The sheets shared last (by a hash of their pixels) and what went out.
    std::vector<std::pair<std::size_t, QImage>> sheetsShared_;
    std::set<QString> withdrawnGroups_; // pictures of these guests still arriving are withdrawn
    // The sharing's own threads: copies, checks and nmcli never hold up the threads the live
    // picture and the printers use.
    QThreadPool pool_;
};
