#include "skin/skin.h"

#include <QApplication>
#include <QFile>

QString skinStyleSheet(int number) {
    if (number < 1 || number > kSkinCount) {
        return {};
    }
    QFile file(QStringLiteral(":/skins/%1/skin.qss").arg(number));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

void applySkin(int number) {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        application->setStyleSheet(skinStyleSheet(number));
    }
}
