// The rectangle and table-preview jigs: what they drag, what they return, and that nothing enters
// the drawing.

#include "host/ed/draw_recorder.h"
#include "ranges/rect_jigs.h"
#include "tests/ranges/ranges_test_host.h"

#include <algorithm>

namespace {

// Each test starts in a new drawing and remembers how many entities model space holds. The count
// is taken after New_Drawing, so whatever the new drawing already contains does not pass for
// something a jig added.
class RectJigsTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        New_Drawing();
        m_entities_before = Model_Ids().length();
    }
    // The straight lines the last sample drew.
    std::vector<host::DrawnPrimitive> Drawn() const { return m_host->transientGraphics().Primitives(); }
    void Expect_Nothing_Added() const { EXPECT_EQ(Model_Ids().length(), m_entities_before); }

    int m_entities_before = 0;
};

TEST_F(RectJigsTest, TheSecondCornerIsThePickedPointWithItsZ) {
    Answer("::move 10,20\n30,40,5\n");
    // Starts from a point no answer gives, so a corner that was not written cannot pass for the
    // picked one.
    AcGePoint3d second(-1, -1, -1);
    ASSERT_TRUE(Pick_Second_Corner(AcGePoint3d(1, 2, 0), second));
    EXPECT_TRUE(second.isEqualTo(AcGePoint3d(30, 40, 5)));
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("选择第二点："), std::string::npos);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u) << "the rubber band at the picked point";
    ASSERT_EQ(drawn[0].points.size(), 5u) << "closed: four corners and back";
    // The outline goes up from the first corner before it goes across: x changes between the
    // second and third points, y between the first and second. It belongs to the last sample at
    // 30,40; the earlier move to 10,20 leaves no primitive behind.
    const double expected[4][2] = {{1, 2}, {1, 40}, {30, 40}, {30, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(drawn[0].points[i].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(drawn[0].points[i].y, expected[i][1]) << i;
    }
    Expect_Nothing_Added();
}

TEST_F(RectJigsTest, CancelOrEnterLeavesTheCallersPointAlone) {
    for (const char* answer : {"::cancel\n", "\n"}) {
        Answer(answer);
        AcGePoint3d second(7, 8, 9);
        EXPECT_FALSE(Pick_Second_Corner(AcGePoint3d(1, 2, 0), second)) << answer;
        EXPECT_TRUE(second.isEqualTo(AcGePoint3d(7, 8, 9)));
        // The first pick has used up its answer, so the second jig needs the same one queued
        // again.
        Answer(answer);
        AcGePoint3d point(5, 6, 0);
        AcGeDoubleArray widths;
        widths.append(900.0);
        EXPECT_FALSE(Pick_Insert_Point(point, 3, 1000.0, widths)) << answer;
        EXPECT_TRUE(point.isEqualTo(AcGePoint3d(5, 6, 0)));
    }
    Expect_Nothing_Added();
}

TEST_F(RectJigsTest, BeforeTheFirstSampleTheRubberBandReachesTheOrigin) {
    Answer("::cancel\n");
    Rec_TEMP jig(AcGePoint3d(10, 20, 0));
    EXPECT_EQ(Drag_Rectangle(jig), AcEdJig::kCancel);
    ASSERT_NE(jig.Rubber_Band, nullptr);
    EXPECT_TRUE(jig.Rubber_Band->isClosed());
    // With no sample taken, the moving corner is still 0,0, so the rectangle from 10,20 runs
    // through 10,0, then 0,0, then 0,20.
    const double expected[4][2] = {{10, 20}, {10, 0}, {0, 0}, {0, 20}};
    for (unsigned i = 0; i < 4; ++i) {
        AcGePoint2d vertex;
        jig.Rubber_Band->getPointAt(i, vertex);
        EXPECT_TRUE(vertex.isEqualTo(AcGePoint2d(expected[i][0], expected[i][1]))) << i;
    }
}

TEST_F(RectJigsTest, TheSamePointAgainIsNoChange) {
    Rec_TEMP rectangle(AcGePoint3d(10, 20, 0));
    // The comparison is with the last stored point and not with the fixed corner 10,20. That
    // stored point starts at the origin, where the cursor is too.
    EXPECT_EQ(rectangle.sampler(), AcEdJig::kNoChange) << "the cursor still at the stored origin";
    Rec_TEMP2 table(AcGePoint3d(0, 0, 0));
    EXPECT_EQ(table.sampler(), AcEdJig::kNoChange);
    // Here the constructor's point is itself the stored one. The cursor at the origin differs from
    // 3,4, so the sample counts as a change and overwrites the insertion point.
    Rec_TEMP2 moved(AcGePoint3d(3, 4, 0));
    EXPECT_EQ(moved.sampler(), AcEdJig::kNormal);
    EXPECT_TRUE(moved.Insertion_Point.isEqualTo(AcGePoint3d(0, 0, 0)));
}

TEST_F(RectJigsTest, TheTableOutlineFollowsTheCursorWithItsTopLeftCorner) {
    Answer("::move 100,200\n500,600\n");
    AcGePoint3d point(0, 0, 0);
    AcGeDoubleArray widths;
    widths.append(900.0);
    widths.append(2300.0);
    ASSERT_TRUE(Pick_Insert_Point(point, 2, 1000.0, widths));
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d(500, 600, 0)));
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("选择插入点："), std::string::npos);
    const auto drawn = Drawn();
    // Two rows need three horizontal lines and two columns three vertical ones. The row lines are
    // drawn first, which is why the column lines are read from index 3 on.
    ASSERT_EQ(drawn.size(), 6u) << "three row lines and three column lines";
    for (int i = 0; i < 3; ++i) {
        // Rows step down from the picked point by the row height: y is 600, -400 and -1400. The
        // right end is 500 + 900 + 2300 = 3700.
        EXPECT_TRUE(drawn[i].points[0].isEqualTo(AcGePoint3d(500, 600 - 1000.0 * i, 0))) << i;
        EXPECT_TRUE(drawn[i].points[1].isEqualTo(AcGePoint3d(3700, 600 - 1000.0 * i, 0))) << i;
    }
    // Column positions are running sums of the widths, 500, then 1400, then 3700, and each line
    // reaches down two rows to 600 - 2000 = -1400.
    const double xs[3] = {500, 1400, 3700};
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(drawn[3 + j].points[0].isEqualTo(AcGePoint3d(xs[j], 600, 0))) << j;
        EXPECT_TRUE(drawn[3 + j].points[1].isEqualTo(AcGePoint3d(xs[j], -1400, 0))) << j;
    }
    Expect_Nothing_Added();
}

TEST_F(RectJigsTest, WithoutColumnsTheOutlineIsZeroLengthRowsAndOneVerticalLine) {
    Answer("10,10\n");
    AcGePoint3d point;
    ASSERT_TRUE(Pick_Insert_Point(point, 2, 500.0, AcGeDoubleArray()));
    const auto drawn = Drawn();
    // No widths means a total width of 0: the three row lines shrink to points, and only the left
    // edge remains as a vertical line, from y 10 down to 10 - 2 * 500 = -990.
    ASSERT_EQ(drawn.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(drawn[i].points[0].isEqualTo(drawn[i].points[1])) << i;
    EXPECT_TRUE(drawn[3].points[0].isEqualTo(AcGePoint3d(10, 10, 0)));
    EXPECT_TRUE(drawn[3].points[1].isEqualTo(AcGePoint3d(10, -990, 0)));
}

} // namespace
