// The fit of a frame around selected graphics: the box fit with its 1 percent to spare and the
// scale step, the strips of a drawing area that is not a rectangle, the point cloud and its thinning,
// and the search that keeps graphics out of a title block's corner.

#include "host/db/entities/point.h"
#include "host/db/host_services.h"
#include "host/db/text_style_table.h"
#include "tests/tklib/tklib_test_host.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_fit.h"
#include "tklib/frame_placement.h"

#include <set>
#include <string>
#include <utility>

namespace {

// The frame lives in the global g_Insert_Frame_State, which the fit and the placing work from, so
// a test calls Use_Frame before either.
class FrameFitTest : public TklibTest {
protected:
    // The frame file analysed as the frame to insert.
    void Use_Frame(const char* name) {
        // Reset comes before the file name is set, so nothing picked or analysed for an earlier
        // frame mixes with this one.
        g_Insert_Frame_State.Reset();
        g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture(name));
        ASSERT_TRUE(Analyse_Frame());
    }
};

TEST_F(FrameFitTest, AFrameFittedAroundGraphicsLandsWithItsLabel) {
    // The frame is 420 x 297 and the graphics 840 x 594 about (1000, 500), so the fit with its
    // spare is 2 * 1.01 = 2.02. Step 4 rounds that up to the next 10 percent, 2.1, and half the
    // width becomes 210 * 2.1 = 441, hence 559 to 1441. Step 1 keeps 2.02 as it is, and step 0
    // leaves the frame at its own size, though the graphics are larger.
    const struct {
        int step;
        double min_x, min_y, max_x, max_y;
        const char* label;
        double label_x, label_y, height;
    } cases[] = {
        {4, 559, 188.15, 1441, 811.85, "210%", 559, 818.087, 24.948},
        {1, 1000 - 424.2, 500 - 299.97, 1000 + 424.2, 500 + 299.97, "202.0%", 1000 - 424.2,
         500 + 151.47 * 2.02, 11.88 * 2.02},
        {0, 790, 351.5, 1210, 648.5, "100%", 790, 651.47, 11.88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        New_Drawing();
        Use_Frame("library/a.dxf");
        Set_Frame_Settings(2, c.step, 0, 2);
        AcDbObjectIdArray graphics;
        graphics.append(Add_Rectangle(1000 - 420, 500 - 297, 1000 + 420, 500 + 297));
        // Counted after the graphics are in the drawing, so that Added_Since returns the frame and
        // its label without them.
        const int before = Model_Ids().length();
        // Place_Frame takes no arguments: the fit reaches it through these two globals, so the fit
        // has to succeed first.
        ASSERT_TRUE(Fit_Frame_Around(graphics, 0, g_Fit_Translation, g_Fit_Scaling));
        Place_Frame();
        const AcDbObjectIdArray added = Added_Since(before);
        Expect_Box(Box_Of(added), c.min_x, c.min_y, c.max_x, c.max_y, 1e-9);
        const std::vector<AcDbObjectId> texts = Texts_Of(added);
        ASSERT_EQ(texts.size(), 1u);
        AcDbObjectPointer<AcDbText> text(texts[0], AcDb::kForRead);
        EXPECT_EQ(CString(text->textString()).ToUtf8(), c.label);
        // The label starts at the frame's left edge, and its offset and height grow with the
        // scale: at 2.1 it sits at 500 + 151.47 * 2.1 = 818.087 and is 11.88 * 2.1 = 24.948 high.
        EXPECT_NEAR(text->alignmentPoint().x, c.label_x, 1e-9);
        EXPECT_NEAR(text->alignmentPoint().y, c.label_y, 1e-9);
        EXPECT_NEAR(text->height(), c.height, 1e-9);
        AcDbObjectPointer<AcDbTextStyleTableRecord> style(text->textStyle(), AcDb::kForRead);
        ASSERT_EQ(style.openStatus(), Acad::eOk);
        CString style_name;
        style->getName(style_name);
        EXPECT_EQ(style_name.ToUtf8(), "Zenkor");
    }
}

// The graphics are 297 wide and 420 high, so the turned frame needs just the 1 percent to spare, a
// scale of 1.01. Unturned, the height would ask for 420 * 1.01 / 297, about 1.43.
TEST_F(FrameFitTest, ATurnedFrameSwapsTheDrawingAreasSides) {
    New_Drawing();
    Use_Frame("library/a.dxf");
    Set_Frame_Settings(2, 1, 0, 0);
    AcDbObjectIdArray graphics;
    graphics.append(Add_Rectangle(0, 0, 297, 420));
    const int before = Model_Ids().length();
    ASSERT_TRUE(Fit_Frame_Around(graphics, 1, g_Fit_Translation, g_Fit_Scaling));
    // The fit gets the orientation as an argument but Place_Frame does not, so the global must
    // hold the same value or the frame is placed unlike it was fitted.
    g_Frame_Orientation = 1;
    Place_Frame();
    Expect_Box(Box_Of(Added_Since(before)), 148.5 - 297 * 1.01 / 2, 210 - 420 * 1.01 / 2,
               148.5 + 297 * 1.01 / 2, 210 + 420 * 1.01 / 2, 1e-9);
}

TEST_F(FrameFitTest, ASelectionWithoutExtentsPlacesNothing) {
    New_Drawing();
    Use_Frame("library/a.dxf");
    Set_Frame_Settings(2, 4, 0, 2);
    // The globals may hold an earlier fit, so the check compares with a copy and not with the
    // identity.
    const AcGeMatrix3d before = g_Fit_Translation;
    AcDbObjectIdArray none;
    EXPECT_FALSE(Fit_Frame_Around(none, 0, g_Fit_Translation, g_Fit_Scaling));
    AcDbObjectIdArray point;
    // A single point has a position but neither width nor height, and is refused just as the empty
    // selection is.
    auto dot = std::make_unique<AcDbPoint>(AcGePoint3d(5, 5, 0));
    point.append(Toolkit_Spaces_Entities::Append_Entity(dot, static_cast<Adesk::UInt32>(-1), true,
                                                        AcDbObjectId::kNull));
    EXPECT_FALSE(Fit_Frame_Around(point, 0, g_Fit_Translation, g_Fit_Scaling));
    EXPECT_TRUE(g_Fit_Translation.isEqualTo(before));
}

TEST_F(FrameFitTest, AnLShapedAreaSplitsIntoStripsThatTurnWithTheFrame) {
    New_Drawing();
    Use_Frame("l_frame/l.dxf");
    // Upright, the area is cut at x = 25, where its lower edge steps from -143.5 to -87.5.
    // Orientation 1 is a quarter turn to the left, (x, y) to (-y, x), and 2 one to the right, (x,
    // y) to (y, -x): the corner (25, -87.5) goes to (87.5, 25) and (-87.5, -25).
    const struct {
        int orientation;
        std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> rectangles;
    } cases[] = {
        {0, {{{-185, -143.5}, {25, 143.5}}, {{25, -87.5}, {205, 143.5}}}},
        {1, {{{-143.5, -185}, {143.5, 25}}, {{-143.5, 25}, {87.5, 205}}}},
        {2, {{{-143.5, -25}, {143.5, 185}}, {{-87.5, -205}, {143.5, -25}}}},
    };
    for (const auto& c : cases) {
        AcGePoint2dArray lower_left;
        AcGePoint2dArray upper_right;
        Split_Area_Into_Strips(g_Insert_Frame_State.Drawing_Area, c.orientation, lower_left, upper_right);
        // The two arrays run in parallel, one strip to an index. A set makes the order of the
        // strips irrelevant, and halves are exact in a double, so plain equality works.
        std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> found;
        for (int i = 0; i < lower_left.length(); ++i)
            found.insert({{lower_left[i].x, lower_left[i].y}, {upper_right[i].x, upper_right[i].y}});
        EXPECT_EQ(found, c.rectangles) << c.orientation;
    }
}

TEST_F(FrameFitTest, GraphicsThatReachIntoTheTitleBlockCornerGrowTheFrame) {
    Set_Frame_Settings(2, 1, 0, 0);
    New_Drawing();
    Use_Frame("l_frame/l.dxf");
    // The drawing area's box is 390 x 287 about (10, 0); its lower right corner (25..205 x
    // -143.5..-87.5 in frame coordinates) is the title block.
    const AcGePoint2d offset(10, 0);
    // Both rectangles lie within the area's box, the second filling it, so a fit by the box alone
    // would keep scale 1 for both. The first ends at x = 20, short of the corner that begins at
    // 25, and may touch the area's outer edges without growing the frame.
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        bool grows;
    } cases[] = {
        {"clear of the corner", -185, -50, 20, 143.5, false},
        {"into the corner", -185, -143.5, 205, 143.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbObjectIdArray graphics;
        graphics.append(Add_Rectangle(c.x0, c.y0, c.x1, c.y1));
        double s = 1.0;
        AcGePoint2d centre(10, 0);
        // The scale and the centre go in as the starting fit and come back refined; a fit that
        // already holds must return both unchanged.
        Refine_Fit(s, graphics, offset, centre);
        if (c.grows) {
            EXPECT_GT(s, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(s, 1.0);
            Expect_Point(centre, 10, 0);
        }
    }
}

TEST(PointCloudTest, ALargeCloudKeepsOnlyCellsThatAreNotEnclosed) {
    // One point in each cell of the 100 x 100 grid: every cell is occupied, so all but the two
    // outermost rows and columns are enclosed and go.
    AcGePoint2dArray cloud;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            cloud.append(AcGePoint2d(i + 0.5, j + 0.5));
    Thin_Point_Cloud(cloud);
    // The 96 x 96 inner cells go, which leaves 10000 - 9216 = 784 points.
    EXPECT_EQ(cloud.length(), 100 * 100 - 96 * 96);
    for (const AcGePoint2d& p : cloud) {
        // The points sit at cell centres, so cutting off the fraction gives back the cell: 97.5 is
        // column 97, the last that must be gone.
        const int column = static_cast<int>(p.x);
        const int row = static_cast<int>(p.y);
        EXPECT_TRUE(column < 2 || column > 97 || row < 2 || row > 97) << p.x << "," << p.y;
    }
    // A cloud of 2999 points, 50 to a row, comes back whole.
    AcGePoint2dArray small;
    for (int k = 0; k < 2999; ++k)
        small.append(AcGePoint2d(k % 50, k / 50));
    Thin_Point_Cloud(small);
    EXPECT_EQ(small.length(), 2999);
}

} // namespace
