#include "sharing/hotspot.h"

#include "sharing/nmcli_terse.h"

namespace {

const QString kNmcli = QStringLiteral("nmcli");
const QString kNoNmcli = QStringLiteral(
    "没有找到 NetworkManager（nmcli），无法开启照相亭 Wi-Fi。请安装 network-manager。");
const QString kNotRunning = QStringLiteral("NetworkManager 没有运行，无法开启照相亭 Wi-Fi。");
const QString kNoWifiDevice = QStringLiteral("没有找到无线网卡，无法开启照相亭 Wi-Fi。");
const QString kLead = QStringLiteral("无法开启照相亭 Wi-Fi：");
const QString kAdminHint = QStringLiteral(
    "（更改网络设置可能需要管理员权限（polkit），请让管理员允许照相亭的用户管理网络。）");
const QString kMask = QStringLiteral("********");

constexpr int kSsidMaxBytes = 32;
constexpr int kPasswordMinLength = 8;
constexpr int kPasswordMaxLength = 63;

// A fixed argument list written as one line ("connection up").
QStringList words(const char* line) {
    return QString::fromLatin1(line).split(u' ');
}

// The fixed arguments followed by the profile they act on.
QStringList profileArgs(const char* line) {
    return words(line) << QStringLiteral("id") << QString::fromLatin1(Hotspot::kProfile);
}

// Where nmcli's "Error:" (or its Chinese "错误：") starts in the line, or -1. The editor may
// print it after its prompt.
qsizetype errorStart(const QString& line) {
    for (const QString& word : {QStringLiteral("Error:"), QStringLiteral("错误：")}) {
        const qsizetype at = line.indexOf(word);
        if (at >= 0)
            return at + word.size();
    }
    return -1;
}

// nmcli's own line about what failed: the text after its first "Error:", else the last line it
// wrote to standard error, else to standard output.
QString nmcliErrorLine(const CommandResult& result) {
    const QStringList err = nmcliLines(result.err);
    const QStringList out = nmcliLines(result.out);
    for (const QStringList* lines : {&err, &out})
        for (const QString& line : *lines)
            if (const qsizetype at = errorStart(line); at >= 0)
                return line.mid(at).trimmed();
    if (!err.isEmpty())
        return err.last().trimmed();
    if (!out.isEmpty())
        return out.last().trimmed();
    return QStringLiteral("nmcli 失败（退出码 %1）。").arg(result.exitCode);
}

bool hasErrorLine(const CommandResult& result) {
    for (const QString& line : nmcliLines(result.err) + nmcliLines(result.out))
        if (errorStart(line) >= 0)
            return true;
    return false;
}

// The result with every copy of the secret in its output replaced by stars.
CommandResult masked(CommandResult result, const QString& secret) {
    const QByteArray bytes = secret.toUtf8();
    if (bytes.isEmpty())
        return result;
    const QByteArray mask = kMask.toUtf8();
    result.out.replace(bytes, mask);
    result.err.replace(bytes, mask);
    return result;
}

bool refusedForRights(const QString& line) {
    return line.contains(QStringLiteral("not authorized"), Qt::CaseInsensitive) ||
           line.contains(QStringLiteral("insufficient privileges"), Qt::CaseInsensitive) ||
           line.contains(QStringLiteral("权限"));
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The first value of a single-field -g answer ("10.42.0.1/24 | ..." keeps "10.42.0.1/24").
QString firstValue(const CommandResult& result) {
    const QStringList lines = nmcliLines(result.out);
    if (lines.isEmpty())
        return {};
    return nmcliTerseFields(lines.first()).value(0).section(QStringLiteral(" | "), 0, 0);
}

} // namespace

QString hotspotSsidProblem(const QString& ssid) {
    const qsizetype bytes = ssid.toUtf8().size();
    if (bytes == 0)
        return QStringLiteral("请填写照相亭 Wi-Fi 的名称。");
    if (bytes > kSsidMaxBytes)
        return QStringLiteral("照相亭 Wi-Fi 的名称太长：最多 32 个字节（约 10 个汉字）。");
    if (hasControlCharacter(ssid))
        return QStringLiteral("照相亭 Wi-Fi 的名称不能含有控制字符。");
    return {};
}

QString hotspotPasswordProblem(const QString& password) {
    if (password.size() < kPasswordMinLength || password.size() > kPasswordMaxLength)
        return QStringLiteral("照相亭 Wi-Fi 的密码要有 8 到 63 个字符。");
    for (const QChar c : password)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral("照相亭 Wi-Fi 的密码只能用英文字母、数字、空格和英文标点。");
    // nmcli's editor trims the value it is given, so spaces at either end would be lost.
    if (password.front() == u' ' || password.back() == u' ')
        return QStringLiteral("照相亭 Wi-Fi 的密码开头和结尾不能是空格。");
    return {};
}

Hotspot::Hotspot(CommandRunner runner) : runner(std::move(runner)) {}

CommandResult Hotspot::nmcli(const QStringList& args, const QByteArray& stdinBytes) {
    return runner(kNmcli, args, stdinBytes);
}

HotspotResult Hotspot::failure(const CommandResult& result) const {
    if (!result.started)
        return {false, kNoNmcli};
    const QString line = nmcliErrorLine(result);
    QString message = kLead + line;
    if (refusedForRights(line))
        message += kAdminHint;
    return {false, message};
}

HotspotCheck Hotspot::check() {
    const CommandResult running = nmcli(words("-t -f RUNNING general"));
    if (!running.started)
        return {false, kNoNmcli, {}};
    const QStringList state = nmcliLines(running.out);
    if (running.exitCode != 0 || state.value(0).trimmed() != QStringLiteral("running"))
        return {false, kNotRunning, {}};
    const CommandResult devices = nmcli(words("-t -f DEVICE,TYPE device"));
    if (!devices.started || devices.exitCode != 0)
        return {false, failure(devices).message, {}};
    HotspotCheck result;
    for (const QString& line : nmcliLines(devices.out)) {
        const QStringList fields = nmcliTerseFields(line);
        if (fields.size() >= 2 && fields[1] == QStringLiteral("wifi") && !fields[0].isEmpty())
            result.wifiDevices.append(fields[0]);
    }
    if (result.wifiDevices.isEmpty())
        return {false, kNoWifiDevice, {}};
    result.ok = true;
    return result;
}

HotspotResult Hotspot::start(const QString& ssid, const QString& password, const QString& device) {
    for (const QString& problem : {hotspotSsidProblem(ssid), hotspotPasswordProblem(password)})
        if (!problem.isEmpty())
            return {false, problem};
    if (device.isEmpty() || hasControlCharacter(device))
        return {false, QStringLiteral("请选择照相亭 Wi-Fi 用的无线网卡。")};

    // An old profile of the same name would make "id lumivex-hotspot" ambiguous; it is fine when
    // there is none.
    const CommandResult removed = nmcli(profileArgs("connection delete"));
    if (!removed.started)
        return {false, kNoNmcli};

    const QStringList addArgs =
        words("connection add type wifi ifname")
        << device << QStringLiteral("con-name") << QString::fromLatin1(kProfile)
        << QStringLiteral("autoconnect") << QStringLiteral("no") << QStringLiteral("ssid") << ssid
        << words("802-11-wireless.mode ap 802-11-wireless.band bg ipv4.method shared "
                 "wifi-sec.key-mgmt wpa-psk");
    const CommandResult added = nmcli(addArgs);
    if (!added.started || added.exitCode != 0)
        return failure(added);

    const HotspotResult saved = savePassword(password);
    if (!saved.ok) {
        // A profile without its password cannot come up; leave none behind.
        nmcli(profileArgs("connection delete"));
        return saved;
    }

    // nmcli waits up to 90 s for the network by default; the runner gives up after 20 s.
    const CommandResult up = nmcli(profileArgs("--wait 15 connection up"));
    if (!up.started || up.exitCode != 0)
        return failure(up);
    return {true, {}};
}

// Sets the password through nmcli's editor on standard input. The editor reads one command a line
// and answers each; it keeps going after a failed command and exits 0, so its answers are
// searched for an error. Its echo of the input may hold the password, which is masked.
HotspotResult Hotspot::savePassword(const QString& password) {
    const QByteArray commands = QByteArrayLiteral("set wifi-sec.psk ") + password.toLatin1() +
                                QByteArrayLiteral("\nsave persistent\nquit\n");
    const CommandResult edited = masked(nmcli(profileArgs("connection edit"), commands), password);
    if (!edited.started || edited.exitCode != 0 || hasErrorLine(edited))
        return failure(edited);
    return {true, {}};
}

HotspotResult Hotspot::stop() {
    const CommandResult down = nmcli(profileArgs("connection down"));
    if (!down.started || down.exitCode != 0)
        return failure(down);
    return {true, {}};
}

bool Hotspot::isActive() {
    const CommandResult state = nmcli(profileArgs("-g GENERAL.STATE connection show"));
    return state.started && state.exitCode == 0 && firstValue(state) == QStringLiteral("activated");
}

std::optional<QString> Hotspot::storedPassword() {
    const CommandResult shown =
        nmcli(profileArgs("-s -g 802-11-wireless-security.psk connection show"));
    if (!shown.started || shown.exitCode != 0)
        return std::nullopt;
    const QStringList lines = nmcliLines(shown.out);
    const QString password = lines.isEmpty() ? QString() : nmcliTerseFields(lines.first()).value(0);
    if (password.isEmpty())
        return std::nullopt;
    return password;
}

std::optional<QString> Hotspot::address() {
    const CommandResult shown = nmcli(profileArgs("-g IP4.ADDRESS connection show"));
    if (!shown.started || shown.exitCode != 0)
        return std::nullopt;
    const QString address = firstValue(shown).section(u'/', 0, 0).trimmed();
    if (address.isEmpty())
        return std::nullopt;
    return address;
}
