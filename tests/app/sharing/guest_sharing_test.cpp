#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/settings/settings_window.h"
#include "app/sharing/guest_sharing.h"
#include "app/sharing/hotspot_window.h"
#include "app/sharing/shared_pictures_window.h"
#include "app/sheets/sheet_output.h"
#include "encoded_picture.h"
#include "main_window_fixture.h"
#include "qr_reading.h"
#include "sharing/http_fetch.h"
#include "sharing/share_store.h"
#include "sharing/wifi_qr.h"

using namespace Qt::StringLiterals;

namespace {

// A socket listening on a free port of 127.0.0.1, as another program holding it.
class PortHolder {
public:
    PortHolder() {
        // The port stays 0 in the zeroed address, which asks the kernel to choose a free one;
        // getsockname() below reads back which it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The calls depend on each other in this order, and the first failure ends the chain with
        // port_ still 0.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 1) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~PortHolder() { ::close(fd_); }
    quint16 port() const { return port_; }

private:
    // Opened before the constructor's body runs, which binds it. Close-on-exec keeps a program
    // started meanwhile from inheriting the socket and holding the port after the destructor.
    int fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // In host byte order; 0 means that no port is held.
    quint16 port_ = 0;
};

// The temporary holder lives until the end of the return statement, so its port is read while held
// and released before the caller gets the number.
quint16 freePort() {
    return PortHolder().port();
}

// The token at the end of a guest link.
QByteArray tokenOf(const QByteArray& link) {
    return link.mid(link.lastIndexOf('/') + 1);
}

// A main window whose booth shares with guests on 127.0.0.1 (standing in for the venue's
// network) at a free port.
class GuestSharingTest : public MainWindowTest {
protected:
    // A skip in SetUp() keeps the test's body from running as well, so without the decoder each
    // test here is skipped, also those that read no code.
    void SetUp() override {
        if (!zbarAvailable())
            GTEST_SKIP() << "zbarimg is not installed (Debian package zbar-tools)";
    }

    // Writes the choices to the settings file, then builds the sharing object on that file. If the
    // choices can't be stored, the assertion returns from this helper only and `sharing` keeps its
    // old value.
    void startSharing(bool on) {
        BoothSettings::ShareChoices choices;
        choices.on = on;
        choices.port = port;
        ASSERT_TRUE(BoothSettings(settingsPath()).setShareChoices(choices));
        sharing = std::make_unique<GuestSharing>(runFile(u"fx"_s), settingsPath(), [] {
            return std::vector<GuestNetwork>{{u"test0"_s, "127.0.0.1", false, false}};
        });
        sharing->applyChoices();
    }

    // Hands out a bare pointer while the fixture keeps ownership. Windows are locals of a test's
    // body, so they are gone before the fixture destroys `sharing`.
    AppEnvironment sharingEnvironment() {
        AppEnvironment shared = environment();
        shared.sharing = sharing.get();
        return shared;
    }

    // Call it after startSharing(): the environment takes the pointer that `sharing` holds at this
    // moment.
    std::unique_ptr<MainWindow> startWindow() {
        writePictureSettings();
        auto window = std::make_unique<MainWindow>(sharingEnvironment());
        window->show();
        return window;
    }

    // 加载 of a person, then 保存 as `name` in the run directory.
    void loadAndSave(QWidget& window, const QString& name) {
        loadPerson(window, fileDialogs, runFile(u"person.png"_s));
        // The faked dialog answers with this path, so it must be set before the click that asks
        // for it.
        fileDialogs.chosenSave = runFile(name);
        click(window, "按钮_保存");
    }

    // A request that no server answers comes back with status 0, on which the test with sharing
    // off relies.
    HttpFetch fetch(const QByteArray& path) {
        return httpGet("127.0.0.1", port, path, 5000, qsizetype{32} << 20);
    }

    // Chosen anew for each test, as googletest builds a new fixture object each time;
    // startSharing() and fetch() must agree on it.
    const quint16 port = freePort();
    std::unique_ptr<GuestSharing> sharing;
};

TEST_F(GuestSharingTest, ASavedPictureShowsItsCodeAtOnceAndReachesTheGuestByteForByte) {
    startSharing(true);
    const auto window = startWindow();
    auto* panel = control<QGroupBox>(*window, "分组框_扫码");
    EXPECT_FALSE(panel->isVisible());
    loadAndSave(*window, u"guest.jpg"_s);
    ASSERT_TRUE(settle([&] { return panel->isVisible(); })) << "no 扫码带走照片 panel";

    const QByteArray link = control<QLabel>(*window, "标签_分享链接")->text().toLatin1();
    EXPECT_TRUE(link.startsWith("http://127.0.0.1:" + QByteArray::number(port) + "/p/"));
    // Decoding the pixmap on screen checks what a guest's phone would see, rather than the text
    // the code was made from.
    const ZbarRun read =
        readWithZbar(control<QLabel>(*window, "图片框_二维码")->pixmap().toImage());
    EXPECT_EQ(read.text.toStdString(), link.toStdString()) << read.errors.toStdString();
    // The label's text ends in the six characters of the code.
    const QString code = control<QLabel>(*window, "标签_取片码")->text().right(6);

    const HttpFetch page = fetch("/p/" + tokenOf(link));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("长按图片保存到相册"));
    // Compared with the file on disk, so a picture encoded a second time for the guest would fail
    // here.
    EXPECT_EQ(fetch("/f/" + tokenOf(link)).body, fileBytes(fileDialogs.chosenSave));
    // A known code is answered with a redirect, and the fetch reports that 303 itself instead of
    // the page behind it.
    const HttpFetch byCode = fetch("/c?code=" + code.toLatin1());
    EXPECT_EQ(byCode.status, 303);

    // The next guest's photo takes the panel away.
    loadPerson(*window, fileDialogs, runFile(u"next.png"_s));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(GuestSharingTest, WithdrawingTakesTheGuestsPicturesBack) {
    startSharing(true);
    const auto window = startWindow();
    loadAndSave(*window, u"guest.png"_s);
    auto* panel = control<QGroupBox>(*window, "分组框_扫码");
    ASSERT_TRUE(settle([&] { return panel->isVisible(); }));
    // Read while the panel still shows the link, since the requests after the withdrawal need its
    // token.
    const QByteArray token = tokenOf(control<QLabel>(*window, "标签_分享链接")->text().toLatin1());

    click(*window, "按钮_撤回照片");
    EXPECT_FALSE(panel->isVisible());
    const HttpFetch page = fetch("/p/" + token);
    // 410 says the picture existed and is gone, so the store must still know the token after
    // withdrawing it; an unknown one would not justify that answer.
    EXPECT_EQ(page.status, 410);
    EXPECT_TRUE(page.body.contains("这张照片已被删除"));
    EXPECT_EQ(fetch("/f/" + token).status, 410);
    EXPECT_TRUE(QFile::exists(fileDialogs.chosenSave)) << "the operator's own file stays";
}

TEST_F(GuestSharingTest, WithSharingOffNothingIsSharedOrServed) {
    startSharing(false);
    const auto window = startWindow();
    loadAndSave(*window, u"guest.png"_s);
    // There is no event to wait for when nothing should happen, so a fixed pause gives an unwanted
    // share time to appear.
    QTest::qWait(300);
    EXPECT_FALSE(control<QGroupBox>(*window, "分组框_扫码")->isVisible());
    EXPECT_TRUE(sharing->store().catalogue()->items().empty());
    EXPECT_EQ(fetch("/").status, 0);
}

TEST_F(GuestSharingTest, TheSettingsWindowStartsTheServerAndChecksItCanBeReached) {
    startSharing(false);
    const AppEnvironment shared = sharingEnvironment();
    SettingsWindow settings(shared, nullptr);
    settings.show();
    auto* status = control<QLabel>(settings, "标签_分享状态");
    auto* check = control<QLabel>(settings, "标签_分享自检");
    EXPECT_EQ(status->text(), u"分享已关闭"_s);

    control<QCheckBox>(settings, "复选框_开启分享")->click();
    EXPECT_TRUE(status->text().contains(u"http://127.0.0.1:%1"_s.arg(port)))
        << status->text().toStdString();
    // The server's address shows right after the click, but the self-check reports later and has
    // to be awaited.
    ASSERT_TRUE(settle([&] { return check->text().startsWith(u"自检通过"_s); }))
        << check->text().toStdString();
    EXPECT_EQ(fetch("/").status, 200);
    EXPECT_TRUE(BoothSettings(settingsPath()).shareChoices().on);

    // A port another program holds: the reason shows, in red.
    const PortHolder holder;
    ASSERT_NE(holder.port(), 0);
    auto* portBox = control<QSpinBox>(settings, "数字框_分享端口");
    portBox->setValue(holder.port());
    // setValue() doesn't emit editingFinished(), which Qt sends when the user presses Enter or
    // leaves the box, so the test emits it.
    emit portBox->editingFinished();
    EXPECT_TRUE(status->text().contains(u"已被其他程序占用"_s)) << status->text().toStdString();
    EXPECT_TRUE(status->styleSheet().contains(u"color"_s));

    // The gallery's PIN: refused unless 4 to 12 digits, kept only as a hash.
    auto* pin = control<QLineEdit>(settings, "编辑框_相册密码");
    pin->setText(u"12"_s);
    control<QPushButton>(settings, "按钮_设置相册密码")->click();
    // Two digits are under the minimum of four, so the settings stay without a hash.
    EXPECT_TRUE(BoothSettings(settingsPath()).shareChoices().pinHash.isEmpty());
    pin->setText(u"2468"_s);
    control<QPushButton>(settings, "按钮_设置相册密码")->click();
    const QString hash = BoothSettings(settingsPath()).shareChoices().pinHash;
    EXPECT_TRUE(hash.startsWith(u"$argon2"_s)) << hash.toStdString();
    // Searches the raw bytes of the settings, so the digits would be found under any key.
    EXPECT_FALSE(settingsBytes().contains("2468"));
    EXPECT_EQ(control<QLabel>(settings, "标签_相册状态")->text(), u"相册已设密码"_s);

    control<QCheckBox>(settings, "复选框_开启分享")->click();
    EXPECT_FALSE(sharing->serving());
}

TEST_F(GuestSharingTest, SavedSheetsCarryTheirOwnCodeAndAreSharedAsSaved) {
    startSharing(true);
    QImage sheet(1500, 1050, QImage::Format_RGB32);
    sheet.fill(QColor(235, 240, 250));
    // The temporary painter ends with this statement, so nothing is painting on the sheet when it
    // is saved.
    QPainter(&sheet).fillRect(60, 60, 600, 900, QColor(40, 90, 160));
    const SheetServices services{&messages, &fileDialogs, nullptr, sharing.get(), {}};
    fileDialogs.chosenSave = runFile(u"sheet.jpg"_s);
    // The code takes a photo slot of its own, as the ID window gives it.
    const QRect slot(1100, 560, 295, 413);
    saveSheet(nullptr, services, sheet, u"Lumivex_一寸照", SharedKind::IdSheet, slot);

    const QImage saved(fileDialogs.chosenSave);
    ASSERT_EQ(saved.size(), sheet.size());
    const ZbarRun read = readWithZbar(saved);
    ASSERT_TRUE(read.text.startsWith("http://127.0.0.1:")) << read.errors.toStdString();
    // The point lies in the painted block, x 60 to 659 and y 60 to 959, whose blue is 160. The
    // margin of 3 allows for JPEG loss.
    EXPECT_NEAR(saved.pixelColor(300, 500).blue(), 160, 3) << "the sheet's own picture stays";
    // The slot begins at x 1100, so x 1000 is still background, whose red is 235.
    EXPECT_NEAR(saved.pixelColor(1000, 900).red(), 235, 3) << "outside the slot nothing changes";
    // Cropped to the slot alone, the code can be decoded only if all it needs lies inside.
    const ZbarRun inSlot = readWithZbar(saved.copy(slot));
    EXPECT_EQ(inSlot.text, read.text) << "the code is inside its slot";
    // The sheet can be on disk before the server offers it, so the request is repeated until it
    // succeeds.
    ASSERT_TRUE(settle([&] { return fetch("/f/" + tokenOf(read.text)).status == 200; }));
    EXPECT_EQ(fetch("/f/" + tokenOf(read.text)).body, fileBytes(fileDialogs.chosenSave));
    EXPECT_TRUE(fetch("/p/" + tokenOf(read.text)).body.contains("证件照"));
}

TEST_F(GuestSharingTest, ASheetDrawnAgainForPrintingIsTheSheetAlreadyShared) {
    startSharing(true);
    // Builds a separate image with equal pixels on each call, so the second sheet can be
    // recognised by its content but not as the same object.
    const auto draw = [] {
        QImage sheet(1200, 800, QImage::Format_RGB32);
        sheet.fill(QColor(200, 220, 240));
        return sheet;
    };
    const QImage saved = sharing->sheetForGuests(draw(), SharedKind::StickerSheet);
    const QImage printed = sharing->sheetForGuests(draw(), SharedKind::StickerSheet);
    EXPECT_EQ(saved, printed) << "the same code on both";
    ASSERT_TRUE(settle([&] { return !sharing->store().catalogue()->items().empty(); }));
    // With the first item already in the catalogue, the pause gives a wrongly added second one
    // time to arrive before the count.
    QTest::qWait(200);
    EXPECT_EQ(sharing->store().catalogue()->items().size(), 1u);
}

TEST_F(GuestSharingTest, PicturesOfAWithdrawnGuestStillOnTheirWayAreWithdrawnToo) {
    startSharing(true);
    int shown = 0;
    QObject::connect(sharing.get(), &GuestSharing::shared, [&shown] { ++shown; });
    // Reserving gives the sheet its token and group before any picture exists, which lets the
    // withdrawal below come ahead of the picture.
    const SharedItem sheet = sharing->reserve(SharedKind::IdSheet);
    sharing->withdrawGroup(sheet.group);
    sharing->shareReserved(sheet, encodedPicture("JPEG", 300, 200));
    // The item may not be in the catalogue yet, so the lookup is tested for null before its flag
    // is read.
    ASSERT_TRUE(settle([&] {
        const SharedItem* item = sharing->store().catalogue()->withToken(sheet.token);
        return item && item->withdrawn;
    }));
    EXPECT_EQ(shown, 0) << "no code shown for a withdrawn guest";
    EXPECT_EQ(fetch("/p/" + sheet.token).status, 410);
}

TEST_F(GuestSharingTest, AnyPictureSharedEarlierCanBeWithdrawnFromTheList) {
    startSharing(true);
    const QByteArray jpeg = encodedPicture("JPEG");
    const auto earlier = sharing->store().share(jpeg, SharedKind::Picture, u"guest-1"_s);
    const auto later = sharing->store().share(jpeg, SharedKind::IdSheet, u"guest-2"_s);
    ASSERT_TRUE(earlier && later);
    // Withdrawn before the window opens, so the list must show earlier withdrawals as well as its
    // own.
    sharing->withdraw(later->token);

    SharedPicturesWindow window(*sharing, messages);
    window.show();
    auto* list = control<QListWidget>(window, "列表_分享的照片");
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().contains(u"已撤回"_s)) << "newest first";
    EXPECT_TRUE(list->item(1)->text().contains(earlier->code));
    // Nothing is selected yet, so there is nothing to withdraw.
    EXPECT_FALSE(control<QPushButton>(window, "按钮_撤回")->isEnabled());

    list->item(1)->setSelected(true);
    EXPECT_FALSE(control<QLabel>(window, "图片框_分享预览")->pixmap().isNull());
    control<QPushButton>(window, "按钮_撤回")->click();
    EXPECT_EQ(fetch("/p/" + earlier->token).status, 410);
    EXPECT_TRUE(list->item(1)->text().contains(u"已撤回"_s));
    // Two are counted: the one withdrawn before the window opened and the one withdrawn from its
    // list.
    EXPECT_TRUE(control<QLabel>(window, "标签_分享统计")->text().contains(u"已撤回 2 张"_s));
}

// nmcli as a test stands it in: NetworkManager running with one Wi-Fi device.
struct FakeNmcli {
    // Records the call, then answers by the first phrase found in the joined arguments. A command
    // that matches none gets 0 and empty output, which the hotspot code has to accept for the
    // network to come up.
    CommandResult operator()(const QString&, const QStringList& args, const QByteArray& input) {
        calls.push_back(args);
        inputs += input;
        const QString line = args.join(u' ');
        if (line.contains(u"RUNNING"_s))
            return {0, "running\n", {}, true};
        if (line.contains(u"DEVICE,TYPE"_s))
            return {0, "wlan0:wifi\neth0:ethernet\n", {}, true};
        if (line.contains(u"GENERAL.STATE"_s))
            return {0, "activated\n", {}, true};
        if (line.contains(u"wireless-security.psk"_s))
            return {0, "sunny-day-42\n", {}, true};
        return {0, {}, {}, true};
    }
    std::vector<QStringList> calls;
    // What was passed as input rather than as arguments, run together over all calls; the password
    // is looked for here.
    QByteArray inputs;
};

TEST_F(GuestSharingTest, TheBoothsOwnWifiShowsItsJoiningCodeAndServesGuestsOnIt) {
    startSharing(true);
    // Shared because the runner is copied into two sharing objects, which must both write to the
    // one record the test reads.
    auto nmcli = std::make_shared<FakeNmcli>();
    sharing->setHotspotRunner(
        [nmcli](const QString& program, const QStringList& args, const QByteArray& input) {
            return (*nmcli)(program, args, input);
        });
    HotspotWindow window(*sharing, messages);
    window.show();
    auto* state = control<QLabel>(window, "标签_WiFi状态");
    ASSERT_TRUE(settle([&] { return control<QPushButton>(window, "按钮_开启WiFi")->isEnabled(); }))
        << state->text().toStdString();
    EXPECT_EQ(control<QComboBox>(window, "组合框_无线网卡")->currentText(), u"wlan0"_s);

    // The semicolon separates fields in the text of a Wi-Fi code, which makes this name a harder
    // case than plain letters.
    control<QLineEdit>(window, "编辑框_WiFi名称")->setText(u"婚礼;照相亭"_s);
    control<QLineEdit>(window, "编辑框_WiFi密码")->setText(u"sunny-day-42"_s);
    control<QPushButton>(window, "按钮_开启WiFi")->click();
    ASSERT_TRUE(settle([&] { return !sharing->wifi().qrText.isEmpty(); }))
        << state->text().toStdString();
    EXPECT_EQ(sharing->wifi().qrText, wifiQrText(u"婚礼;照相亭"_s, u"sunny-day-42"_s));
    const ZbarRun read =
        readWithZbar(control<QLabel>(window, "图片框_WiFi二维码")->pixmap().toImage());
    EXPECT_EQ(QString::fromUtf8(read.text), sharing->wifi().qrText);
    // Command-line arguments can be seen by other processes on the machine, so the password may
    // travel only through the input.
    for (const QStringList& args : nmcli->calls)
        EXPECT_FALSE(args.join(u' ').contains(u"sunny-day-42"_s));
    EXPECT_TRUE(nmcli->inputs.contains("sunny-day-42"));
    const BoothSettings::ShareChoices kept = BoothSettings(settingsPath()).shareChoices();
    EXPECT_EQ(kept.interfaceName, u"wlan0"_s) << "guests are served on the booth's own Wi-Fi";
    EXPECT_EQ(kept.wifiName, u"婚礼;照相亭"_s);
    EXPECT_FALSE(settingsBytes().contains("sunny-day-42"));

    // After a restart of the program the network is still up: its code shows again.
    GuestSharing restarted(runFile(u"fx"_s), settingsPath(),
                           [] { return std::vector<GuestNetwork>{}; });
    restarted.setHotspotRunner(
        [nmcli](const QString& program, const QStringList& args, const QByteArray& input) {
            return (*nmcli)(program, args, input);
        });
    restarted.applyChoices();
    restarted.lookForWifi();
    ASSERT_TRUE(settle([&] { return !restarted.wifi().qrText.isEmpty(); }));
    EXPECT_EQ(restarted.wifi().qrText, sharing->wifi().qrText);
}

} // namespace
