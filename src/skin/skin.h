#pragma once

#include <array>

#include <QPalette>
#include <QString>

// The skins: complete style sheets numbered 1 to kSkinCount, built into the program.
inline constexpr int kSkinCount = 33;
// The skin the program starts with when none is chosen.
inline constexpr int kDefaultSkin = 12;
// The skin of the installer.
inline constexpr int kInstallerSkin = 5;
// The skins offered to the operator, best first.
inline constexpr std::array<int, 5> kOfferedSkins{12, 5, 6, 10, 28};

// The style sheet of skin `number`; empty (the plain look) outside 1..kSkinCount.
QString skinStyleSheet(int number);

// The application palette in skin `number`'s colours (windows, text, fields, buttons, selection,
// muted disabled text); outside 1..kSkinCount the palette the application had before any skin.
QPalette skinPalette(int number);

// Puts skin `number` on the whole application, style sheet and palette; other numbers restore the
// plain look. Does nothing without a QApplication.
void applySkin(int number);
