// The undo buttons on the real window, run side by side with a model of the snapshot table the
// history replaces: 2 rows by 43 columns of full mask images, shifted a column at every step, with
// the current state in column D + 2.
#include <array>
#include <random>

#include "retouch_fixture.h"

namespace {

using namespace retouch_fixture;

// Columns count from 1, with the past below D + 2 and undone states above it. u_ counts the steps
// that can be undone and r_ is its value at the newest state, so redo is possible while u_ < r_.
// Callers look at undoEnabled() or redoEnabled() first, because undo() and redo() do not check.
class SnapshotTable {
public:
    void enter(int depth, const Masks& live) {
        d_ = depth;
        column(d_ + 2) = live;
    }
    void leave() {
        for (int c = 1; c <= 2 * d_ + 3; ++c)
            column(c) = {};
        u_ = r_ = 0;
        undoOn_ = redoOn_ = false;
    }
    int depth() const { return d_; }
    void record(const Masks& live) {
        undoOn_ = true;
        shiftTowardsPast();
        column(d_ + 2) = live;
        // A stroke after an undo drops the undone steps: with u_ = 2 and r_ = 3 both become 3. At
        // depth 3 a further stroke makes 4, which the cap below puts back to 3.
        r_ = ++u_;
        redoOn_ = false;
        if (u_ >= d_)
            u_ = r_ = d_;
    }
    const Masks& undo() {
        // Goes from the top down so that each column is read before it is overwritten. At depth 3
        // column 9 takes column 8 first, and later column 5, the current state, takes column 4.
        for (int i = 1; i <= 2 * d_ + 2; ++i) {
            const int c = 2 * d_ + 4 - i;
            column(c) = column(c - 1);
        }
        if (--u_ == 0)
            undoOn_ = false;
        redoOn_ = true;
        return column(d_ + 2);
    }
    const Masks& redo() {
        shiftTowardsPast();
        if (++u_ == r_)
            redoOn_ = false;
        undoOn_ = true;
        return column(d_ + 2);
    }
    bool undoEnabled() const { return undoOn_; }
    bool redoEnabled() const { return redoOn_; }

private:
    Masks& column(int c) { return table_.at(c - 1); }
    void shiftTowardsPast() {
        for (int i = 1; i <= 2 * d_ + 2; ++i)
            column(i) = column(i + 1);
    }

    std::array<Masks, 43> table_{};
    int d_ = 0, u_ = 0, r_ = 0;
    bool undoOn_ = false, redoOn_ = false;
};

class UndoTableModelTest : public RetouchTest {
protected:
    void enter(int depth) {
        setDepth(QByteArray::number(depth));
        toggleMode();
        ASSERT_TRUE(retouching());
        table.enter(depth, masks());
    }
    void leave() {
        messages.answer = true;
        toggleMode();
        ASSERT_FALSE(retouching());
        table.leave();
    }
    void randomStroke() {
        // Gives -20 to size + 19, so strokes can also start, turn and end outside the picture.
        auto coordinate = [this](int size) { return int(random() % (size + 40)) - 20; };
        setShade(int(random() % 256));
        setWidth(1 + int(random() % 50));
        stroke("画板4_预览", {{coordinate(512), coordinate(384)},
                              {coordinate(512), coordinate(384)},
                              {coordinate(512), coordinate(384)}});
        // record() would turn undo on even at depth 0, where there is no step to take back.
        if (table.depth() != 0)
            table.record(masks());
    }
    void randomStep() {
        // Rolls of 9 to 13 fall on to the redo branch when undo is off; if redo is off too, the
        // step does nothing.
        const unsigned roll = random() % 20;
        if (roll < 9) {
            randomStroke();
        } else if (roll < 14 && table.undoEnabled()) {
            click("按钮_撤消");
            const Masks& expected = table.undo();
            ASSERT_TRUE(masks() == expected) << "undo";
        } else if (roll < 18 && table.redoEnabled()) {
            click("按钮_恢复");
            const Masks& expected = table.redo();
            ASSERT_TRUE(masks() == expected) << "redo";
        } else if (roll == 18) {
            // A tolerance change rebuilds both masks from the key without a snapshot.
            find<QScrollBar>("容差滚动条")->setValue(40 + int(random() % 60));
        } else if (roll == 19) {
            leave();
            const int depths[] = {0, 1, 3, 20};
            enter(depths[random() % 4]);
        }
    }

    std::mt19937 random;
    SnapshotTable table;
};

TEST_F(UndoTableModelTest, ButtonsAndMasksFollowTheTableOnRandomRuns) {
    for (const auto& [seed, depth] : {std::pair{1u, 3}, {2u, 1}, {3u, 20}, {4u, 0}, {5u, 3}}) {
        random.seed(seed);
        enter(depth);
        for (int step = 0; step < 60; ++step) {
            // An ASSERT inside randomStep() only leaves the function it stands in, so the failure
            // has to be picked up here to stop the run.
            ASSERT_NO_FATAL_FAILURE(randomStep()) << "seed " << seed << " step " << step;
            ASSERT_EQ(canUndo(), table.undoEnabled()) << "seed " << seed << " step " << step;
            ASSERT_EQ(canRedo(), table.redoEnabled()) << "seed " << seed << " step " << step;
        }
        leave();
    }
}

} // namespace
