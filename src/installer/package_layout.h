#pragma once

#include <QStringList>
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
// The program's icon inside the product folder (the largest of the sizes shipped beside it).
inline constexpr QStringView kProgramIconFileName = u"lumivex-256.png";

// Files of the product folder that hold the operator's own data (the user gallery, the settings,
// the colour-pick pictures, the empty backdrop): a reinstall writes them only when they are
// missing.
inline const QStringList kOperatorDataFiles{
    QStringLiteral("Lumivex/yhtk.dll"),   QStringLiteral("Lumivex/pzsz.ini"),
    QStringLiteral("Lumivex/取色图.jpg"), QStringLiteral("Lumivex/取色图1.jpg"),
    QStringLiteral("Lumivex/kbj.png"),
};
