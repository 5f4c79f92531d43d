/*
 * Replaces a photo's backdrop with a new background and returns the composite together with its
 * matte. keyPicture checks the sizes and picks one of two routes: the exact key builds a mask on
 * bitmap bytes and blends through it, while the refined key adds the background to a premultiplied
 * subject. Both take their key colour from keyColourFor. coverBackground and plainBackground can
 * supply a background of the size keyPicture demands.
 */
#include "keyer/keyed_picture.h"

#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/refined_matte.h"

namespace {

// A colour set in the method wins; the photo is searched only when none is set.
Colour keyColourFor(const QImage& photo, const KeyMethod& method) {
    return method.keyColour ? *method.keyColour : findBackdropColour(photo);
}

// The box key's mask as a grey picture: one channel of each bitmap pixel (all three are equal).
QImage alphaFromMask(const ImageBytes& mask) {
    const QImage bgr = qImageFromImageBytes(mask);
    QImage alpha(bgr.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < bgr.height(); ++y) {
        const uchar* in = bgr.constScanLine(y);
        uchar* out = alpha.scanLine(y);
        // Relies on three bytes a pixel: column 2 reads byte 6.
        for (int x = 0; x < bgr.width(); ++x)
            out[x] = in[3 * x];
    }
    return alpha;
}

KeyedPicture exactKey(const QImage& photo, const QImage& background, const KeyMethod& method) {
    const ImageBytes subject = imageBytesFromQImage(photo.convertToFormat(QImage::Format_RGB32));
    const ImageBytes scene = imageBytesFromQImage(background);
    const ImageBytes mask = buildKeyMask(subject, photo.width(), photo.height(),
                                         keyColourFor(photo, method), method.tolerance);
    const ImageBytes blend = blendThroughMask(scene, subject, mask);
    return {qImageFromImageBytes(blend).convertToFormat(QImage::Format_RGB32), alphaFromMask(mask)};
}

// out = subject + background * (255 - alpha) / 255, the subject premultiplied.
KeyedPicture refinedKey(const QImage& photo, const QImage& background, const KeyMethod& method) {
    MatteOptions options;
    options.keyColour = keyColourFor(photo, method);
    options.tolerance = method.tolerance;
    const QImage subject = keySubject(photo, options);
    if (subject.isNull())
        return {};
    // The composite starts as the background and is mixed in place. The non-const scanLine
    // detaches shared pixels, so the caller's image stays unchanged.
    QImage composite = background.convertToFormat(QImage::Format_RGB32);
    QImage alpha(photo.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < photo.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(subject.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(composite.scanLine(y));
        uchar* matte = alpha.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            const int a = qAlpha(in[x]);
            const int rest = 255 - a;
            // The foreground already carries its alpha, so only the background is scaled, and 127
            // rounds to the nearest value. With alpha 128, fg 100 and bg 200, rest is 127 and the
            // result is 100 + 25527 / 255 = 200.
            const auto mix = [rest](int fg, int bg) { return fg + (bg * rest + 127) / 255; };
            out[x] = qRgb(mix(qRed(in[x]), qRed(out[x])), mix(qGreen(in[x]), qGreen(out[x])),
                          mix(qBlue(in[x]), qBlue(out[x])));
            matte[x] = uchar(a);
        }
    }
    return {composite, alpha};
}

} // namespace

QImage coverBackground(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty())
        return {};
    const QImage scaled =
        picture.convertToFormat(QImage::Format_RGB32)
            .scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Expanding leaves at most one side too long, and half the excess is cut from each end. A
    // 400x200 picture for a 100x100 size becomes 200x100, so left is 50 and top is 0.
    const int left = (scaled.width() - size.width()) / 2;
    const int top = (scaled.height() - size.height()) / 2;
    return scaled.copy(left, top, size.width(), size.height());
}

QImage plainBackground(Colour colour, QSize size) {
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(toQColor(colour));
    return plain;
}

KeyedPicture keyPicture(const QImage& photo, const QImage& background, const KeyMethod& method) {
    // A null background is refused here too, since its empty size cannot equal that of a real
    // photo.
    if (photo.isNull() || background.size() != photo.size())
        return {};
    return method.exact ? exactKey(photo, background, method)
                        : refinedKey(photo, background, method);
}
