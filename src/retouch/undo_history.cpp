/*
 * Holds a current pair of masks between two queues, the states before it and the states undone
 * after it, and moves states across as they are recorded, undone and redone. A first state has to
 * come from begin, directly or through setDepth, before record has any effect. Later states derive
 * from the current one, so they share tiles, and all of them charge one account.
 */
#include "retouch/undo_history.h"

#include <algorithm>
#include <new>

namespace {

int clampedDepth(int depth) {
    return std::clamp(depth, 0, UndoHistory::kMaxDepth);
}

std::size_t gridBytes(const MaskState& state) {
    return state.working.gridBytes() + state.output.gridBytes();
}

} // namespace

UndoHistory::UndoHistory() : account_(TileAccount::create()) {}

bool UndoHistory::begin(int depth, const QImage& working, const QImage& output) {
    clear();
    // Set after clear(), which zeroes the depth.
    depth_ = clampedDepth(depth);
    if (depth_ == 0)
        return true;
    try {
        MaskState entry{TiledMask::capture(working, *account_),
                        TiledMask::capture(output, *account_)};
        current_ = std::move(entry);
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    hasCurrent_ = true;
    return true;
}

bool UndoHistory::record(const LiveMasks& masks) {
    if (!isOn())
        return true;
    MaskState next;
    try {
        next.working =
            TiledMask::derive(current_.working, masks.working, masks.workingArea, *account_);
        next.output = TiledMask::derive(current_.output, masks.output, masks.outputArea, *account_);
        // Last of the steps that can throw: a deque that cannot grow throws before the move, so
        // current_ is still whole when false is returned.
        past_.push_back(std::move(current_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    current_ = std::move(next);
    undone_.clear();
    trim();
    return true;
}

const MaskState& UndoHistory::undo() {
    Q_ASSERT(canUndo());
    // With A and B past and C current, undo leaves A past, B current and C undone. The total is
    // unchanged, so no trim is needed.
    undone_.push_front(std::move(current_));
    current_ = std::move(past_.back());
    past_.pop_back();
    return current_;
}

const MaskState& UndoHistory::redo() {
    Q_ASSERT(canRedo());
    past_.push_back(std::move(current_));
    current_ = std::move(undone_.front());
    undone_.pop_front();
    return current_;
}

bool UndoHistory::setDepth(int depth, const QImage& working, const QImage& output) {
    depth = clampedDepth(depth);
    if (depth == 0) {
        clear();
        return true;
    }
    if (!hasCurrent_)
        return begin(depth, working, output);
    depth_ = depth;
    trim();
    return true;
}

void UndoHistory::clear() {
    past_.clear();
    undone_.clear();
    current_ = {};
    hasCurrent_ = false;
    depth_ = 0;
}

// Undo steps beyond the depth go first (the oldest), then redo steps beyond what is left.
void UndoHistory::trim() {
    // At depth 3, two undo and two redo steps lose the furthest redo step.
    const auto depth = static_cast<std::size_t>(depth_);
    while (past_.size() > depth)
        past_.pop_front();
    while (past_.size() + undone_.size() > depth)
        undone_.pop_back();
}

std::size_t UndoHistory::memoryBytes() const {
    std::size_t bytes = account_->heldBytes() + gridBytes(current_);
    for (const MaskState& state : past_)
        bytes += gridBytes(state);
    for (const MaskState& state : undone_)
        bytes += gridBytes(state);
    return bytes;
}
