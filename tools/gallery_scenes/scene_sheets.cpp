// Writes contact sheets of the gallery scenes into the folder given as the only argument: one sheet
// per category of backgrounds, and one per category of foregrounds shown over their backdrops with
// a grey stand-in person in the middle, to judge how the layers sit in front of someone.
#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "gallery_scenes.h"

namespace {

using namespace lumivex::scenes;

const char* slug(SceneCategory category) {
    // The enum value is the index, so the names must stay in the order of SceneCategory, and a new
    // category needs an entry here. The names become part of the output file names.
    static const char* names[] = {"nature", "landmarks", "mountains", "indoor",
                                  "micro",  "cartoon",   "night"};
    return names[static_cast<int>(category)];
}

// Draws a head and shoulders centred on x = 512 and reaching the bottom edge, in scene
// coordinates. It leaves its pen and brush set on the painter.
void paintStandIn(QPainter& p) {
    QPainterPath person;
    person.addEllipse(QPointF(512, 300), 62, 76);
    person.moveTo(380, 768);
    person.cubicTo(380, 470, 420, 400, 512, 396);
    person.cubicTo(604, 400, 644, 470, 644, 768);
    person.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawPath(person.simplified());
}

QImage sheet(const std::vector<QImage>& tiles) {
    const int columns = 3;
    // Rounds up so that a partly filled last row still gets space: 7 tiles need 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    QImage out(columns * 512, rows * 384, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        // Each cell is half the scene's size in both directions. Tiles are drawn 2 pixels smaller
        // than their cell, which leaves white lines between them.
        p.drawImage(QRect((i % columns) * 512, (i / columns) * 384, 510, 382), tiles[i]);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumivex_scene_sheets <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QElapsedTimer timer;
    timer.start();
    for (SceneCategory category : kAllCategories) {
        std::vector<QImage> scenes;
        for (int i = 0; i < sceneCount(category); ++i) {
            scenes.push_back(paintScene(category, i));
        }
        if (!scenes.empty()) {
            sheet(scenes).save(folder.filePath(QStringLiteral("sheet_%1.png").arg(slug(category))));
        }
        std::vector<QImage> layered;
        for (int i = 0; i < foregroundCount(category); ++i) {
            // The layers are stacked from back to front: backdrop, figure, then foreground, so the
            // foreground covers the figure where it is opaque.
            QImage composite = paintScene(category, foregroundBackdrop(category, i));
            QPainter p(&composite);
            p.setRenderHint(QPainter::Antialiasing);
            paintStandIn(p);
            p.drawImage(0, 0, paintForeground(category, i));
            // Painting ends before the image is saved and added to the list; copying a QImage
            // while a painter is active on it would force a full copy of the pixels.
            p.end();
            composite.save(
                folder.filePath(QStringLiteral("layer_%1_%2.png").arg(slug(category)).arg(i)));
            layered.push_back(composite);
        }
        // A category without foregrounds writes no layered sheet, just as one without scenes
        // writes no scene sheet.
        if (!layered.empty()) {
            sheet(layered).save(
                folder.filePath(QStringLiteral("layers_%1.png").arg(slug(category))));
        }
    }
    std::printf("painted in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return 0;
}
