#include "app/settings/settings_window.h"

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置"));
    setFixedSize(660, 501);
    move(50, 50);
}
