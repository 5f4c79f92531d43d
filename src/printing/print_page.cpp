/*
 * Lays a picture out on one white sheet at a given resolution. layOutPage() turns the picture to
 * match the sheet, sets the border aside, then scales and centres it in the remaining area. A null
 * picture or an empty page gives a null image.
 */
#include "printing/print_page.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTransform>

namespace {

// An inch is 2540 hundredths of a millimetre: 10160 at 300 dots per inch gives 1200 pixels.
int pixelsForHundredths(double hundredths, int dotsPerInch) {
    return static_cast<int>(std::lround(hundredths / 2540.0 * dotsPerInch));
}

bool across(QSize size) {
    return size.width() > size.height();
}

// Where the picture of `size` goes inside `area`, fitted or covering it, centred.
QRect placedIn(QSize size, const QRect& area, PageFit fit) {
    const Qt::AspectRatioMode mode =
        fit == PageFit::Fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
    const QSize scaled = size.scaled(area.size(), mode);
    // When covering, the offset can be negative: 1500x1000 over 1200x1200 scales to 1800x1200 and
    // starts at -300.
    return QRect(area.x() + (area.width() - scaled.width()) / 2,
                 area.y() + (area.height() - scaled.height()) / 2, scaled.width(), scaled.height());
}

} // namespace

QSize pagePixels(const PrintPaper& paper, int dotsPerInch) {
    return {pixelsForHundredths(paper.widthHundredths, dotsPerInch),
            pixelsForHundredths(paper.heightHundredths, dotsPerInch)};
}

QImage layOutPage(const QImage& picture, const PageLayout& layout, int dotsPerInch) {
    const QSize page = pagePixels(layout.paper, dotsPerInch);
    if (picture.isNull() || page.isEmpty())
        return {};
    QImage turned = picture;
    // A square picture is left alone, since turning it would not fit it any better.
    if (across(picture.size()) != across(page) && picture.width() != picture.height())
        turned = picture.transformed(QTransform().rotate(90));
    const int border =
        layout.whiteBorder ? pixelsForHundredths(kPageBorderMillimetres * 100, dotsPerInch) : 0;
    const QRect area = QRect(QPoint(0, 0), page).adjusted(border, border, -border, -border);
    const QRect target = placedIn(turned.size(), area, layout.fit);
    const QImage scaled =
        turned.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage sheet(page, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    sheet.setDotsPerMeterX(dotsPerMetre);
    sheet.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&sheet);
    // Without the clip, a covering picture would spill over the white border.
    painter.setClipRect(area);
    painter.drawImage(target.topLeft(), scaled);
    return sheet;
}
