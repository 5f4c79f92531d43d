#include "imaging/placement.h"

#include <gtest/gtest.h>

namespace {

SubjectState photoOf(int width, int height, SubjectState::Placement p = {}) {
    SubjectState s;
    s.subjectWidth = width;
    s.subjectHeight = height;
    s.setPlacement(p);
    return s;
}

// The point under the pointer stays put while the subject grows or shrinks around it.
TEST(PlacementTest, ZoomAboutAPointKeepsThatPointOfThePhotoUnderIt) {
    for (const double factor : {1.25, 0.8}) {
        SubjectState s = photoOf(2000, 1500, {10, -20, 40, 30});
        const QPointF fixed(300, 250);
        const QRectF before = drawnRect(s);
        const QPointF inPhoto((fixed.x() - before.left()) / before.width(),
                              (fixed.y() - before.top()) / before.height());
        ASSERT_TRUE(zoomSubjectAbout(s, factor, fixed));
        const QRectF after = drawnRect(s);
        EXPECT_NEAR(after.width(), before.width() * factor, 1);
        EXPECT_NEAR(after.left() + inPhoto.x() * after.width(), fixed.x(), 1);
        EXPECT_NEAR(after.top() + inPhoto.y() * after.height(), fixed.y(), 1);
    }
}

// A button click about a point changes the size by what the centred click changes it by.
TEST(PlacementTest, AStepAboutAPointChangesTheSizeAsTheCentredStepDoes) {
    for (const Zoom z : {Zoom::Enlarge, Zoom::Reduce}) {
        SubjectState centred = photoOf(1234, 987, {5, 5, 0, 0});
        SubjectState about = photoOf(1234, 987, {5, 5, 0, 0});
        ASSERT_TRUE(zoomSubject(centred, 5, z));
        ASSERT_TRUE(zoomSubjectStepAbout(about, 5, z, QPointF(100, 90)));
        EXPECT_EQ(about.widthDelta, centred.widthDelta);
        EXPECT_EQ(about.heightDelta, centred.heightDelta);
        EXPECT_NE(about.offsetX, centred.offsetX);
    }
}

TEST(PlacementTest, ZoomRefusesToShrinkThePhotoAway) {
    SubjectState s = photoOf(20, 20);
    const SubjectState::Placement before = s.placement();
    EXPECT_FALSE(zoomSubjectAbout(s, 0.05, QPointF(0, 0)));
    EXPECT_FALSE(zoomSubjectStepAbout(s, 0, Zoom::Reduce, QPointF(0, 0)));
    EXPECT_EQ(s.offsetX, before.offsetX);
    EXPECT_EQ(s.widthDelta, before.widthDelta);
}

// A person pushed past any edge comes back far enough to be seen; one in view stays put.
TEST(PlacementTest, APartPushedOutOfViewComesBackToItsEdge) {
    const QRectF person(500, 300, 600, 1200); // in a 2000 x 1500 photo
    struct Case {
        SubjectState::Placement p;
        bool moves;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false},       {{-900, 0, 0, 0}, true}, {{600, 0, 0, 0}, true},
        {{0, -700, 200, 150}, true}, {{0, 400, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SubjectState s = photoOf(2000, 1500, c.p);
        keepPartInView(s, person);
        const QRectF placed = placedPart(s, person);
        const QRectF seen = placed.intersected(QRectF(QPointF(0, 0), QSizeF(kWorkingFrame)));
        EXPECT_GE(seen.width(), std::min(24.0, placed.width()) - 1);
        EXPECT_GE(seen.height(), std::min(24.0, placed.height()) - 1);
        EXPECT_EQ(s.offsetX != c.p.offsetX || s.offsetY != c.p.offsetY, c.moves);
    }
}

} // namespace
