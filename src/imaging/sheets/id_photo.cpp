#include "imaging/sheets/id_photo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>

#include "imaging/refined_matte.h"
#include "imaging/sheets/print_sizes.h"

namespace {

constexpr int kShapeWidth = 25;
constexpr int kShapeHeight = 35;
// The small copy the subject is looked for in: this wide, or narrower when the photo is so tall
// that the copy would be taller than kSearchHeight, so it never holds more than 320 x 640 pixels.
constexpr int kSearchWidth = 320;
constexpr int kSearchHeight = 640;

int heightForWidth(int width) {
    return static_cast<int>(std::lround(width * double(kShapeHeight) / kShapeWidth));
}

// How many subject pixels each row of the small copy has, and where they lie.
struct RowSpan {
    int count = 0;
    int first = 0;
    int last = -1;
};

// The matte the booth asked for, or the default one on the key colour.
MatteOptions optionsOr(const MatteOptions* matte, Colour keyColour) {
    return matte ? *matte : MatteOptions{keyColour, MatteOptions::kDefaultTolerance, {}};
}

std::vector<RowSpan> subjectRows(const QImage& matte) {
    std::vector<RowSpan> rows(matte.height());
    for (int y = 0; y < matte.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(matte.constScanLine(y));
        RowSpan& row = rows[y];
        for (int x = 0; x < matte.width(); ++x)
            if (qAlpha(line[x]) >= 128) {
                if (row.count++ == 0)
                    row.first = x;
                row.last = x;
            }
    }
    return rows;
}

// The top of the head: the first row with a few subject pixels together; none when there is no
// subject, or when the subject fills every row from there (the backdrop was not keyed).
std::vector<RowSpan>::const_iterator headTop(const std::vector<RowSpan>& rows, int searchWidth) {
    const int minimum = std::max(2, searchWidth / 100);
    const auto top = std::find_if(rows.begin(), rows.end(),
                                  [minimum](const RowSpan& r) { return r.count >= minimum; });
    if (top == rows.end() || std::all_of(top, rows.end(), [searchWidth](const RowSpan& r) {
            return r.count >= searchWidth - 2;
        }))
        return rows.end();
    return top;
}

} // namespace

QSize idSearchSize(QSize photo) {
    if (photo.isEmpty())
        return {};
    const qint64 height =
        (qint64{photo.height()} * kSearchWidth + photo.width() / 2) / photo.width();
    if (height <= kSearchHeight)
        return {kSearchWidth, static_cast<int>(std::max<qint64>(1, height))};
    const qint64 width =
        (qint64{photo.width()} * kSearchHeight + photo.height() / 2) / photo.height();
    return {static_cast<int>(std::max<qint64>(1, width)), kSearchHeight};
}

bool idFrameFits(QSize photo) {
    return !clampIdCrop(QRect(QPoint(0, 0), photo), photo).isEmpty();
}

QRect clampIdCrop(QRect crop, QSize photo) {
    const int widest = std::min(photo.width(), photo.height() * kShapeWidth / kShapeHeight);
    if (widest < kShapeWidth)
        return {};
    const int width = std::clamp(crop.width(), kShapeWidth, widest);
    const QSize size(width, std::min(heightForWidth(width), photo.height()));
    const int left = std::clamp(crop.left(), 0, photo.width() - size.width());
    const int top = std::clamp(crop.top(), 0, photo.height() - size.height());
    return {QPoint(left, top), size};
}

QRect defaultIdCrop(const QImage& photo, Colour keyColour, const MatteOptions* matte) {
    // A photo no frame fits is refused before any copy is made.
    if (photo.isNull() || !idFrameFits(photo.size()))
        return {};
    const QRect whole = clampIdCrop(QRect(0, 0, photo.width(), photo.height()), photo.size());
    const QRect centred =
        clampIdCrop(whole.translated((photo.width() - whole.width()) / 2, 0), photo.size());
    const QSize searchSize = idSearchSize(photo.size());
    const double scaleX = double(searchSize.width()) / photo.width();
    const double scaleY = double(searchSize.height()) / photo.height();
    const QImage small = photo.scaled(searchSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (small.isNull())
        return centred;
    // A key colour that keys nothing (none picked yet) finds no subject: the backdrop is then
    // measured in the photo instead.
    MatteOptions options = optionsOr(matte, keyColour);
    std::vector<RowSpan> rows = subjectRows(keySubject(small, options));
    auto top = headTop(rows, small.width());
    if (top == rows.end() && options.keyColour) {
        options.keyColour.reset();
        rows = subjectRows(keySubject(small, options));
        top = headTop(rows, small.width());
    }
    if (top == rows.end())
        return centred;
    // The head's width: the fullest row before the shoulders (a row twice as full) begin.
    int headWidth = 0;
    int headLeft = top->first;
    int headRight = top->last;
    // Rows are measured by their subject pixels rather than their span: loose hair strands spread
    // wide but hold few pixels.
    for (auto row = top; row != rows.end() && row - top < small.height() / 2; ++row) {
        const int width = row->count;
        if (headWidth > 0 && width > 2 * headWidth && row - top > 8)
            break;
        if (width > headWidth) {
            headWidth = width;
            headLeft = row->first;
            headRight = row->last;
        }
    }
    // A head is about 1.3 times as tall as wide and fills about three fifths of the photo.
    const double cropHeight = headWidth * 1.3 / 0.6 / scaleX;
    const double cropWidth = cropHeight * kShapeWidth / kShapeHeight;
    const double centreX = (headLeft + headRight + 1) / 2.0 / scaleX;
    const double topY = (top - rows.begin()) / scaleY - cropHeight * 0.1;
    return clampIdCrop(QRect(static_cast<int>(centreX - cropWidth / 2), static_cast<int>(topY),
                             static_cast<int>(cropWidth), static_cast<int>(cropHeight)),
                       photo.size());
}

QImage idPhoto(const QImage& photo, QRect crop, Colour keyColour, const QColor& backdrop,
               QSize size, const MatteOptions* matte) {
    const QRect frame = clampIdCrop(crop, photo.size());
    QImage result(size, QImage::Format_RGB32);
    result.fill(backdrop);
    result.setDotsPerMeterX(printDotsPerMetre());
    result.setDotsPerMeterY(printDotsPerMetre());
    if (frame.isEmpty() || size.isEmpty())
        return result;
    // The frame read in place (no copy of a large photo's pixels), scaled to the print size
    // before the matte, so the matte works only on what is printed.
    // A photo of another format is converted only inside the frame.
    const bool inPlace =
        photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32;
    const QImage source = inPlace ? photo : photo.copy(frame).convertToFormat(QImage::Format_RGB32);
    const QPoint corner = inPlace ? frame.topLeft() : QPoint(0, 0);
    if (source.isNull())
        return result;
    const QImage framed(source.constScanLine(corner.y()) + corner.x() * 4, frame.width(),
                        frame.height(), source.bytesPerLine(), source.format());
    const QImage cut = framed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter(&result).drawImage(0, 0, keySubject(cut, optionsOr(matte, keyColour)));
    return result;
}
