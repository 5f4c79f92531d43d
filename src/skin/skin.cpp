#include "skin/skin.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPalette>

namespace {

QByteArray skinResource(int number, const char* name) {
    if (number < 1 || number > kSkinCount)
        return {};
    QFile file(QStringLiteral(":/skins/%1/%2").arg(number).arg(QLatin1StringView(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The skin's main colours by name, from its "name RRGGBB" lines.
QHash<QByteArray, QColor> skinColours(int number) {
    QHash<QByteArray, QColor> colours;
    for (const QByteArray& line : skinResource(number, "palette").split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 2)
            colours.insert(parts[0], QColor(QStringLiteral("#") + QString::fromLatin1(parts[1])));
    }
    return colours;
}

// The application's palette before any skin: the plain look's.
const QPalette& plainPalette() {
    static const QPalette plain = QApplication::palette();
    return plain;
}

} // namespace

QString skinStyleSheet(int number) {
    return QString::fromUtf8(skinResource(number, "skin.qss"));
}

QPalette skinPalette(int number) {
    const QHash<QByteArray, QColor> c = skinColours(number);
    if (c.isEmpty())
        return plainPalette();
    QPalette palette(c["button"], c["window"]);
    palette.setColor(QPalette::WindowText, c["text"]);
    palette.setColor(QPalette::Text, c["text"]);
    palette.setColor(QPalette::ButtonText, c["button-text"]);
    palette.setColor(QPalette::Base, c["base"]);
    palette.setColor(QPalette::AlternateBase, c["panel"]);
    palette.setColor(QPalette::ToolTipBase, c["base"]);
    palette.setColor(QPalette::ToolTipText, c["text"]);
    palette.setColor(QPalette::PlaceholderText, c["muted"]);
    palette.setColor(QPalette::Highlight, c["accent"]);
    palette.setColor(QPalette::HighlightedText, c["on-accent"]);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c["muted"]);
    palette.setColor(QPalette::Disabled, QPalette::Button, c["disabled"]);
    palette.setColor(QPalette::Disabled, QPalette::Base, c["disabled"]);
    return palette;
}

void applySkin(int number) {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        plainPalette(); // kept before the first skin changes it
        // The palette first: what the sheet leaves to it (labels filling their own background,
        // frames drawn by the style) then takes the skin's colours too.
        QApplication::setPalette(skinPalette(number));
        application->setStyleSheet(skinStyleSheet(number));
    }
}
