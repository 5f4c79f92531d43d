/*
 * Works out where a picture lands inside an area and paints it there. The two rectangle functions
 * share one ratio and one centring step and differ only in whether a small picture is enlarged;
 * drawing then either pre-scales the picture or leaves the scaling to the painter.
 */
#include "imaging/picture_geometry.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

namespace {

QSize scaledSize(QSize picture, double ratio) {
    // A very thin picture still shows as one pixel rather than vanishing.
    return {std::max(1, qRound(picture.width() * ratio)),
            std::max(1, qRound(picture.height() * ratio))};
}

QRect centredIn(QSize drawn, QSize area) {
    return {QPoint((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2),
            drawn};
}

// Divides by the picture's sides, so callers rule out empty sizes first. A 2048 x 1000 picture in
// 1024 x 768 gives 0.5 and about 0.77; the smaller keeps both sides inside, so it is drawn 1024 x
// 500 with its top at 134.
double fitRatio(QSize picture, QSize area) {
    return std::min(static_cast<double>(area.width()) / picture.width(),
                    static_cast<double>(area.height()) / picture.height());
}

} // namespace

QRect centredShrinkRect(QSize picture, QSize canvas) {
    if (picture.isEmpty() || canvas.isEmpty())
        return {};
    const bool larger = picture.width() > canvas.width() || picture.height() > canvas.height();
    const QSize drawn = larger ? scaledSize(picture, fitRatio(picture, canvas)) : picture;
    return centredIn(drawn, canvas);
}

QRect fitRect(QSize picture, QSize box) {
    if (picture.isEmpty() || box.isEmpty())
        return {};
    return centredIn(scaledSize(picture, fitRatio(picture, box)), box);
}

bool shrinksPicture(QSize picture, QSize target) {
    return target.width() <= picture.width() && target.height() <= picture.height();
}

QImage smoothlyScaled(const QImage& picture, QSize size) {
    if (picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void drawPictureScaled(QPainter& painter, const QRect& target, const QImage& picture) {
    if (target.isEmpty() || picture.isNull())
        return;
    if (shrinksPicture(picture.size(), target.size())) {
        painter.drawImage(target.topLeft(), smoothlyScaled(picture, target.size()));
        return;
    }
    // The saved state keeps the smoothing hint from carrying over into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}
