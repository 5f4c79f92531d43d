/*
 * Pins down how a line of nmcli's terse output is cut into fields and how raw output is cut into
 * lines.
 */
#include <gtest/gtest.h>

#include "sharing/nmcli_terse.h"

namespace {

TEST(NmcliTerse, SplitsAtColonsAndHonoursBackslashEscapes) {
    // An empty line still gives one empty field, two colons give three, and a lone backslash at
    // the end is kept as a character.
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"wlan0:wifi", {"wlan0", "wifi"}}, {"running", {"running"}},         {"", {""}},
        {"a\\:b:wifi", {"a:b", "wifi"}},   {"back\\\\:x", {"back\\", "x"}},  {"::", {"", "", ""}},
        {"trailing\\", {"trailing\\"}},    {"p\\:a\\\\ss\\:", {"p:a\\ss:"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nmcliTerseFields(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(NmcliTerse, LinesDropLineEndsAndEmptyLines) {
    EXPECT_EQ(nmcliLines("eth0:ethernet\r\n\nwlan0:wifi\n"),
              QStringList({"eth0:ethernet", "wlan0:wifi"}));
    EXPECT_TRUE(nmcliLines("").isEmpty());
}

} // namespace
