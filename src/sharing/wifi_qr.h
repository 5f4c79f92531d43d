#pragma once

#include <QString>

// The text a phone camera reads as "join this Wi-Fi network": WIFI:T:WPA;S:<ssid>;P:<password>;;
// with \ ; , " : escaped by a backslash, or WIFI:T:nopass;S:<ssid>;; for an open network (empty
// password).
QString wifiQrText(const QString& ssid, const QString& password);
