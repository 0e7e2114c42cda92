// One placement of a frame: the label positions, the point modes by centre and by the drawing
// area's corner in each orientation, the preview drawing what the pick then places, the scale drag
// starting at scale 1, frames picked under a UCS, and the blocks a placement brings in.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/views.h"
#include "tests/tklib/tklib_test_host.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_placement.h"
#include "tklib/frame_preview_entity.h"

#include <cmath>
#include <string>

namespace {

// Drives a placement end to end on the global insertion state: Use_Frame loads and analyses a
// frame, Place_Frame_By_Points turns two points into a pair of matrices, and Place hands these to
// Place_Frame and measures the new entities. The analysis has to come first, since the outline and
// the area corners come from it.
class FramePlacementTest : public TklibTest {
protected:
    // The reset comes first so that nothing of an earlier frame reaches the analysis. A failed
    // ASSERT_TRUE leaves just this helper, so the calling test goes on and may report further
    // failures from the same cause.
    void Use_Frame(const char* name) {
        g_Insert_Frame_State.Reset();
        g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture(name));
        ASSERT_TRUE(Analyse_Frame());
    }
    // Places the frame with the placement and answers the box of what was placed.
    static AcDbExtents Place(const Point_Placement& placement) {
        // Place_Frame takes no arguments; it reads the move and the scale from these two globals,
        // so both must be set before the call.
        g_Fit_Translation = placement.Translation;
        g_Fit_Scaling = placement.Scaling;
        const int before = Model_Ids().length();
        Place_Frame();
        return Box_Of(Added_Since(before));
    }
    // Counts the live block records whose name starts with the prefix. A table that cannot be
    // opened gives -1, which no expected count matches, so the failure is not taken for an empty
    // table.
    static int Blocks_Named(const char* prefix) {
        AcDbBlockTable* table = nullptr;
        int count = 0;
        if (Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return -1;
        for (const AcDbObjectId& id : table->recordIds()) {
            CString name;
            if (!id.isErased() && Toolkit_Spaces_Entities::Block_Record_Name(id, name) &&
                name.Find(CString(prefix)) == 0)
                ++count;
        }
        table->close();
        return count;
    }
};

TEST(LabelPlacementTest, LabelsSitOutsideTheFramesEdges) {
    // The gap between label and edge, 2.97 for a height of 297. The frame is centred on the
    // origin, so the top labels sit at 148.5 + 2.97 = 151.47 and the left one at -210 - 2.97 =
    // -212.97.
    const double g = 297 / 25.0 * 0.25;
    // The side labels are the middle ones turned by 90 degrees about the centre: position 7 keeps
    // justification 1 of the top label and position 8 keeps 4 of the bottom one.
    const struct {
        int position;
        double x, y;
        int justification;
        double rotation;
    } cases[] = {{1, -210, -148.5 - g, 3, 0}, {2, -210, 148.5 + g, 0, 0}, {3, 210, -148.5 - g, 5, 0},
                 {4, 210, 148.5 + g, 2, 0},   {5, 0, 148.5 + g, 1, 0},    {6, 0, -148.5 - g, 4, 0},
                 {7, -210 - g, 0, 1, 90},     {8, 210 + g, 0, 4, 90}};
    for (const auto& c : cases) {
        AcGePoint2d at;
        // Both start at -1, a value no case expects, so an output left unwritten fails even where
        // 0 is right.
        int justification = -1;
        double rotation = -1;
        ASSERT_TRUE(Label_Placement(c.position, 420, 297, at, justification, rotation)) << c.position;
        Expect_Point(at, c.x, c.y);
        EXPECT_EQ(justification, c.justification) << c.position;
        EXPECT_EQ(rotation, c.rotation) << c.position;
    }
    AcGePoint2d at;
    int justification = 0;
    double rotation = 0;
    EXPECT_FALSE(Label_Placement(0, 420, 297, at, justification, rotation));
    EXPECT_FALSE(Label_Placement(9, 420, 297, at, justification, rotation));
}

TEST_F(FramePlacementTest, PointModesPutTheCentreOrTheDrawingAreasCornerOnThePoint) {
    Set_Frame_Settings(0, 0, 0, 0);
    // The L frame is 420 x 297. In mode 2 the picked point is the area's corner, 25 right of and 5
    // above the frame's lower-left corner, hence 1000 - 25 and 500 - 5. Turned right, the anchor
    // lies 61 right of and 5 above the lower-left corner of the 297 x 420 box, so that corner
    // lands on (939, 495).
    const struct {
        int mode, orientation;
        double min_x, min_y, max_x, max_y;
    } cases[] = {
        {0, 0, 1000 - 210, 500 - 148.5, 1000 + 210, 500 + 148.5},
        {0, 1, 1000 - 148.5, 500 - 210, 1000 + 148.5, 500 + 210},
        {2, 0, 1000 - 25, 500 - 5, 1000 + 395, 500 + 292},
        {2, 1, 1000 - 5, 500 - 25, 1000 + 292, 500 + 395},
        // A right turn anchors the turned lower-right corner of the area, as for a rectangle.
        {2, 2, 939, 495, 1236, 915},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.orientation));
        New_Drawing();
        Use_Frame("l_frame/l.dxf");
        g_Frame_Orientation = c.orientation;
        const AcDbExtents box = Place(
            Place_Frame_By_Points(c.mode, c.orientation, AcGePoint2d(1000, 500), AcGePoint2d(1000, 500)));
        Expect_Box(box, c.min_x, c.min_y, c.max_x, c.max_y, 1e-9);
    }
}

TEST_F(FramePlacementTest, TheFrameLandsWhereItsPreviewShowedIt) {
    // Step 4 snaps a dragged scale to tenths of its decade, so preview and placement have to round
    // alike for the boxes to match.
    Set_Frame_Settings(1, 4, 0, 0);
    const struct {
        int mode, orientation;
        double base_x, base_y, cursor_x, cursor_y;
    } cases[] = {{0, 0, 100, 50, 100, 50},
                 {2, 1, 100, 50, 100, 50},
                 {1, 0, 100, 50, 400, 260},
                 {3, 2, 100, 50, -300, -80},
                 {3, 0, 100, 50, 700, -50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.orientation));
        New_Drawing();
        Use_Frame("l_frame/l.dxf");
        // The preview gets no orientation in its constructor, while Place_Frame_By_Points gets one
        // as an argument, so the global must hold the same value.
        g_Frame_Orientation = c.orientation;
        AcGePoint2dArray outline = g_Insert_Frame_State.Outline;
        My_PLine preview(c.mode, outline, g_Insert_Frame_State.Area_Corners);
        preview.Base_Point = AcGePoint2d(c.base_x, c.base_y);
        preview.Scale_Point = AcGePoint2d(c.cursor_x, c.cursor_y);
        host::RecordingWorldDraw drawn(true);
        preview.worldDraw(&drawn);
        AcDbExtents shown;
        for (const host::DrawnPrimitive& primitive : drawn.Primitives())
            for (const AcGePoint3d& p : primitive.points)
                shown.addPoint(p);
        if (c.mode == 1 || c.mode == 3) {
            // The rubber band from the base point to the cursor is drawn first; it is no frame.
            shown = AcDbExtents();
            for (std::size_t k = 1; k < drawn.Primitives().size(); ++k)
                for (const AcGePoint3d& p : drawn.Primitives()[k].points)
                    shown.addPoint(p);
        }
        const AcDbExtents placed = Place(Place_Frame_By_Points(
            c.mode, c.orientation, AcGePoint2d(c.base_x, c.base_y), AcGePoint2d(c.cursor_x, c.cursor_y)));
        Expect_Box(placed, shown.minPoint().x, shown.minPoint().y, shown.maxPoint().x, shown.maxPoint().y,
                   1e-9);
    }
}

TEST_F(FramePlacementTest, EveryScaleDragStartsAtScaleOne) {
    New_Drawing();
    Use_Frame("library/a.dxf");
    for (const int step : {1, 4}) {
        Set_Frame_Settings(0, step, 0, 2);
        // A scale of 3 about another point and its text stand for the leftovers of an earlier
        // drag; the next drag has to replace both.
        g_Fit_Scaling = AcGeMatrix3d::scaling(3.0, AcGePoint3d(7, 7, 0));
        g_Scale_Text = L"300%";
        Answer("1000,500\n");
        AcGePoint2d picked;
        ASSERT_TRUE(Drag_Frame_Scale(g_Insert_Frame_State.Outline, g_Insert_Frame_State.Area_Corners,
                                     AcGePoint2d(1000, 500), picked, 1));
        EXPECT_TRUE(g_Fit_Scaling.isEqualTo(AcGeMatrix3d::kIdentity));
        EXPECT_EQ(g_Scale_Text.ToUtf8(), step == 1 ? "100.0%" : "100%");
        Expect_Point(picked, 1000, 500);
    }
}

TEST_F(FramePlacementTest, AFramePickedUnderAUcsReachesWorldCoordinatesOnce) {
    New_Drawing();
    Set_Frame_Settings(0, 0, 0, 0);
    // The UCS is turned by 90 degrees about (100, 100); the frame is drawn in world coordinates.
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(AcGePoint3d(100, 100, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                       AcGeVector3d(0, 0, 1));
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    Align_View_To_Ucs(g_Ucs_Transform, false);
    ASSERT_TRUE(g_Ucs_Transform.Active);
    g_Insert_Frame_State.Picked_Ids.append(Add_Rectangle(0, 0, 100, 40));
    ASSERT_TRUE(Analyse_Frame());
    const AcDbExtents placed =
        Place(Place_Frame_By_Points(0, 0, AcGePoint2d(500, 500), AcGePoint2d(500, 500)));
    // The box stays 100 wide and 40 high around (500, 500). One more pass through the UCS would
    // turn it to 40 by 100.
    Expect_Box(placed, 450, 480, 550, 520, 1e-9);
    // A frame picked in the drawing gets a new block for each placement, unlike a library frame,
    // whose block is shared.
    EXPECT_EQ(Blocks_Named("BK"), 1);
    Place(Place_Frame_By_Points(0, 0, AcGePoint2d(800, 500), AcGePoint2d(800, 500)));
    EXPECT_EQ(Blocks_Named("BK"), 2);
}

TEST_F(FramePlacementTest, ALibraryFrameIsImportedUnderItsOwnNameWithItsAttributeReferences) {
    New_Drawing();
    Set_Frame_Settings(0, 0, 0, 0);
    Use_Frame("l_frame/l.dxf");
    const int before = Model_Ids().length();
    Place(Place_Frame_By_Points(0, 0, AcGePoint2d(0, 0), AcGePoint2d(0, 0)));
    Place(Place_Frame_By_Points(0, 0, AcGePoint2d(1000, 0), AcGePoint2d(1000, 0)));
    EXPECT_EQ(Blocks_Named("Z_TK_BK_L"), 1);
    int references = 0;
    for (const AcDbObjectId& id : Added_Since(before)) {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        // Opening as a block reference fails for other classes, so this counts references alone:
        // two for each of the two placements.
        references += reference.openStatus() == Acad::eOk ? 1 : 0;
    }
    EXPECT_EQ(references, 4);
    // The library file changes with no new Analyse_Frame, while the matrices of the last placement
    // are still set. Place_Frame must then add nothing.
    g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture("library/b.DXF"));
    const int count = Model_Ids().length();
    Place_Frame();
    EXPECT_EQ(Model_Ids().length(), count);
}

} // namespace
