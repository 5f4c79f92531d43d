#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

// Small helpers shared by the build-time painters.

// The colour with another opacity (0 to 255, clamped).
QColor withAlpha(QColor colour, int alpha);

// An antialiased, unhinted font of a pixel size, taking the first of `families` the machine has.
QFont artworkFont(const QStringList& families, qreal pixels, int weight, bool italic = false);
