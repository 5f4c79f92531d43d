#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

// Small helpers shared by the build-time painters.

// The product's own colours, shared by the splash and the installer's pictures.
namespace brand {
inline const QColor kPlum(74, 28, 96);
inline const QColor kCoral(255, 112, 122);
inline const QColor kTeal(64, 224, 208);
inline const QColor kCream(255, 246, 236);
} // namespace brand

// The colour with another opacity (0 to 255, clamped).
QColor withAlpha(QColor colour, int alpha);

// An antialiased, unhinted font of a pixel size, taking the first of `families` the machine has.
QFont artworkFont(const QStringList& families, qreal pixels, int weight, bool italic = false);
