/*
 * Checks the text a Wi-Fi QR code carries for given network names and passwords, escaping
 * included.
 */
#include <gtest/gtest.h>

#include "sharing/wifi_qr.h"

namespace {

struct WifiCase {
    const char* ssid;
    const char* password;
    const char* text;
};

TEST(WifiQrText, EscapesTheSpecialCharactersOfTheFormat) {
    // An empty password switches the type to nopass and leaves out the P field. Backslash,
    // semicolon, comma, colon and double quote get a backslash in front, so a;b,c becomes a\;b\,c.
    const WifiCase cases[] = {
        {"Lumivex", "photo-booth", "WIFI:T:WPA;S:Lumivex;P:photo-booth;;"},
        {"Lumivex", "", "WIFI:T:nopass;S:Lumivex;;"},
        {"a;b,c", "x:y\"z", "WIFI:T:WPA;S:a\\;b\\,c;P:x\\:y\\\"z;;"},
        {"back\\slash", "end\\", "WIFI:T:WPA;S:back\\\\slash;P:end\\\\;;"},
        {"婚礼:照相亭", "", "WIFI:T:nopass;S:婚礼\\:照相亭;;"},
        // Only the listed characters are escaped: spaces, quotes ' and %1 pass as they are.
        {"My Booth's %1", "100% fun!", "WIFI:T:WPA;S:My Booth's %1;P:100% fun!;;"},
    };
    for (const WifiCase& c : cases)
        EXPECT_EQ(wifiQrText(QString::fromUtf8(c.ssid), QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.text))
            << c.ssid << " / " << c.password;
}

} // namespace
