#pragma once

#include <QStringView>

// Where things lie in the package and after installation: the program lands at "Lumivex/lumivex"
// inside the archive and under the chosen folder.

// The package archive beside the installer.
inline constexpr QStringView kPackageFileName = u"lumivex.zip";
// The product folder at the top of the archive, and so inside the install folder.
inline constexpr QStringView kProductFolder = u"Lumivex";
// The program inside the product folder.
inline constexpr QStringView kProgramFileName = u"lumivex";
// The name of the desktop launcher (the shortcut's name).
inline constexpr QStringView kShortcutName = u"Lumivex";
