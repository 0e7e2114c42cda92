// The frame analysis: segments sorted, snapped, merged and split, the drawing area traced, on the
// fixture frame files and on frames built in code.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "shell/layers_styles.h"
#include "tests/tklib/tklib_test_host.h"
#include "tklib/frame_analysis.h"

#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace {

using Points = std::vector<std::pair<double, double>>;

Points As_Pairs(const AcGePoint2dArray& points) {
    Points pairs;
    for (const AcGePoint2d& p : points)
        pairs.emplace_back(p.x, p.y);
    return pairs;
}

// Segments given as x1, y1, x2, y2 rows.
bool Analyse(const std::vector<std::array<double, 4>>& rows, Frame_Shape& shape) {
    AcGePoint2dArray starts;
    AcGePoint2dArray ends;
    for (const auto& r : rows) {
        starts.append(AcGePoint2d(r[0], r[1]));
        ends.append(AcGePoint2d(r[2], r[3]));
    }
    return Analyse_Segments(starts, ends, shape);
}

// The four sides of a rectangle as segments.
void Rectangle(std::vector<std::array<double, 4>>& rows, double x0, double y0, double x1, double y1) {
    rows.push_back({x0, y0, x1, y0});
    rows.push_back({x1, y0, x1, y1});
    rows.push_back({x1, y1, x0, y1});
    rows.push_back({x0, y1, x0, y0});
}

using FrameAnalysisTest = TklibTest;

TEST_F(FrameAnalysisTest, TheLShapedFrameGivesItsDrawingAreaCornersOutlineAndAttributeBlocks) {
    New_Drawing();
    g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture("l_frame/l.dxf"));
    ASSERT_TRUE(Analyse_Frame());
    const Insert_Frame_State& state = g_Insert_Frame_State;
    EXPECT_EQ(As_Pairs(state.Drawing_Area), (Points{{-185, 143.5},
                                                    {205, 143.5},
                                                    {205, -87.5},
                                                    {25, -87.5},
                                                    {25, -143.5},
                                                    {-185, -143.5},
                                                    {-185, 143.5}}));
    Expect_Point(state.Area_Corners[0], -185, -143.5);
    Expect_Point(state.Area_Corners[1], 205, -87.5);
    Expect_Point(state.Area_Corners[2], 205, 143.5);
    Expect_Point(state.Area_Corners[3], -185, 143.5);
    EXPECT_EQ(state.Outline.length(), 24);
    Expect_Point(state.Centre, 210, 148.5);
    ASSERT_EQ(state.Attribute_Blocks.GetSize(), 2);
    EXPECT_EQ(state.Attribute_Blocks[0].ToUtf8(), "TITLE_ATTRIBS");
    EXPECT_EQ(state.Attribute_Blocks[1].ToUtf8(), "SIGN_ATTRIBS");
    // Horizontal segments come first, each pair running left to right, in ascending y.
    for (int k = 0; k + 1 < 12; k += 2) {
        EXPECT_EQ(state.Outline[k].y, state.Outline[k + 1].y);
        EXPECT_LT(state.Outline[k].x, state.Outline[k + 1].x);
    }
}

TEST_F(FrameAnalysisTest, AClosedRectangleIsItsOwnDrawingArea) {
    New_Drawing();
    g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture("library/a.dxf"));
    ASSERT_TRUE(Analyse_Frame());
    const Insert_Frame_State& state = g_Insert_Frame_State;
    EXPECT_EQ(As_Pairs(state.Drawing_Area),
              (Points{{-210, 148.5}, {210, 148.5}, {210, -148.5}, {-210, -148.5}, {-210, 148.5}}));
    Expect_Point(state.Area_Corners[0], -210, -148.5);
    Expect_Point(state.Area_Corners[2], 210, 148.5);
    EXPECT_EQ(state.Outline.length(), 8);
    EXPECT_EQ(state.Attribute_Blocks.GetSize(), 0);
}

TEST_F(FrameAnalysisTest, AFileWithoutFrameBlockOrUnreadableGivesNoFrame) {
    New_Drawing();
    for (const char* name : {"library/b.DXF", "library/c.txt", "library/missing.dxf"}) {
        g_Insert_Frame_State.Library_File = CString::FromUtf8(Frame_Fixture(name));
        EXPECT_FALSE(Analyse_Frame()) << name;
    }
}

TEST(FrameSegmentsTest, SegmentRulesShapeTheArea) {
    // Lines slightly off their axis (within a thousandth of their size) snap onto shared values.
    std::vector<std::array<double, 4>> slanted = {
        {0, 0, 100, 0.05}, {100.04, 0, 100, 60}, {100, 60, 0, 59.97}, {0.02, 60, 0, 0}};
    Frame_Shape shape;
    ASSERT_TRUE(Analyse(slanted, shape));
    EXPECT_EQ(shape.Drawing_Area.length(), 5);
    Expect_Point(shape.Area_Corners[0], -50, -29.9875, 1e-9);
    Expect_Point(shape.Area_Corners[2], 50, 29.9875, 1e-9);

    // Two overlapping horizontal pieces on one line merge; a gap keeps two pieces.
    std::vector<std::array<double, 4>> merged;
    Rectangle(merged, 0, 0, 100, 60);
    merged.push_back({10, 60, 70, 60});
    ASSERT_TRUE(Analyse(merged, shape));
    EXPECT_EQ(shape.Outline.length(), 8);
    std::vector<std::array<double, 4>> apart = {{0, 0, 40, 0}, {60, 0, 100, 0}, {0, 0, 0, 10}};
    ASSERT_TRUE(Analyse(apart, shape));
    EXPECT_EQ(shape.Outline.length(), 6);

    // A line across the frame's middle splits the border where it meets it.
    std::vector<std::array<double, 4>> crossed;
    Rectangle(crossed, 0, 0, 100, 60);
    crossed.push_back({50, 0, 50, 60});
    ASSERT_TRUE(Analyse(crossed, shape));
    EXPECT_EQ(shape.Outline.length(), 2 * 7);
    EXPECT_EQ(shape.Drawing_Area.length(), 5);
    Expect_Point(shape.Area_Corners[0], -50, -30);
    Expect_Point(shape.Area_Corners[2], 0, 30);

    // Only horizontal lines: the box of every end point stands in, and no drawing area is traced.
    std::vector<std::array<double, 4>> horizontal = {{0, 0, 100, 0}, {0, 60, 100, 60}, {0, 0, 30, 40}};
    ASSERT_TRUE(Analyse(horizontal, shape));
    EXPECT_TRUE(shape.Drawing_Area.isEmpty());
    EXPECT_EQ(shape.Outline.length(), 8);
    Expect_Point(shape.Area_Corners[0], -50, -30);

    // An inner border that does not close traces nothing, and neither does one without a line
    // above the centre that spans the vertical axis.
    std::vector<std::array<double, 4>> open;
    Rectangle(open, 0, 0, 100, 60);
    open.push_back({10, 50, 90, 50});
    open.push_back({90, 50, 90, 10});
    ASSERT_TRUE(Analyse(open, shape));
    EXPECT_TRUE(shape.Drawing_Area.isEmpty());
    std::vector<std::array<double, 4>> no_top = {
        {10, 50, 40, 50}, {10, 10, 90, 10}, {10, 10, 10, 50}, {90, 10, 90, 50}};
    ASSERT_TRUE(Analyse(no_top, shape));
    EXPECT_TRUE(shape.Drawing_Area.isEmpty());
    EXPECT_FALSE(Analyse({}, shape));
}

TEST_F(FrameAnalysisTest, PickedEntitiesCountOnlyWhatTheirBlocksShow) {
    New_Drawing();
    int existed = 0;
    const AcDbObjectId off = Toolkit_Layers::Find_Or_Create_Layer(CString(L"OFF_LAYER"), existed);
    // A block with a visible rectangle and a loose line on the off layer, referenced on that layer.
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->setName(L"INNER");
    AcDbObjectId inner;
    ASSERT_EQ(table->add(inner, record.get()), Acad::eOk);
    AcDbBlockTableRecord* block = record.release();
    table->close();
    for (const auto& [a, b] : {std::pair{AcGePoint2d(0, 0), AcGePoint2d(100, 0)},
                               std::pair{AcGePoint2d(100, 0), AcGePoint2d(100, 60)},
                               std::pair{AcGePoint2d(100, 60), AcGePoint2d(0, 60)},
                               std::pair{AcGePoint2d(0, 60), AcGePoint2d(0, 0)}}) {
        AcDbObjectId id;
        auto* line = new AcDbLine(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0));
        block->appendAcDbEntity(id, line);
        line->close();
    }
    auto* hidden = new AcDbLine(AcGePoint3d(-500, 0, 0), AcGePoint3d(-500, 500, 0));
    AcDbObjectId hidden_id;
    block->appendAcDbEntity(hidden_id, hidden);
    hidden->setLayer(off);
    hidden->close();
    block->close();
    auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(1000, 1000, 0), inner);
    reference->setLayer(off);
    const AcDbObjectId ref_id = Toolkit_Spaces_Entities::Append_Entity(
        reference, static_cast<Adesk::UInt32>(-1), true, AcDbObjectId::kNull);
    Toolkit_Layers::Set_Layer_State(off, kLayer_Off, true);
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    g_Insert_Frame_State.Picked_Ids.append(ref_id);
    ASSERT_TRUE(Analyse_Frame());
    Expect_Point(g_Insert_Frame_State.Centre, 1050, 1030);
    Expect_Point(g_Insert_Frame_State.Area_Corners[0], -50, -30);
    EXPECT_EQ(g_Insert_Frame_State.Drawing_Area.length(), 5);
}

} // namespace
