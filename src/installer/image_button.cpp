#include "installer/image_button.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// The caption colours: dark on the amber faces, muted on the disabled one.
const QColor kCaption(0x1e, 0x1a, 0x14);
const QColor kDisabledCaption(0x8a, 0x8f, 0x96);

// The face for a state, from the window's artwork (kept in Qt's pixmap cache).
QPixmap face(QLatin1StringView state) {
    const QString resource = QStringLiteral(":/installer/button-%1.png").arg(state);
    QPixmap pixmap;
    if (!QPixmapCache::find(resource, &pixmap)) {
        pixmap.load(resource);
        QPixmapCache::insert(resource, pixmap);
    }
    return pixmap;
}

} // namespace

ImageButton::ImageButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::paintEvent(QPaintEvent*) {
    const QLatin1StringView state = !isEnabled()   ? QLatin1StringView("disabled")
                                    : isDown()     ? QLatin1StringView("pressed")
                                    : underMouse() ? QLatin1StringView("hover")
                                                   : QLatin1StringView("normal");
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), face(state));
    painter.setPen(isEnabled() ? kCaption : kDisabledCaption);
    painter.setFont(font());
    const QRect caption = isDown() ? rect().translated(0, 1) : rect();
    painter.drawText(caption, Qt::AlignCenter, text());
}
