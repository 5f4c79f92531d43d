/*
 * Offers the booth's pictures to guests through a small web server and adds new pictures to the
 * share store in the background. applyChoices() reads the settings and starts or stops the server,
 * while sharing calls reserve an item at once and leave reading, encoding and storing to a pool.
 * Results return to the window thread through backOnWindowThread(), so members such as baseUrl_
 * and withdrawnGroups_ are used there without locks. The server and its site depend on the store,
 * which lives as long as this object.
 */
#include "app/sharing/guest_sharing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

#include "app/sharing/share_code_stamp.h"
#include "core/atomic_file.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/sheets/print_sizes.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/hotspot.h"
#include "sharing/http_fetch.h"
#include "sharing/share_store.h"
#include "sharing/wifi_qr.h"

namespace {

constexpr qint64 kLargestSharedFile = qint64{200} << 20;
constexpr std::size_t kSheetsRemembered = 4;
constexpr quint16 kFallbackPort = 8080;

// Runs `then` on the window's thread with the sharing, unless the sharing is gone by then.
template <typename Then> void backOnWindowThread(QPointer<GuestSharing> self, Then then) {
    // The call is queued on qApp and not on the sharing object, because that object may be
    // destroyed while a worker is finishing. The QPointer is tested on the window thread, just
    // before use.
    QMetaObject::invokeMethod(
        qApp,
        [self, then] {
            if (self)
                then(*self);
        },
        Qt::QueuedConnection);
}

QByteArray fileBytes(const QString& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kLargestSharedFile);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

GuestSharing::GuestSharing(QString shareFolder, QString settingsPath, NetworkList networks,
                           QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)), networks_(std::move(networks)),
      store_(std::make_unique<ShareStore>(std::move(shareFolder))) {
    // At most two jobs run at a time, so a reachability check can proceed beside one encoding;
    // further jobs wait in the pool.
    pool_.setMaxThreadCount(2);
    startNewSubject();
}

GuestSharing::~GuestSharing() {
    // Jobs hold a plain pointer to the store, so they must finish before the members are
    // destroyed. Their queued results then find the QPointer empty and do nothing.
    pool_.waitForDone();
    stopServer();
}

bool GuestSharing::serving() const {
    return server_ && server_->running();
}

QByteArray GuestSharing::linkOf(const SharedItem& item) const {
    return baseUrl_ + "/p/" + item.token;
}

void GuestSharing::applyChoices() {
    const BoothSettings::ShareChoices wanted = BoothSettings(settingsPath_).shareChoices();
    // Choices the server does not use (shots, codes on sheets, the Wi-Fi's name) leave it
    // running, with its guests' downloads and gallery sessions.
    const bool restart = wanted.on != choices_.on || wanted.port != choices_.port ||
                         wanted.interfaceName != choices_.interfaceName ||
                         wanted.pinHash != choices_.pinHash || (wanted.on && !serving());
    // Replaced only after the comparison above, which needs the old choices. That comparison also
    // asks for a restart when sharing is on but no server runs, so applying unchanged settings
    // retries a failed start.
    choices_ = wanted;
    if (restart) {
        stopServer();
        if (choices_.on)
            startServer();
        else
            status_ = QStringLiteral("分享已关闭");
        emit statusChanged();
    }
    if (serving())
        checkReachable();
}

bool GuestSharing::keepChoices(const BoothSettings::ShareChoices& choices) {
    const bool kept = BoothSettings(settingsPath_).setShareChoices(choices);
    // applyChoices() reads the settings file again, so what takes effect is what was stored, even
    // when saving failed.
    applyChoices();
    return kept;
}

void GuestSharing::stopServer() {
    // The server goes before the site it was built on. Clearing baseUrl_ also makes the result of
    // a check still under way count as outdated.
    server_.reset();
    site_.reset();
    baseUrl_.clear();
    address_.clear();
    lastCheck_ = {};
}

void GuestSharing::startServer() {
    const std::optional<GuestNetwork> network =
        chooseGuestNetwork(networks_(), choices_.interfaceName);
    if (!network) {
        status_ = choices_.interfaceName.isEmpty()
                      ? QStringLiteral("没有找到客人可以连接的网络（请连接 Wi-Fi 或网线，"
                                       "或开启照相亭 Wi-Fi）")
                      : QStringLiteral("网络 %1 没有可用的地址").arg(choices_.interfaceName);
        return;
    }
    // No port chosen: 80, so guests need type none, when the booth may use it; else 8080.
    const bool automatic = choices_.port == 0;
    quint16 port = automatic ? 80 : quint16(choices_.port);
    QString error;
    // Only the automatic choice falls back: if 80 is refused, 8080 is tried, while a chosen port
    // such as 9000 is tried once. The assignment inside the call keeps `port` at the number in
    // use, which the guests' address below needs.
    if (!serveOn(network->address, port, &error) && automatic)
        serveOn(network->address, port = kFallbackPort, &error);
    if (!serving()) {
        // serveOn() leaves its site and server behind even when starting fails; they are dropped
        // here, and `error` holds the reason from the last attempt.
        stopServer();
        status_ = error;
        return;
    }
    baseUrl_ = guestBaseUrl(network->address, port);
    address_ = network->address;
    status_ = QStringLiteral("客人访问：%1（%2）")
                  .arg(QString::fromLatin1(baseUrl_), network->interfaceName);
}

bool GuestSharing::serveOn(const QByteArray& address, quint16 port, QString* error) {
    site_ = std::make_unique<GuestSite>(*store_, guestBaseUrl(address, port), choices_.pinHash);
    server_ = std::make_unique<GuestServer>(*site_);
    return server_->start(address, port, error);
}

void GuestSharing::checkReachable() {
    const QByteArray url = baseUrl_;
    const QByteArray address = address_;
    const quint16 port = server_->port();
    QPointer<GuestSharing> self(this);
    pool_.start([self, address, port, url] {
        const HttpFetch page = httpGet(address, port, "/", 3000, 65536);
        // Status 200 alone is not enough: the page must contain the booth's own text, so some
        // other web server answering at this address does not pass.
        const bool reachable = page.status == 200 && page.body.contains("照相亭照片");
        const QString text =
            reachable ? QStringLiteral("自检通过：客人可以打开 %1").arg(QString::fromLatin1(url))
                      : QStringLiteral("自检失败：无法通过 %1 打开客人页面")
                            .arg(QString::fromLatin1(url));
        backOnWindowThread(self, [reachable, text, url](GuestSharing& sharing) {
            // A check of an address given up meanwhile says nothing any more.
            if (sharing.baseUrl_ != url)
                return;
            sharing.lastCheck_ = {reachable, text};
            emit sharing.selfChecked(reachable, text);
        });
    });
}

void GuestSharing::startNewSubject() {
    // The counter keeps groups apart even when two subjects start within the same millisecond; the
    // first group of a run ends in "-1".
    group_ = QStringLiteral("%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++subjects_);
}

void GuestSharing::shareFile(const QString& path, SharedKind kind) {
    if (!choices_.on)
        return;
    // The item is reserved now and the file read later, so the picture belongs to the current
    // subject even if startNewSubject() runs in between.
    addInBackground(store_->reserve(kind, group_), [path] { return fileBytes(path); });
}

SharedItem GuestSharing::reserve(SharedKind kind) {
    return store_->reserve(kind, group_);
}

void GuestSharing::shareReserved(const SharedItem& reserved, const QByteArray& encoded) {
    addInBackground(reserved, [encoded] { return encoded; });
}

void GuestSharing::addInBackground(SharedItem item, std::function<QByteArray()> bytes) {
    QPointer<GuestSharing> self(this);
    ShareStore* store = store_.get();
    pool_.start([self, store, item, bytes] {
        const QByteArray encoded = bytes();
        // This text stands when there are no bytes to store, such as for an unreadable file;
        // otherwise store->add() is given the string for its own reason.
        QString error = QStringLiteral("无法读取保存的图片");
        const std::optional<SharedItem> added =
            encoded.isEmpty() ? std::nullopt : store->add(item, encoded, &error);
        // A group can be withdrawn while its picture is still being encoded or stored. That is
        // checked here, after storing, and such a picture is withdrawn at once instead of being
        // announced.
        backOnWindowThread(self, [added, error](GuestSharing& sharing) {
            if (!added)
                emit sharing.shareFailed(QStringLiteral("照片没有分享：%1").arg(error));
            else if (sharing.withdrawnGroups_.count(added->group))
                sharing.withdraw(added->token);
            else
                emit sharing.shared(*added);
        });
    });
}

void GuestSharing::shareShot(const QString& path) {
    if (choices_.shots)
        shareFile(path, SharedKind::Shot);
}

// Returns the image to save or print, with a share code if one applies. The lookup key hashes the
// pixels of the incoming sheet, seeded with its size (1200 x 1800 gives 1200 * 65536 + 1800 =
// 78,645,000), so equal bytes in another shape count as another sheet. A repeated sheet gets the
// earlier result back, with the same code and no second upload.
QImage GuestSharing::sheetForGuests(const QImage& sheet, SharedKind kind, QRect codePlace) {
    if (!choices_.on || sheet.isNull())
        return sheet;
    // The windows draw a sheet anew for each save or print: the same pixels are the same sheet.
    const std::size_t key = qHashBits(sheet.constBits(), std::size_t(sheet.sizeInBytes()),
                                      qHash(sheet.size().width() * 65536 + sheet.size().height()));
    for (const auto& [seen, shared] : sheetsShared_)
        if (seen == key)
            return shared;
    const SharedItem item = reserve(kind);
    // A code is drawn only while the server runs, since its link needs baseUrl_. Without one the
    // plain sheet is still stored for sharing.
    const QImage outgoing = choices_.codesOnSheets && serving()
                                ? withShareCode(sheet, linkOf(item), item.code, codePlace)
                                : sheet;
    addInBackground(item, [outgoing] {
        const std::vector<std::uint8_t> jpeg = encodeJpeg(outgoing, kSheetJpegQuality, kPrintDpi);
        return QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
    });
    // New entries go to the end, so the first is the oldest: a fifth sheet pushes out the first.
    // If that one is drawn again later, it is shared anew under a new reservation.
    if (sheetsShared_.size() >= kSheetsRemembered)
        sheetsShared_.erase(sheetsShared_.begin());
    sheetsShared_.emplace_back(key, outgoing);
    return outgoing;
}

void GuestSharing::setWifi(const Wifi& wifi) {
    wifi_ = wifi;
    emit wifiChanged();
}

void GuestSharing::lookForWifi() {
    const QString ssid = choices_.wifiName;
    if (ssid.isEmpty())
        return;
    QPointer<GuestSharing> self(this);
    // The name and the runner are copied so the job reads no members. An inactive hotspot or a
    // missing password leaves the current Wi-Fi details unchanged and sends no signal.
    pool_.start([self, ssid, runner = hotspotRunner_] {
        Hotspot hotspot(runner);
        const std::optional<QString> password =
            hotspot.isActive() ? hotspot.storedPassword() : std::nullopt;
        if (!password)
            return;
        const Wifi wifi{ssid, wifiQrText(ssid, *password)};
        backOnWindowThread(self, [wifi](GuestSharing& sharing) { sharing.setWifi(wifi); });
    });
}

bool GuestSharing::withdraw(const QByteArray& token) {
    return store_->withdraw(token);
}

bool GuestSharing::withdraw(const std::vector<QByteArray>& tokens) {
    return store_->withdraw(tokens);
}

bool GuestSharing::withdrawGroup(const QString& group) {
    if (group.isEmpty())
        return true;
    // Marking the group comes before collecting tokens: the loop covers items already in the
    // catalogue, and the mark catches those still in the pool when addInBackground() reports them.
    withdrawnGroups_.insert(group);
    std::vector<QByteArray> tokens;
    for (const SharedItem& item : store_->catalogue()->items())
        if (item.group == group && !item.withdrawn)
            tokens.push_back(item.token);
    return store_->withdraw(tokens);
}
