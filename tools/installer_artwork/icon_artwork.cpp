// Paints the program's icon: the aperture mark on a rounded plum-to-coral tile with a teal glint,
// as "lumivex-<size>.png" for each size given after the output folder (for example 48 128 256).
// Each size is painted at that size rather than scaled, so the small ones stay crisp.
//
// Runs at build time without a display, on Qt's offscreen platform.

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "aperture_mark.h"
#include "artwork_kit.h"

namespace {

using namespace brand;

QImage paintIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient back(tile.topLeft(), tile.bottomRight());
    back.setColorAt(0.0, kPlum);
    back.setColorAt(1.0, kCoral);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    QRadialGradient glow(QPointF(s * 0.3, s * 0.25), s * 0.6);
    glow.setColorAt(0.0, withAlpha(kTeal, 90));
    glow.setColorAt(1.0, withAlpha(kTeal, 0));
    p.setBrush(glow);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    paintAperture(p, QPointF(s * 0.5, s * 0.52), s * 0.3, kCream, kPlum);
    p.setBrush(kTeal);
    p.drawEllipse(QPointF(s * 0.76, s * 0.24), s * 0.06, s * 0.06);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_artwork <output folder> <size>...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "icon_artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString path = folder.filePath(QStringLiteral("lumivex-%1.png").arg(size));
        if (size < 16 || size > 1024 || !paintIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "icon_artwork: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
