#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include <QImage>
#include <QRect>

#include "retouch/tile_account.h"
#include "retouch/tiled_mask.h"

// The two masks of one moment: the working mask and the output-size mask, always kept together.
struct MaskState {
    TiledMask working;
    TiledMask output;
};

// The live masks and where they may differ from the state last recorded or restored.
struct LiveMasks {
    const QImage& working;
    const QImage& output;
    QRect workingArea;
    QRect outputArea;
};

// Linear, bounded undo of mask states. The current state is the one last recorded or restored;
// up to `depth` earlier states can be gone back to, and the states undone since the last record
// can be gone forward to again. States share every tile they have in common, so the history costs
// memory in proportion to what the strokes changed.
class UndoHistory {
public:
    static constexpr int kMaxDepth = 20;

    UndoHistory();

    int depth() const { return depth_; }
    bool isOn() const { return depth_ > 0 && hasCurrent_; }
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    int undoSteps() const { return static_cast<int>(past_.size()); }
    int redoSteps() const { return static_cast<int>(undone_.size()); }

    // Starts afresh at `depth` (clamped to 0..kMaxDepth) with the masks as the current state; at
    // depth 0 nothing is kept. False when memory ran out: the history is then empty.
    bool begin(int depth, const QImage& working, const QImage& output);
    // Makes the live masks the current state; the older current state becomes the latest undo
    // step, the oldest beyond the depth is dropped, and nothing can be redone. False (and nothing
    // changed) when memory ran out. Does nothing when off.
    bool record(const LiveMasks& masks);
    // Steps back or forward; the new current state. Only when canUndo() or canRedo().
    const MaskState& undo();
    const MaskState& redo();
    const MaskState& current() const { return current_; }
    // The states the next undo and the next redo go to (after an undo, the redo state is the
    // one just left; after a redo, the undo state is). Only when canUndo() or canRedo().
    const MaskState& undoState() const { return past_.back(); }
    const MaskState& redoState() const { return undone_.front(); }
    // A new depth for the history as it stands: the oldest undo steps and the furthest redo steps
    // beyond it are dropped. From depth 0 the live masks become the current state.
    bool setDepth(int depth, const QImage& working, const QImage& output);
    void clear();

    // The bytes the history holds: the tiles' pixels, each counted once however many states share
    // it, and the tile grids.
    std::size_t memoryBytes() const;
    // Tiles beyond this many bytes are refused as if memory had run out.
    void setMemoryLimit(std::size_t bytes) { account_->setLimit(bytes); }

private:
    void trim();

    std::shared_ptr<TileAccount> account_;
    int depth_ = 0;
    bool hasCurrent_ = false;
    std::deque<MaskState> past_; // the latest at the back
    MaskState current_;
    std::deque<MaskState> undone_; // the latest undone at the front
};
