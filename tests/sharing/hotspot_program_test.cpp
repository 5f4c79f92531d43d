/*
 * Runs Hotspot against a real child process: a shell script named nmcli, placed first on PATH,
 * logs what it receives and prints canned replies. start() and address() drive it through
 * runCommand, and the numbered logs are then compared with the expected command sequence. A run's
 * number is the count of .args files present when it begins, so the first run writes 0.args.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "encoded_picture.h"
#include "sharing/hotspot.h"

namespace {

// A stand-in nmcli: records each run's arguments (one a line) and standard input to numbered
// files beside itself and answers like NetworkManager would for a fresh hotspot.
constexpr char kFakeNmcli[] = R"(#!/bin/sh
dir=$(dirname "$0")
n=$(ls "$dir" | grep -c '\.args$')
for arg in "$@"; do printf '%s\n' "$arg"; done > "$dir/$n.args"
cat > "$dir/$n.stdin"
case "$*" in
*"connection delete"*) echo "Error: unknown connection 'lumivex-hotspot'." >&2; exit 10 ;;
*"connection edit"*) echo "Connection 'lumivex-hotspot' (1b4e) successfully updated." ;;
*"connection up"*) echo "Connection successfully activated." ;;
*"IP4.ADDRESS"*) echo "10.42.0.1/24" ;;
esac
exit 0
)";

// Puts a folder first on PATH for as long as it lives.
class PathFirst {
public:
    explicit PathFirst(const QString& folder) : saved(qgetenv("PATH")) {
        // Prepending keeps the old entries, which the script needs to find dirname, ls, grep and
        // cat.
        qputenv("PATH", QFile::encodeName(folder) + ":" + saved);
    }
    ~PathFirst() { qputenv("PATH", saved); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    QByteArray saved;
};

TEST(HotspotProgram, RunsNmcliFoundOnPathWithArgumentsAndStdin) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("nmcli"));
    {
        // This scope closes the file, which flushes the script before it is made executable and
        // run.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kFakeNmcli);
    }
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const PathFirst path(folder.path());

    Hotspot hotspot(runCommand);
    const HotspotResult started =
        hotspot.start(QStringLiteral("照相亭 Booth"), QStringLiteral("pass;word:1"), "wlan0");
    ASSERT_TRUE(started.ok) << started.message.toStdString();
    EXPECT_EQ(hotspot.address(), QStringLiteral("10.42.0.1"));

    const QByteArray expectedArgs[] = {
        "connection\ndelete\nid\nlumivex-hotspot\n",
        "connection\nadd\ntype\nwifi\nifname\nwlan0\ncon-name\nlumivex-hotspot\nautoconnect\nno\n"
        "ssid\n照相亭 Booth\n802-11-wireless.mode\nap\n802-11-wireless.band\nbg\nipv4.method\n"
        "shared\nwifi-sec.key-mgmt\nwpa-psk\n",
        "connection\nedit\nid\nlumivex-hotspot\n",
        "--wait\n15\nconnection\nup\nid\nlumivex-hotspot\n",
        "-g\nIP4.ADDRESS\nconnection\nshow\nid\nlumivex-hotspot\n",
    };
    const int runs = static_cast<int>(std::size(expectedArgs));
    // Counting the logs catches an extra run that the loop below would not look at.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.args")}).size(), runs);
    for (int i = 0; i < runs; ++i) {
        const QByteArray args = fileBytes(folder.filePath(QString::number(i) + ".args"));
        EXPECT_EQ(args.toStdString(), expectedArgs[i].toStdString());
        EXPECT_FALSE(args.contains("pass;word"));
        const QByteArray input = fileBytes(folder.filePath(QString::number(i) + ".stdin"));
        // Run 2 is connection edit, the one run given input; in the others the script's cat must
        // see an empty stream that ends.
        EXPECT_EQ(input, i == 2
                             ? QByteArray("set wifi-sec.psk pass;word:1\nsave persistent\nquit\n")
                             : QByteArray());
    }
}

} // namespace
