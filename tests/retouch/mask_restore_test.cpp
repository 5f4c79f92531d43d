#include <random>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include "imaging/bitmap_conversion.h"
#include "imaging/canvas.h"
#include "retouch/mask_brush.h"
#include "retouch/mask_restore.h"
#include "retouch/undo_history.h"

namespace {

// Odd sizes leave part tiles at the right and bottom.
constexpr int kWidth = 150, kHeight = 70;

// The three mask canvases with their pens, and every area they reported as changed.
struct MaskCanvases {
    Canvas mask{kWidth, kHeight, kBlack};
    Canvas maskView{kWidth, kHeight, kBlack};
    Canvas output{2 * kWidth, 2 * kHeight, kBlack};
    Canvas preview{kWidth, kHeight, kBlack};
    BrushSurfaces surfaces{mask, maskView, output, preview};
    QRegion maskReported, outputReported;

    MaskCanvases() {
        for (Canvas* c : {&mask, &maskView, &preview})
            c->setPenWidth(9);
        output.setPenWidth(18);
        QObject::connect(&mask, &Canvas::changed, [this](const QRect& r) { maskReported += r; });
        QObject::connect(&output, &Canvas::changed,
                         [this](const QRect& r) { outputReported += r; });
    }

    void setGrey(int grey) {
        for (Canvas* c : {&mask, &maskView, &output})
            c->setPenColour(colourFromRgb(grey, grey, grey));
    }
};

void expectSameCanvas(const Canvas& actual, const Canvas& expected, const char* what, int step) {
    EXPECT_TRUE(actual.image() == expected.image()) << what << " at step " << step;
    EXPECT_EQ(actual.backgroundPicture(), expected.backgroundPicture())
        << what << " at step " << step;
}

// Random strokes, some on the mask-view surface and some not, undone and redone at random: the
// canvases restored tile by tile equal canvases given whole states, content and background alike,
// also when strokes were drawn after the current state was taken.
TEST(MaskRestoreTest, ChangedTilesLeaveTheCanvasesAsWholeStatesDo) {
    std::mt19937 rng(5);
    MaskCanvases tiled, whole;
    UndoHistory history;
    ASSERT_TRUE(history.begin(4, tiled.mask.content(), tiled.output.content()));
    MaskArea pending;
    for (int step = 0; step < 120; ++step) {
        const int action = static_cast<int>(rng() % 4);
        if (action == 0 && history.canUndo()) {
            history.undo();
            restoreChangedTiles(history.redoState(), history.current(), pending, tiled.mask,
                                tiled.maskView, tiled.output);
            restoreMasks(history.current(), whole.mask, whole.maskView, whole.output);
            pending = {};
        } else if (action == 1 && history.canRedo()) {
            history.redo();
            restoreChangedTiles(history.undoState(), history.current(), pending, tiled.mask,
                                tiled.maskView, tiled.output);
            restoreMasks(history.current(), whole.mask, whole.maskView, whole.output);
            pending = {};
        } else {
            const int grey = static_cast<int>(rng() % 2) * 255;
            const QPoint from(int(rng() % 190) - 20, int(rng() % 90) - 10);
            const QPoint to = from + QPoint(int(rng() % 60) - 30, int(rng() % 30) - 15);
            const bool overMaskView = rng() % 2 == 0;
            for (MaskCanvases* c : {&tiled, &whole}) {
                c->setGrey(grey);
                pending |= paintSegment(c->surfaces, from, to, overMaskView);
            }
            // Most strokes are recorded on release; the others stay drawn past the state.
            if (rng() % 4 != 0) {
                ASSERT_TRUE(history.record({tiled.mask.content(), tiled.output.content(),
                                            pending.mask, pending.outputMask}));
                pending = {};
            }
        }
        expectSameCanvas(tiled.mask, whole.mask, "working mask", step);
        expectSameCanvas(tiled.output, whole.output, "output mask", step);
        expectSameCanvas(tiled.maskView, whole.maskView, "mask view", step);
        // Clearing goes back to the background, which drops every stroke since the last restore:
        // the working mask may then differ from the current state anywhere.
        if (rng() % 8 == 0) {
            tiled.mask.clear();
            whole.mask.clear();
            expectSameCanvas(tiled.mask, whole.mask, "working mask cleared", step);
            pending.mask = QRect(0, 0, kWidth, kHeight);
        }
    }
}

// An undo writes the tiles of the stroke it takes back, not the whole masks.
TEST(MaskRestoreTest, AnUndoWritesOnlyTheTilesItChanges) {
    MaskCanvases canvases;
    UndoHistory history;
    ASSERT_TRUE(history.begin(3, canvases.mask.content(), canvases.output.content()));
    canvases.setGrey(255);
    const MaskArea stroke = paintSegment(canvases.surfaces, {40, 30}, {60, 30}, true);
    ASSERT_TRUE(history.record(
        {canvases.mask.content(), canvases.output.content(), stroke.mask, stroke.outputMask}));
    // The tiles the stroke changed, within those its reported area reaches.
    const QRect workingTiles = history.current().working.differingArea(history.undoState().working);
    const QRect outputTiles = history.current().output.differingArea(history.undoState().output);
    ASSERT_FALSE(workingTiles.isEmpty());
    ASSERT_FALSE(outputTiles.isEmpty());
    EXPECT_TRUE(history.current().working.tileBounds(stroke.mask).contains(workingTiles));
    EXPECT_TRUE(history.current().output.tileBounds(stroke.outputMask).contains(outputTiles));
    canvases.maskReported = canvases.outputReported = QRegion();

    history.undo();
    restoreChangedTiles(history.redoState(), history.current(), {}, canvases.mask,
                        canvases.maskView, canvases.output);

    EXPECT_EQ(canvases.maskReported, QRegion(workingTiles));
    EXPECT_EQ(canvases.outputReported, QRegion(outputTiles));
    EXPECT_LT(workingTiles.width() * workingTiles.height(), kWidth * kHeight / 3);
    QImage black(kWidth, kHeight, QImage::Format_BGR888);
    black.fill(Qt::black);
    EXPECT_TRUE(canvases.mask.image() == imageBytesFromQImage(black));
    EXPECT_TRUE(canvases.maskView.image() == imageBytesFromQImage(black));
}

TEST(MaskRestoreTest, TilesSharedBetweenStatesDoNotDiffer) {
    MaskCanvases canvases;
    UndoHistory history;
    ASSERT_TRUE(history.begin(2, canvases.mask.content(), canvases.output.content()));
    // A stroke that changes nothing stores no tile anew.
    canvases.setGrey(0);
    const MaskArea nothing = paintSegment(canvases.surfaces, {10, 10}, {20, 10}, false);
    ASSERT_TRUE(history.record(
        {canvases.mask.content(), canvases.output.content(), nothing.mask, nothing.outputMask}));
    EXPECT_TRUE(history.current().working.differingArea(history.undoState().working).isEmpty());
    EXPECT_TRUE(history.current().output.differingArea(history.undoState().output).isEmpty());
    // A state of another size differs everywhere.
    const auto account = TileAccount::create();
    QImage other(kWidth + 1, kHeight, QImage::Format_BGR888);
    other.fill(Qt::black);
    EXPECT_EQ(TiledMask::capture(other, *account).differingArea(history.current().working),
              QRect(0, 0, kWidth + 1, kHeight));
}

} // namespace
