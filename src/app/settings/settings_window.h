#pragma once

#include <QDialog>

// The settings dialog, opened modally from the main window. Its controls come later.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
};
