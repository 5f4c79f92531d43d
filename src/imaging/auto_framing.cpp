#include "imaging/auto_framing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/placement.h"

namespace {

// A region is taken as the figure when it covers at least this share of the search frame and
// not more than the other: beyond it the key kept the backdrop too.
constexpr double kLeastShare = 0.005;
constexpr double kMostShare = 0.92;
constexpr int kOpaque = 128;
// Loose hair and see-through cloth joined to the figure count to its outline from this alpha.
constexpr int kPartOfFigure = 40;

// The working view the placement is made for.
constexpr double kFrameWidth = kWorkingFrame.width();
constexpr double kFrameHeight = kWorkingFrame.height();

struct Region {
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    double sumX = 0;
};

QImage alphaOf(const QImage& picture) {
    return picture.format() == QImage::Format_Grayscale8 ||
                   picture.format() == QImage::Format_Alpha8
               ? picture
               : picture.convertToFormat(QImage::Format_Alpha8);
}

// 1 for each cell at `threshold` or above, 0 for the others.
std::vector<std::uint8_t> cellsFrom(const QImage& alpha, int threshold) {
    std::vector<std::uint8_t> cells(std::size_t(alpha.width()) * alpha.height());
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            cells[std::size_t(y) * alpha.width() + x] = line[x] >= threshold ? 1 : 0;
    }
    return cells;
}

// Flood-fills the 8-connected region at `start`, marking its cells 2.
Region fillRegion(std::vector<std::uint8_t>& cells, int width, int height, int start,
                  std::vector<int>& stack) {
    Region r;
    r.left = width;
    r.top = height;
    stack.assign(1, start);
    cells[start] = 2;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % width;
        const int y = at / width;
        ++r.count;
        r.sumX += x;
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int next = ny * width + nx;
                if (cells[next] == 1) {
                    cells[next] = 2;
                    stack.push_back(next);
                }
            }
    }
    return r;
}

// The largest opaque region; `seed` receives one of its cells.
Region largestRegion(const QImage& alpha, int& seed) {
    const int width = alpha.width();
    const int height = alpha.height();
    std::vector<std::uint8_t> cells = cellsFrom(alpha, kOpaque);
    std::vector<int> stack;
    Region best;
    for (int i = 0; i < width * height; ++i)
        if (cells[i] == 1) {
            const Region r = fillRegion(cells, width, height, i, stack);
            if (r.count > best.count) {
                best = r;
                seed = i;
            }
        }
    return best;
}

// The region the opaque one grows into over the figure's fainter parts joined to it.
Region outlineFrom(const QImage& alpha, int seed) {
    std::vector<std::uint8_t> cells = cellsFrom(alpha, kPartOfFigure);
    std::vector<int> stack;
    return fillRegion(cells, alpha.width(), alpha.height(), seed, stack);
}

QImage searchCopy(const QImage& photo) {
    if (std::max(photo.width(), photo.height()) <= kSearchSide)
        return photo;
    return photo.scaled(kSearchSide, kSearchSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

std::optional<FoundFigure> findFigureInAlpha(const QImage& picture) {
    if (picture.isNull())
        return std::nullopt;
    const QImage alpha = alphaOf(picture);
    int seed = 0;
    const Region body = largestRegion(alpha, seed);
    const double area = double(alpha.width()) * alpha.height();
    if (body.count < kLeastShare * area || body.count > kMostShare * area)
        return std::nullopt;
    const Region r = outlineFrom(alpha, seed);
    FoundFigure figure;
    figure.box = QRectF(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    figure.centreX = body.sumX / body.count + 0.5;
    figure.cutAtBottom = r.bottom >= alpha.height() - 2;
    return figure;
}

std::optional<FoundFigure> findFigure(const QImage& photo, const MatteOptions& options) {
    if (photo.isNull())
        return std::nullopt;
    const QImage copy = searchCopy(photo);
    std::optional<FoundFigure> found = findFigureInAlpha(keySubject(copy, options));
    // A key colour that keys nothing (none picked yet): the backdrop is measured instead.
    if (!found && options.keyColour) {
        MatteOptions measured = options;
        measured.keyColour.reset();
        found = findFigureInAlpha(keySubject(copy, measured));
    }
    if (!found)
        return std::nullopt;
    const double scale = double(photo.width()) / copy.width();
    found->box = QRectF(found->box.x() * scale, found->box.y() * scale, found->box.width() * scale,
                        found->box.height() * scale);
    found->centreX *= scale;
    return found;
}

SubjectState::Placement framedPlacement(const FoundFigure& figure, QSize naturalSize,
                                        const FramingRule& rule) {
    const QRectF& box = figure.box;
    const double photoHeight = naturalSize.height();
    // Drawn pixels per photo pixel.
    double scale = figure.cutAtBottom
                       ? kFrameHeight * (1 - rule.headroom) / std::max(1.0, photoHeight - box.top())
                       : kFrameHeight * rule.figureShare / std::max(1.0, box.height());
    scale = std::min(scale, kFrameWidth * rule.widthShare / std::max(1.0, box.width()));
    const double left = kFrameWidth / 2 - scale * figure.centreX;
    const double top = figure.cutAtBottom
                           ? kFrameHeight - scale * photoHeight
                           : kFrameHeight * (1 - rule.footroom) - scale * box.bottom();
    SubjectState::Placement p = placementDrawnAt(
        naturalSize, QRectF(left, top, scale * naturalSize.width(), scale * photoHeight));
    // The drawn size is truncated: a photo cut at the bottom reaches past the frame's edge
    // rather than stopping a pixel short of it.
    if (figure.cutAtBottom)
        p.heightDelta += 1;
    return p;
}

std::optional<FoundFigure> findFigureOf(const SubjectState& subject, const MatteOptions& options) {
    const QImage& picture = subject.subjectPicture.image();
    if (picture.isNull() || subject.subjectWidth <= 0 || subject.subjectHeight <= 0)
        return std::nullopt;
    std::optional<FoundFigure> found = findFigure(picture, options);
    if (!found)
        return std::nullopt;
    const double sx = double(subject.subjectWidth) / picture.width();
    const double sy = double(subject.subjectHeight) / picture.height();
    found->box = QRectF(found->box.x() * sx, found->box.y() * sy, found->box.width() * sx,
                        found->box.height() * sy);
    found->centreX *= sx;
    return found;
}
