/*
 * Builds the colours and fonts for the painters, forcing opacity into QColor's range.
 */
#include "artwork_kit.h"

#include <algorithm>

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

QFont artworkFont(const QStringList& families, qreal pixels, int weight, bool italic) {
    // value(0) gives an empty name for an empty list, where indexing would fail.
    QFont f(families.value(0));
    f.setFamilies(families);
    f.setPixelSize(qRound(pixels));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
