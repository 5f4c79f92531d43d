// Paints the installer's pictures: the 519 x 399 window background with its painted
// frame (title bar with the product's name, minimise, maximise and close glyphs, the separator
// under the folder row, a dark panel for the promotional picture), the 358 x 213 promotional
// picture and the 77 x 24 button faces. Writes them as PNG files into the folder given as the only
// argument.
//
// Runs at build time without a display: the build starts it on Qt's offscreen platform, which
// still renders text through the system fonts. The colours follow skin 5 (graphite and amber),
// which the installer wears.

#include <cstdio>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "aperture_mark.h"
#include "artwork_kit.h"

namespace {

using namespace brand;

constexpr int kWindowWidth = 519;
constexpr int kWindowHeight = 399;
constexpr int kTitleBarHeight = 30;
// Its size is also the size of the promotional picture, so the panel on the background and the
// picture laid over it change together.
constexpr QRect kPromotion(125, 115, 358, 213); // where 图片框2 sits
constexpr QRect kCloseMark(496, 3, 24, 16);     // where 透明标签1 sits
constexpr QSize kButton(77, 24);

const QColor kGraphite(0x2a, 0x2d, 0x32);
const QColor kGraphiteDark(0x1c, 0x1e, 0x22);
const QColor kPanel(0x17, 0x19, 0x1c);
const QColor kFrame(0x50, 0x56, 0x5f);
const QColor kText(0xe4, 0xe7, 0xeb);
const QColor kMuted(0x9a, 0xa1, 0xab);
const QColor kAmber(0xe2, 0xa2, 0x41);

// The pictures carry Chinese text, which DejaVu Sans has no glyphs for, so one of the two CJK
// families is needed for it.
QFont font(qreal pixels, int weight) {
    return artworkFont({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                        QStringLiteral("DejaVu Sans")},
                       pixels, weight);
}

// Expects antialiasing to be on and leaves it on, but changes the pen, brush and font without
// restoring them, so the caller sets its own afterwards.
void paintTitleBar(QPainter& p) {
    QLinearGradient bar(0, 0, 0, kTitleBarHeight);
    bar.setColorAt(0.0, QColor(0x3b, 0x40, 0x47));
    bar.setColorAt(1.0, QColor(0x2c, 0x30, 0x36));
    p.fillRect(0, 0, kWindowWidth, kTitleBarHeight, bar);
    // The bar fills rows 0 to 29, so this amber line takes row 30, the first one below it.
    p.fillRect(0, kTitleBarHeight, kWindowWidth, 1, withAlpha(kAmber, 150));

    paintAperture(p, QPointF(17, 15), 8, kAmber, kGraphiteDark);
    p.setPen(kText);
    p.setFont(font(13, QFont::DemiBold));
    p.drawText(QRect(32, 0, 300, kTitleBarHeight), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Lumivex安装"));

    // Minimise, maximise and close; only the close glyph is live (透明标签1 lies over it).
    p.setRenderHint(QPainter::Antialiasing, false);
    // The straight strokes of these two glyphs are drawn without antialiasing to keep hard edges;
    // the diagonal cross needs it switched back on.
    p.setPen(QPen(kMuted, 1.6));
    p.drawLine(451, 15, 461, 15);
    p.setBrush(Qt::NoBrush);
    p.drawRect(474, 6, 10, 9);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kText, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Converting to QRectF first gives the true middle, (508, 11); QRect's own center() rounds
    // down to (507, 10). The half pixel then puts the cross at (507.5, 11).
    const QPointF close = QRectF(kCloseMark).center() - QPointF(0.5, 0);
    p.drawLine(close + QPointF(-4.5, -4.5), close + QPointF(4.5, 4.5));
    p.drawLine(close + QPointF(-4.5, 4.5), close + QPointF(4.5, -4.5));
}

// Three small portraits on a cream strip, leaning left of the promotional panel.
void paintPhotoStrip(QPainter& p) {
    // The move and the tilt must end with restore(), or the window outline painted later would be
    // shifted and tilted too.
    p.save();
    p.translate(44, 128);
    // A negative angle turns anticlockwise about the strip's top left corner, so the lower end
    // swings right. The bottom right corner lands near x = 119.1, just short of the panel's border
    // at 119.5; a wider strip would cover the panel.
    p.rotate(-6);
    const QRectF strip(0, 0, 56, 186);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 90));
    p.drawRoundedRect(strip.translated(4, 5), 4, 4);
    p.setBrush(kCream);
    p.drawRoundedRect(strip, 4, 4);
    const QColor tops[] = {QColor(255, 170, 140), QColor(120, 220, 230), QColor(255, 214, 120)};
    const QColor bottoms[] = {kCoral, QColor(70, 140, 220), QColor(240, 120, 160)};
    for (int i = 0; i < 3; ++i) {
        // Tops fall at 6, 65 and 124: each frame is 54 high with 5 of cream between. The 44 width
        // leaves 6 on either side of the 56 wide strip.
        const QRectF frame(6, 6 + i * 59, 44, 54);
        QLinearGradient back(frame.topLeft(), frame.bottomLeft());
        back.setColorAt(0.0, tops[i]);
        back.setColorAt(1.0, bottoms[i]);
        p.fillRect(frame, back);
        p.setBrush(withAlpha(kGraphiteDark, 215));
        const QPointF head(frame.center().x(), frame.top() + 22);
        p.drawEllipse(head, 8, 9);
        p.drawRoundedRect(QRectF(frame.left() + 8, head.y() + 11, 28, 30), 10, 10);
    }
    p.restore();
}

// Paints from back to front, so each step may cover the ones before it. The image starts with
// undefined pixels, which the body gradient replaces over the whole area before anything
// translucent is blended in.
QImage background() {
    QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kWindowHeight);
    body.setColorAt(0.0, kGraphite);
    body.setColorAt(1.0, kGraphiteDark);
    p.fillRect(image.rect(), body);
    // The gradient carries its last colour on beyond the radius, so that stop has to be fully
    // transparent or the amber would tint the whole window.
    QRadialGradient glow(QPointF(60, 330), 260);
    glow.setColorAt(0.0, withAlpha(kAmber, 36));
    glow.setColorAt(1.0, withAlpha(kAmber, 0));
    p.fillRect(image.rect(), glow);

    paintTitleBar(p);

    // The separator under the folder row.
    p.fillRect(20, 76, kWindowWidth - 40, 1, QColor(0x43, 0x49, 0x51));
    // A darker row directly under the lighter one makes the separator look engraved.
    p.fillRect(20, 77, kWindowWidth - 40, 1, QColor(0x16, 0x18, 0x1b));

    // The dark panel that holds the promotional picture and the agreement.
    p.setPen(QPen(QColor(0x43, 0x49, 0x51), 1));
    p.setBrush(kPanel);
    // The half pixels centre the one pixel pen on a pixel column, which keeps the border sharp:
    // the left edge is 125 - 5.5 = 119.5, filling column 119. Five columns of panel, 120 to 124,
    // then show beside the picture.
    p.drawRoundedRect(QRectF(kPromotion).adjusted(-5.5, -5.5, 5.5, 5.5), 5, 5);

    paintPhotoStrip(p);

    // The window's outline, so the frameless window stands out from what lies behind it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kFrame);
    p.setBrush(Qt::NoBrush);
    // A one pixel outline covers one more column and row than the size given, so the 1 is taken
    // off to keep the right and bottom edges inside the image.
    p.drawRect(0, 0, kWindowWidth - 1, kWindowHeight - 1);
    return image;
}

// A lake scene with a keyed-in person, framed like a finished photo.
void paintComposite(QPainter& p, const QRectF& frame) {
    // Offsets inside the photo are mostly fixed pixels suited to the frame promotion() passes: 150
    // x 168, which leaves a photo of 136 x 154. Another frame size needs them adjusted.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 110));
    p.drawRoundedRect(frame.translated(5, 6), 4, 4);
    p.setBrush(kCream);
    p.drawRoundedRect(frame, 4, 4);
    const QRectF photo = frame.adjusted(7, 7, -7, -7);
    // Set only after the shadow and cream border, which lie outside the photo. It trims shapes
    // that run past the edge, such as the water, which would reach 172 down in a photo 154 high.
    // restore() lifts it again, or the promotional texts would be cut off.
    p.setClipRect(photo);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0.0, QColor(255, 168, 120));
    sky.setColorAt(0.55, QColor(250, 120, 140));
    sky.setColorAt(1.0, QColor(90, 60, 130));
    p.fillRect(photo, sky);
    p.setBrush(QColor(255, 226, 150));
    p.drawEllipse(QPointF(photo.left() + photo.width() * 0.7, photo.top() + 40), 14, 14);
    QPainterPath hills;
    hills.moveTo(photo.bottomLeft());
    hills.lineTo(photo.left(), photo.top() + 90);
    // The curve bends towards the middle point without reaching it: with heights 90, 50 and 88,
    // the ridge passes about 69.5 below the photo's top halfway along.
    hills.quadTo(photo.left() + 45, photo.top() + 50, photo.left() + 85, photo.top() + 88);
    hills.quadTo(photo.left() + 120, photo.top() + 60, photo.right(), photo.top() + 95);
    hills.lineTo(photo.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(60, 40, 96));
    p.drawPath(hills);
    p.fillRect(QRectF(photo.left(), photo.top() + 112, photo.width(), 60),
               withAlpha(QColor(40, 70, 140), 200));
    // The person, keyed out of a plain backdrop, with a warm rim light from the sunset.
    const qreal centre = photo.center().x() - 6;
    const QPointF head(centre, photo.top() + 86);
    QPainterPath person;
    person.addEllipse(head, 14, 16);
    person.addRect(QRectF(centre - 6, head.y() + 10, 12, 14));
    QPainterPath body;
    body.moveTo(centre - 46, photo.bottom() + 2);
    body.cubicTo(centre - 44, head.y() + 14, centre + 44, head.y() + 14, centre + 46,
                 photo.bottom() + 2);
    body.closeSubpath();
    person.addPath(body);
    // The head and neck overlap, and the default odd-even rule would leave a hole there; the
    // winding rule fills it.
    person.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(255, 190, 120), 190));
    // The warm copy is shifted up and to the right, towards the sun, and the dark figure then
    // covers all but a thin edge of it.
    p.drawPath(person.translated(1.5, -1.5));
    p.setBrush(QColor(34, 24, 44));
    p.drawPath(person);
    p.restore();
}

QImage promotion() {
    QImage image(kPromotion.size(), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, image.width(), image.height());
    back.setColorAt(0.0, QColor(18, 16, 46));
    back.setColorAt(0.6, kPlum);
    back.setColorAt(1.0, QColor(150, 48, 92));
    p.fillRect(image.rect(), back);
    QRadialGradient cool(QPointF(330, 10), 200);
    cool.setColorAt(0.0, withAlpha(kTeal, 70));
    cool.setColorAt(1.0, withAlpha(kTeal, 0));
    p.fillRect(image.rect(), cool);

    paintComposite(p, QRectF(18, 22, 150, 168));

    paintAperture(p, QPointF(200, 52), 13, kAmber, kGraphiteDark);
    p.setPen(kCream);
    p.setFont(font(30, QFont::Bold));
    // The box ends at 218 + 140 = 358, the picture's full width, so a longer name or larger font
    // has no room left.
    p.drawText(QRectF(218, 30, 140, 44), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Lumivex"));
    p.setPen(kAmber);
    p.setFont(font(13, QFont::DemiBold));
    p.drawText(QRectF(188, 78, 166, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("抠像 · 合成 · 出片"));
    p.setFont(font(12, QFont::Normal));
    const QString features[] = {QStringLiteral("实时视频抠像"), QStringLiteral("海量背景图库"),
                                QStringLiteral("前景叠加与精细修补")};
    // Rows start at 116, 140 and 164, and the dot at y + 9 is level with the middle of the 18 high
    // text box. The count must match the features array.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 116 + i * 24;
        // Cleared on each pass because the text below sets a pen, which would otherwise outline
        // the next dot.
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? kTeal : kCoral);
        p.drawEllipse(QPointF(194, y + 9), 3, 3);
        p.setPen(kText);
        p.drawText(QRectF(204, y, 150, 18), Qt::AlignLeft | Qt::AlignVCenter, features[i]);
    }
    return image;
}

// The image needs an alpha channel and a transparent fill so that the corners outside the rounded
// face show the window behind.
QImage buttonFace(const QColor& top, const QColor& bottom, const QColor& border) {
    QImage image(kButton, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, kButton.height());
    face.setColorAt(0.0, top);
    face.setColorAt(1.0, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, kButton.width() - 1, kButton.height() - 1), 4, 4);
    p.setPen(QPen(withAlpha(Qt::white, 70), 1));
    // The highlight fills row 1, just inside the border on row 0, and stops 4 pixels from each
    // end, where the corners begin to curve.
    p.drawLine(QPointF(4, 1.5), QPointF(kButton.width() - 4, 1.5));
    return image;
}

// Reports a failure on stderr itself, so main() only has to turn the result into an exit code.
bool save(const QImage& image, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "installer_artwork: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before any text is drawn, since fonts depend on it. It also removes Qt's own
    // options, such as -platform, from argv and lowers argc, so the check below counts only the
    // tool's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: installer_artwork <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder along with any missing parents, and also succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "installer_artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    // The chain stops at the first picture that cannot be written: later ones are not even
    // painted, while files already saved stay in the folder. The pressed face is the one whose
    // gradient runs from dark to light, which makes it look pushed in.
    const bool written = save(background(), folder, "background.png") &&
                         save(promotion(), folder, "promotion.png") &&
                         save(buttonFace(QColor(0xf0, 0xb8, 0x5a), QColor(0xd8, 0x96, 0x2f),
                                         QColor(0xa8, 0x70, 0x1f)),
                              folder, "button-normal.png") &&
                         save(buttonFace(QColor(0xf8, 0xcb, 0x7a), QColor(0xe6, 0xa6, 0x40),
                                         QColor(0xb8, 0x80, 0x2a)),
                              folder, "button-hover.png") &&
                         save(buttonFace(QColor(0xc4, 0x84, 0x26), QColor(0xe0, 0xa2, 0x44),
                                         QColor(0x8c, 0x5a, 0x14)),
                              folder, "button-pressed.png") &&
                         save(buttonFace(QColor(0x4a, 0x4f, 0x56), QColor(0x3d, 0x42, 0x48),
                                         QColor(0x5a, 0x60, 0x68)),
                              folder, "button-disabled.png");
    return written ? 0 : 1;
}
