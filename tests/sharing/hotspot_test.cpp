/*
 * Checks the nmcli commands Hotspot issues and how it turns the replies into results and messages,
 * without starting a process. A test queues CommandResult values in FakeNmcli, hands its runner to
 * a Hotspot, calls one or more operations and looks at the recorded calls. Answers are consumed in
 * call order, so a table row must list them in the order the commands run. The password may appear
 * on the editor's standard input, but in neither arguments nor messages.
 */
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/hotspot.h"

namespace {

// The space and the colon are legal in a password, and the s3cret prefix is what the leak checks
// search for.
const QString kPassword = QStringLiteral("s3cret:pass word");
// The password goes in unquoted, inner space included, and the save must come before quit or the
// editor would end without storing it.
const QByteArray kEditorInput = "set wifi-sec.psk s3cret:pass word\nsave persistent\nquit\n";

struct Call {
    QString program;
    QStringList args;
    QByteArray stdinBytes;
};

// Stands in for nmcli: answers each call with the next canned result and records what it was
// asked.
struct FakeNmcli {
    std::deque<CommandResult> answers;
    std::vector<Call> calls;

    // The returned runner holds a pointer to this object, so the fake must stay in place and
    // outlive the Hotspot that uses it.
    CommandRunner runner() {
        return [this](const QString& program, const QStringList& args, const QByteArray& input) {
            calls.push_back({program, args, input});
            // With the queue used up, further calls succeed with empty output. An unexpected call
            // therefore shows up in the recorded list, not as a failure here.
            if (answers.empty())
                return CommandResult{0, {}, {}, true};
            CommandResult next = answers.front();
            answers.pop_front();
            return next;
        };
    }
};

CommandResult ok(const QByteArray& out = {}) {
    return {0, out, {}, true};
}
CommandResult failed(int code, const QByteArray& err, const QByteArray& out = {}) {
    return {code, out, err, true};
}
// The last field is false for a program that could not be started; failed() keeps it true for one
// that ran and returned an error.
CommandResult missing() {
    return {-1, {}, {}, false};
}

// Splits at single spaces, so an argument that itself contains a space cannot be written this way.
QStringList args(const char* line) {
    return QString::fromUtf8(line).split(u' ');
}

const QStringList kRunning = args("-t -f RUNNING general");
const QStringList kDevices = args("-t -f DEVICE,TYPE device");
const QStringList kDelete = args("connection delete id lumivex-hotspot");
// wlan0 and 照相亭 must match what the start test passes in. The key management is set here, the
// password is not.
const QStringList kAdd = args(
    "connection add type wifi ifname wlan0 con-name lumivex-hotspot autoconnect no ssid 照相亭 "
    "802-11-wireless.mode ap 802-11-wireless.band bg ipv4.method shared "
    "wifi-sec.key-mgmt wpa-psk");
const QStringList kEdit = args("connection edit id lumivex-hotspot");
const QStringList kUp = args("--wait 15 connection up id lumivex-hotspot");

// Checks what every run of nmcli was given: the program, the argument lists in order, the
// password only on the editor's standard input.
void expectCalls(const FakeNmcli& nmcli, const std::vector<QStringList>& expected) {
    // A wrong count must stop here, since the loop indexes the calls by the expected list. The
    // ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_EQ(nmcli.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Call& call = nmcli.calls[i];
        EXPECT_EQ(call.program, QStringLiteral("nmcli"));
        EXPECT_EQ(call.args, expected[i]) << "call " << i;
        for (const QString& arg : call.args)
            EXPECT_FALSE(arg.contains(QStringLiteral("s3cret"))) << "call " << i;
        EXPECT_EQ(call.stdinBytes, call.args == kEdit ? kEditorInput : QByteArray())
            << "call " << i;
    }
}

TEST(HotspotCheck, ReportsWhatIsMissingForTheOwnNetwork) {
    // A failed status query ends the check after one command; devices are asked for once
    // NetworkManager reports running. The type must be exactly wifi, so p2p-dev-wlan0:wifi-p2p
    // does not count, and wl\:usb:wifi gives the device wl:usb.
    const struct {
        const char* name;
        std::vector<CommandResult> answers;
        std::vector<QStringList> calls;
        bool ok;
        QString message;
        QStringList devices;
    } cases[] = {
        {"no nmcli",
         {missing()},
         {kRunning},
         false,
         "没有找到 NetworkManager（nmcli），无法开启照相亭 Wi-Fi。请安装 network-manager。",
         {}},
        {"NetworkManager stopped",
         {ok("not running\n")},
         {kRunning},
         false,
         "NetworkManager 没有运行，无法开启照相亭 Wi-Fi。",
         {}},
        {"no D-Bus",
         {failed(1, "Error: Could not create NMClient object: Could not connect.\n")},
         {kRunning},
         false,
         "NetworkManager 没有运行，无法开启照相亭 Wi-Fi。",
         {}},
        {"no wireless device",
         {ok("running\n"), ok("eth0:ethernet\nlo:loopback\np2p-dev-wlan0:wifi-p2p\n")},
         {kRunning, kDevices},
         false,
         "没有找到无线网卡，无法开启照相亭 Wi-Fi。",
         {}},
        {"wireless devices, one name with a colon",
         {ok("running\n"), ok("eth0:ethernet\nwlan0:wifi\nwl\\:usb:wifi\n")},
         {kRunning, kDevices},
         true,
         "",
         {"wlan0", "wl:usb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNmcli nmcli{{c.answers.begin(), c.answers.end()}, {}};
        const HotspotCheck check = Hotspot(nmcli.runner()).check();
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.wifiDevices, c.devices);
        expectCalls(nmcli, c.calls);
    }
}

TEST(HotspotStart, MakesTheProfileSetsThePasswordOnStdinAndBringsItUp) {
    // A failed first delete is ignored if nmcli ran, as with code 10 for an absent profile, but a
    // missing program ends the attempt. The editor can exit with 0 and still have failed, so an
    // error in its output counts, and the unfinished profile is deleted again. Empty editor output
    // passes, as the activation row shows. A refused activation leaves the profile in place.
    const struct {
        const char* name;
        std::vector<CommandResult> answers;
        std::vector<QStringList> calls;
        bool ok;
        QStringList messageHas;
    } cases[] = {
        {"no old profile",
         {failed(10, "Error: unknown connection 'lumivex-hotspot'.\n"), ok(),
          ok("nmcli> set wifi-sec.psk s3cret:pass word\nnmcli> save persistent\nConnection "
             "'lumivex-hotspot' (1b4e) successfully updated.\nnmcli> quit\n"),
          ok("Connection successfully activated\n")},
         {kDelete, kAdd, kEdit, kUp},
         true,
         {}},
        {"nmcli missing", {missing()}, {kDelete}, false, {"没有找到 NetworkManager（nmcli）"}},
        {"nmcli refuses the profile",
         {ok(), failed(2, "Error: Failed to add 'lumivex-hotspot' connection: "
                          "802-11-wireless.mode: ap mode is not supported.\n")},
         {kDelete, kAdd},
         false,
         {"无法开启照相亭 Wi-Fi：Failed to add 'lumivex-hotspot' connection: "
          "802-11-wireless.mode: ap mode is not supported."}},
        {"editor cannot save; its echo holds the password",
         {ok(), ok(),
          ok("nmcli> set wifi-sec.psk s3cret:pass word\nnmcli> save persistent\n"
             "Error: Failed to save 'lumivex-hotspot' (1b4e) connection: s3cret:pass word "
             "rejected: Insufficient privileges\nnmcli> quit\n")},
         {kDelete, kAdd, kEdit, kDelete},
         false,
         {"无法开启照相亭 Wi-Fi：Failed to save 'lumivex-hotspot' (1b4e) connection: ******** "
          "rejected: Insufficient privileges",
          "管理员权限（polkit）"}},
        {"not authorised to bring it up",
         {ok(), ok(), ok(),
          failed(4, "Error: Connection activation failed: Not authorized to control "
                    "networking.\n")},
         {kDelete, kAdd, kEdit, kUp},
         false,
         {"无法开启照相亭 Wi-Fi：Connection activation failed: Not authorized to control "
          "networking.",
          "管理员权限（polkit）"}},
        {"refused in Chinese",
         {ok(), failed(1, "错误：添加连接失败：权限不足\n")},
         {kDelete, kAdd},
         false,
         {"无法开启照相亭 Wi-Fi：添加连接失败：权限不足", "管理员权限（polkit）"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNmcli nmcli{{c.answers.begin(), c.answers.end()}, {}};
        const HotspotResult result =
            Hotspot(nmcli.runner()).start(QStringLiteral("照相亭"), kPassword, "wlan0");
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message.isEmpty(), c.ok) << result.message.toStdString();
        // The leading Error: or 错误： is dropped before nmcli's text follows the program's own
        // prefix, and a refusal over rights adds a hint about polkit.
        for (const QString& part : c.messageHas)
            EXPECT_TRUE(result.message.contains(part)) << result.message.toStdString();
        // The editor's output can repeat the password, so the message must carry ******** in its
        // place.
        EXPECT_FALSE(result.message.contains(QStringLiteral("s3cret")));
        expectCalls(nmcli, c.calls);
    }
}

TEST(HotspotStart, RefusesNamesAndPasswordsBeforeRunningAnything) {
    // Each bad value is paired with otherwise valid ones, so its own message is the one returned.
    // 7 and 64 characters sit just outside the password range, while 密码密码密码密码 has 8 and so fails
    // for its alphabet, not its length.
    const struct {
        QString ssid;
        QString password;
        QString device;
        QString message;
    } cases[] = {
        {"", "password1", "wlan0", "请填写照相亭 Wi-Fi 的名称。"},
        // 11 Chinese characters are 33 bytes of UTF-8.
        {"照相亭照相亭照相亭照相", "password1", "wlan0",
         "照相亭 Wi-Fi 的名称太长：最多 32 个字节（约 10 个汉字）。"},
        {"line\nbreak", "password1", "wlan0", "照相亭 Wi-Fi 的名称不能含有控制字符。"},
        {"booth", "1234567", "wlan0", "照相亭 Wi-Fi 的密码要有 8 到 63 个字符。"},
        {"booth", QString(64, u'x'), "wlan0", "照相亭 Wi-Fi 的密码要有 8 到 63 个字符。"},
        {"booth", "密码密码密码密码", "wlan0",
         "照相亭 Wi-Fi 的密码只能用英文字母、数字、空格和英文标点。"},
        {"booth", "pass\tword", "wlan0",
         "照相亭 Wi-Fi 的密码只能用英文字母、数字、空格和英文标点。"},
        {"booth", " password", "wlan0", "照相亭 Wi-Fi 的密码开头和结尾不能是空格。"},
        {"booth", "password ", "wlan0", "照相亭 Wi-Fi 的密码开头和结尾不能是空格。"},
        {"booth", "password", "", "请选择照相亭 Wi-Fi 用的无线网卡。"},
    };
    for (const auto& c : cases) {
        FakeNmcli nmcli;
        const HotspotResult result = Hotspot(nmcli.runner()).start(c.ssid, c.password, c.device);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message)
            << c.ssid.toStdString() << " / " << c.password.toStdString();
        // An existing profile must survive a mistyped name or password, so not even the initial
        // delete may run.
        EXPECT_TRUE(nmcli.calls.empty());
    }
    // The limits themselves are allowed: 32 bytes of name, 8 and 63 printable characters.
    for (const QString& password : {QString(8, u'~'), "a" + QString(61, u' ') + "z"}) {
        // Ten Chinese characters and ab make 10 × 3 + 2 = 32 bytes; the longer password has 1 + 61
        // + 1 = 63 characters, and spaces inside it are allowed. No answers are queued, so the
        // fake's default success lets start() finish.
        FakeNmcli nmcli;
        EXPECT_TRUE(Hotspot(nmcli.runner())
                        .start(QStringLiteral("照相亭照相亭照相亭照ab"), password, "wlan0")
                        .ok);
    }
}

TEST(HotspotProfile, StopStateStoredPasswordAndAddress) {
    // The state, password and address queries share this tail and differ in the options put before
    // it.
    const QStringList show = args("connection show id lumivex-hotspot");
    {
        FakeNmcli nmcli{{ok()}, {}};
        EXPECT_TRUE(Hotspot(nmcli.runner()).stop().ok);
        expectCalls(nmcli, {args("connection down id lumivex-hotspot")});
    }
    {
        FakeNmcli nmcli{{failed(10, "Error: 'lumivex-hotspot' is not an active connection.\n")},
                        {}};
        const HotspotResult stopped = Hotspot(nmcli.runner()).stop();
        EXPECT_FALSE(stopped.ok);
        EXPECT_TRUE(stopped.message.contains(QStringLiteral("is not an active connection")));
    }
    {
        // The answers serve three calls in order: the word activated means active, while empty
        // output and a failed command both mean inactive.
        FakeNmcli nmcli{{ok("activated\n"), ok("\n"), failed(10, "Error: no such connection\n")},
                        {}};
        Hotspot hotspot(nmcli.runner());
        EXPECT_TRUE(hotspot.isActive());
        EXPECT_FALSE(hotspot.isActive());
        EXPECT_FALSE(hotspot.isActive());
        EXPECT_EQ(nmcli.calls[0].args, QStringList({"-g", "GENERAL.STATE"}) + show);
    }
    {
        // -g escapes a colon or backslash inside the value like -t does.
        FakeNmcli nmcli{
            {ok("s3cret\\:pa\\\\ss word\n"), ok("\n"), failed(1, "Error: no secrets\n"), missing()},
            {}};
        // Unescaping turns s3cret\:pa\\ss word into s3cret:pa\ss word. Empty output, a failed
        // query and a missing program give nullopt alike, so a caller cannot tell them apart.
        Hotspot hotspot(nmcli.runner());
        EXPECT_EQ(hotspot.storedPassword(), QStringLiteral("s3cret:pa\\ss word"));
        EXPECT_EQ(hotspot.storedPassword(), std::nullopt);
        EXPECT_EQ(hotspot.storedPassword(), std::nullopt);
        EXPECT_EQ(hotspot.storedPassword(), std::nullopt);
        EXPECT_EQ(nmcli.calls[0].args,
                  QStringList({"-s", "-g", "802-11-wireless-security.psk"}) + show);
    }
    {
        // Of several addresses separated by a bar the first is used, without its prefix length. No
        // address and no profile both give nullopt.
        FakeNmcli nmcli{{ok("10.42.0.1/24\n"), ok("10.42.0.1/24 | 192.168.7.1/24\n"), ok("\n"),
                         failed(10, "Error: no such connection\n")},
                        {}};
        Hotspot hotspot(nmcli.runner());
        EXPECT_EQ(hotspot.address(), QStringLiteral("10.42.0.1"));
        EXPECT_EQ(hotspot.address(), QStringLiteral("10.42.0.1"));
        EXPECT_EQ(hotspot.address(), std::nullopt);
        EXPECT_EQ(hotspot.address(), std::nullopt);
        EXPECT_EQ(nmcli.calls[0].args, QStringList({"-g", "IP4.ADDRESS"}) + show);
    }
}

} // namespace
