// Real allocation failures while retouching: a child process of this test program limits its own
// address space and takes the free heap just before a stroke's release, an undo or a redo is
// dispatched from the event queue, leaving a few MiB or none so that different allocations are
// the first to fail. Whatever fails,
// the program goes on, what was painted stays on both masks, and either the history still agrees
// with the masks or undo is off with its message.

#include <cstdlib>
#include <vector>

#include "child_run.h"
#include "retouch_fixture.h"

namespace {

using namespace retouch_fixture;

const QString kOutOfMemory =
    QStringLiteral("内存不足，本次手动修补的撤消和恢复已关闭，当前的修补内容保持不变！");

class UndoMemoryTest : public RetouchTest {
protected:
    // A posted mouse event, dispatched from the event queue with the address space limited to
    // what is mapped and the free heap taken, except `headroom` MiB: the handler's large buffers
    // cannot be had beyond that. Everything else queued (Qt's own painting, which does not
    // survive a failed allocation) runs before and after, with memory to spare.
    void underLimit(int headroom, QWidget* target, QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::processEvents();
        QCoreApplication::postEvent(target, new QMouseEvent(type, QPointF(at),
                                                            target->mapToGlobal(QPointF(at)),
                                                            Qt::LeftButton, held, Qt::NoModifier));
        setenv(child_run::kVariable, "1", 1);
        child_run::limitAddressSpace();
        takeFreeHeap(headroom);
        QCoreApplication::sendPostedEvents(target, type);
        giveBackHeap();
        child_run::liftAddressSpaceLimit();
        QCoreApplication::processEvents();
    }
    // Takes every free block of 4 KiB and more, then gives back `keep` of the 1 MiB ones.
    void takeFreeHeap(int keep) {
        for (std::size_t size = std::size_t{1} << 20; size >= 4096; size /= 2)
            while (taken_.size() < taken_.capacity())
                if (void* block = std::malloc(size))
                    taken_.push_back(block);
                else
                    break;
        for (int i = 0; i < keep && !taken_.empty(); ++i) {
            std::free(taken_.front());
            taken_.erase(taken_.begin());
        }
    }
    void giveBackHeap() {
        for (void* block : taken_)
            std::free(block);
        taken_.clear();
    }
    void clickUnderLimit(int headroom, const char* name) {
        QWidget* target = button(name);
        const QPoint at = target->rect().center();
        sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        underLimit(headroom, target, QEvent::MouseButtonRelease, at);
    }

    std::vector<void*> taken_;

    bool outOfMemoryShown() const {
        return !messages.shown.empty() && messages.shown.back().text == kOutOfMemory;
    }
    // Either the history's state is the masks' or undo is off and said so.
    void expectAgreement(const char* when) {
        UndoHistory& history = undo().history();
        if (history.isOn()) {
            EXPECT_TRUE(history.current().working.toImageBytes() == canvas("画板3_蒙版").image())
                << when;
            EXPECT_TRUE(history.current().output.toImageBytes() == canvas("画板9_蒙版").image())
                << when;
        } else {
            EXPECT_TRUE(outOfMemoryShown()) << when;
            EXPECT_FALSE(canUndo()) << when;
            EXPECT_FALSE(canRedo()) << when;
        }
    }
    // The stroke's grey on both masks, at a working point on its line and the output point twice
    // as far.
    void expectPainted(int grey, QPoint at, const char* when) {
        EXPECT_EQ(canvas("画板3_蒙版").pointColour(at.x(), at.y()), colourFromRgb(grey, grey, grey))
            << when;
        EXPECT_EQ(canvas("画板9_蒙版").pointColour(2 * at.x(), 2 * at.y()),
                  colourFromRgb(grey, grey, grey))
            << when;
    }
    // A stroke's press and move on the preview, drawn on the masks, not yet released.
    void drawWithoutRelease() {
        QWidget* surface = find("画板4_预览");
        sendMouse(surface, QEvent::MouseButtonPress, {30, 100}, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseMove, {300, 100}, Qt::LeftButton);
    }
    // Retouching with undo on at depth 20, from the start.
    void restart() {
        if (retouching())
            toggleMode();
        toggleMode();
        ASSERT_TRUE(undo().history().isOn());
    }
};

TEST_F(UndoMemoryTest, RunningOutOfMemoryNeverEndsTheProgramOrLosesPaint) {
    if (!child_run::inChild()) {
        if (!child_run::limited())
            GTEST_SKIP() << "an address-space limit cannot be used under AddressSanitizer";
        const child_run::Outcome run = child_run::runThisTest(1);
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(run.passed()) << "exit " << run.exitCode << ", signal " << run.signal;
        return;
    }
    setDepth("20");
    messages.shown.reserve(1000);
    taken_.reserve(1 << 20); // no allocation of its own once memory is taken
    setWidth(12);
    int failedReleases = 0, failedUndos = 0, failedRedos = 0;
    for (const int headroom : {0, 1, 2, 3, 4, 6, 8, 64}) {
        const int grey = 40 + 20 * (headroom % 10);
        setShade(grey);

        // The release of a stroke whose segments were drawn freely.
        restart();
        const Masks entry = masks();
        drawWithoutRelease();
        underLimit(headroom, find("画板4_预览"), QEvent::MouseButtonRelease, {300, 100});
        expectPainted(grey, {150, 100}, "after the release");
        expectAgreement("after the release");
        failedReleases += !undo().history().isOn();

        // An undo of a stroke recorded freely.
        restart();
        stroke("画板4_预览", {{30, 100}, {300, 100}});
        const Masks painted = masks();
        clickUnderLimit(headroom, "按钮_撤消");
        expectAgreement("after the undo");
        EXPECT_TRUE(masks() == painted || masks() == entry) << "both masks from one moment";
        failedUndos += !undo().history().isOn();

        // A redo after a free undo.
        restart();
        stroke("画板4_预览", {{30, 100}, {300, 100}});
        click("按钮_撤消");
        ASSERT_TRUE(masks() == entry);
        clickUnderLimit(headroom, "按钮_恢复");
        expectAgreement("after the redo");
        EXPECT_TRUE(masks() == painted || masks() == entry) << "both masks from one moment";
        failedRedos += !undo().history().isOn();
    }
    EXPECT_GT(failedReleases, 0) << "the limit made a release fail";
    EXPECT_GT(failedUndos, 0) << "the limit made an undo fail";
    EXPECT_GT(failedRedos, 0) << "the limit made a redo fail";
    restart();
    setShade(255);
    stroke("画板4_预览", {{20, 300}, {200, 300}});
    EXPECT_TRUE(canUndo()) << "undo works again once memory is back";
}

} // namespace
