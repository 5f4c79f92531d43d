#include "sharing/wifi_qr.h"

namespace {

QString escaped(const QString& value) {
    QString out;
    out.reserve(value.size() * 2);
    for (const QChar c : value) {
        if (c == u'\\' || c == u';' || c == u',' || c == u'"' || c == u':')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

QString wifiQrText(const QString& ssid, const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("WIFI:T:nopass;S:%1;;").arg(escaped(ssid));
    return QStringLiteral("WIFI:T:WPA;S:%1;P:%2;;").arg(escaped(ssid), escaped(password));
}
