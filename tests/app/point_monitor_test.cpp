// The input-point monitor: on every cursor move it draws the overlays whose switches are set, and
// nothing else.

#include "app/reactors.h"
#include "host/ed/draw_recorder.h"
#include "shell/watch_flags.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <algorithm>

namespace {

// Simulated cursor moves go in through the host, and the primitives left in its transient graphics
// are compared with sizes and positions worked out from the pixel size. The switches, outline
// segments and texts are globals shared with the monitor, so a test sets them first, then calls
// Move_To and reads the list it returns. SetUp opens a drawing before it attaches the monitor;
// TearDown detaches it and clears the switches, so one test's overlay does not show up in the
// next.
class PointMonitorTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        Attach_Point_Monitor();
    }
    void TearDown() override {
        Detach_Point_Monitor();
        g_Show_Outline_Preview = 0;
        g_Show_Scale_Text = 0;
        g_Text_Brush_Show_Source = 0;
        g_Frame_Orientation = 0;
        g_Frame_Outline_Segments.removeAll();
        g_Scale_Text.Empty();
        ToolkitTest::TearDown();
    }
    // Hands back a reference, so a test that compares two moves has to copy the first list before
    // it moves again.
    const std::vector<host::DrawnPrimitive>& Move_To(double x, double y) {
        m_host->CursorMoved(AcGePoint3d(x, y, 0));
        return m_host->transientGraphics().Primitives();
    }
    // Stores the rectangle as point pairs, two per side and eight in all. The fifth corner repeats
    // the first, so the last side runs from (0, height) back to (0, 0).
    static void Outline_Of(double width, double height) {
        const double corners[5][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}};
        g_Frame_Outline_Segments.removeAll();
        for (int i = 0; i < 4; ++i) {
            g_Frame_Outline_Segments.append(AcGePoint2d(corners[i][0], corners[i][1]));
            g_Frame_Outline_Segments.append(AcGePoint2d(corners[i + 1][0], corners[i + 1][1]));
        }
    }
    // Width and height of everything drawn.
    static std::pair<double, double> Drawn_Size(const std::vector<host::DrawnPrimitive>& drawn) {
        // The limits start reversed, so the first point replaces all four. An empty list would
        // give -2e300 for both sizes.
        double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
        for (const host::DrawnPrimitive& p : drawn)
            for (const AcGePoint3d& point : p.points) {
                min_x = std::min(min_x, point.x);
                max_x = std::max(max_x, point.x);
                min_y = std::min(min_y, point.y);
                max_y = std::max(max_y, point.y);
            }
        return {max_x - min_x, max_y - min_y};
    }
};

TEST_F(PointMonitorTest, NothingIsDrawnWhileNoOverlayIsSwitchedOn) {
    Outline_Of(420, 297);
    EXPECT_TRUE(Move_To(10, 10).empty());
}

TEST_F(PointMonitorTest, TheOutlineMiniatureIsAHundredPixelsOnItsLongerSide) {
    const double pixel = Pixel_Size();
    ASSERT_GT(pixel, 0.0);
    g_Show_Outline_Preview = 1;
    // The second pass makes the outline 10500 by 7425, yet expects the same miniature: 100 pixels
    // wide and 100 * 297 / 420, about 70.7, high.
    for (const double scale : {1.0, 25.0}) {
        Outline_Of(420 * scale, 297 * scale);
        const auto drawn = Move_To(50, 60);
        ASSERT_EQ(drawn.size(), 4u);
        const auto [width, height] = Drawn_Size(drawn);
        EXPECT_NEAR(width, 100 * pixel, 1e-9) << "whatever the frame's own size";
        EXPECT_NEAR(height, 100 * pixel * 297 / 420, 1e-9);
        EXPECT_NEAR(drawn[0].points.front().x, 50, 1e-9) << "the frame's base point at the cursor";
        EXPECT_NEAR(drawn[0].points.front().y, 60, 1e-9);
    }
    g_Frame_Orientation = 1;
    // The outline is still the 10500 by 7425 one from the last pass; only the orientation has
    // changed, so the two expected sizes trade places.
    const auto [width, height] = Drawn_Size(Move_To(0, 0));
    EXPECT_NEAR(height, 100 * pixel, 1e-9) << "turned by 90 degrees";
    EXPECT_NEAR(width, 100 * pixel * 297 / 420, 1e-9);
}

TEST_F(PointMonitorTest, ADegenerateOutlineDrawsNothing) {
    g_Show_Outline_Preview = 1;
    // The list still holds eight points here, so drawing nothing has to come from the zero height
    // and not from missing segments.
    Outline_Of(420, 0);
    EXPECT_TRUE(Move_To(0, 0).empty());
}

TEST_F(PointMonitorTest, TheBrushGlyphSwapsItsStripeColoursOnEveryMove) {
    g_Text_Brush_Show_Source = 1;
    g_Text_Brush_Source_Preview = L"图纸目录";
    const auto first = Move_To(0, 0);
    ASSERT_EQ(first.size(), 16u) << "twelve outline segments, two stripes, the handle and the text";
    EXPECT_EQ(first.back().kind, host::DrawnPrimitive::Kind::Text);
    EXPECT_EQ(first.back().text.ToUtf8(), "图纸目录");
    // Indices 0 to 11 are the outline, which puts the stripes at 12 and 13. If they start as A and
    // B, the next move must give B and A; the last check also fails if both stripes share one
    // colour.
    const AcCmEntityColor stripe = first[12].trueColor;
    const auto second = Move_To(1, 1);
    EXPECT_EQ(second[13].trueColor, stripe);
    EXPECT_FALSE(second[12].trueColor == stripe);
}

TEST_F(PointMonitorTest, TheScaleTextIsDrawnBesideTheCursor) {
    g_Show_Scale_Text = 1;
    g_Scale_Text = L"150%";
    const auto drawn = Move_To(100, 100);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text.ToUtf8(), "150%");
    // 0.9 * 24 is 21.6 pixels, converted to drawing units. The centre then lies 10.8 pixels to the
    // right of the cursor and as far below it.
    const double height = 0.9 * 24 * Pixel_Size();
    EXPECT_NEAR(drawn[0].height, height, 1e-9);
    EXPECT_NEAR(drawn[0].center.x, 100 + height / 2, 1e-9);
    EXPECT_NEAR(drawn[0].center.y, 100 - height / 2, 1e-9);
}

TEST_F(PointMonitorTest, TheMonitorFollowsTheCurrentDocumentAndLeavesThemAllAtUnload) {
    // SetUp has already attached the monitor. With it detached, even a set switch must draw
    // nothing.
    Detach_Point_Monitor();
    g_Show_Scale_Text = 1;
    g_Scale_Text = L"1";
    EXPECT_TRUE(Move_To(0, 0).empty());
    Attach_Point_Monitor();
    // A second registration would draw the text twice and make the size 2.
    Attach_Point_Monitor();
    EXPECT_EQ(Move_To(0, 0).size(), 1u) << "added once";
}

} // namespace
