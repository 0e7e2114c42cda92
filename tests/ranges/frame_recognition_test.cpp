// Frame recognition on the fixture drawing range_frames.dxf (made by make_range_fixtures.py):
// polylines, blocks, bordered blocks, loose lines, nested, tiny and empty frames, UCS, layouts.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/layout.h"
#include "host/db/work_budget.h"
#include "host/ed/command_line.h"
#include "host/ed/user_break.h"
#include "host/ed/views.h"
#include "ranges/frame_recognition.h"
#include "shell/block_path.h"
#include "shell/bplot_config.h"
#include "shell/layers_styles.h"
#include "shell/spaces_entities.h"
#include "shell/viewport_zoom.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/ranges/ranges_ui_fake.h"
#include "tests/support/small_work_bound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

class FrameRecognitionTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        m_saved = {g_BPlot_Config.Frame_Loose_Lines, g_BPlot_Config.Frame_All_Blocks,
                   g_BPlot_Config.Frame_Rect_Blocks, g_BPlot_Config.Frame_Exclude_Blank};
    }
    void TearDown() override {
        Settings(m_saved[0], m_saved[1], m_saved[2], m_saved[3]);
        RangesTest::TearDown();
    }
    void Settings(int loose, int all_blocks, int rect_blocks, int exclude_blank) {
        g_BPlot_Config.Frame_Loose_Lines = loose;
        g_BPlot_Config.Frame_All_Blocks = all_blocks;
        g_BPlot_Config.Frame_Rect_Blocks = rect_blocks;
        g_BPlot_Config.Frame_Exclude_Blank = exclude_blank;
    }
    // Traverses with the popup answering the choice.
    bool Traverse(Plot_Range_Set& set, int choice) {
        m_ui.Choices.push_back(choice);
        Answer("\n");
        return set.Find_Ranges();
    }

    // Traverses with Esc pressed at the first look at the keyboard: the search stops, no range and
    // no marker is left, the stop is told and the command fails.
    void Expect_Esc_Stops_The_Search() {
        host::SetUserBreakPump([this] { m_host->keys().Press(VK_ESCAPE, 0x1B); });
        m_host->commandLine().Clear();
        Plot_Range_Set set;
        EXPECT_FALSE(Traverse(set, 0));
        host::SetUserBreakPump(nullptr);
        EXPECT_EQ(set.All_Ranges.GetSize(), 0);
        EXPECT_TRUE(Markers().empty());
        EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("已中断查找图框，未打印任何图纸。"),
                  std::string::npos);
        EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty());
    }

    std::array<int, 4> m_saved{};
    Fake_Range_Ui m_ui;
};

using Box = std::tuple<int, long, long, long, long>;

// Kind and box (rounded) of each range.
std::set<Box> Boxes(const Plot_Range_Set& set) {
    std::set<Box> boxes;
    for (INT_PTR i = 0; i < set.All_Ranges.GetSize(); ++i) {
        const Plot_Drawing1& r = *set.All_Ranges[i];
        boxes.emplace(r.Kind, std::lround(r.Min_X), std::lround(r.Min_Y), std::lround(r.Max_X),
                      std::lround(r.Max_Y));
    }
    return boxes;
}

// The ranges every setting finds in model space.
const std::set<Box> Polyline_Frames = {
    {kRange_Polyline, 0, 0, 420, 297},
    {kRange_Polyline, 1000, 0, 9410, 5940},
    {kRange_Polyline, 8000, 10000, 9000, 10500},
    {kRange_Polyline, 10000, 10000, 11000, 10500},
    {kRange_Polyline, 14000, 10000, 14420, 10297},
};
const std::set<Box> Loose_Line_Frames = {{kRange_Loose_Lines, 0, 10000, 1000, 10500},
                                         {kRange_Loose_Lines, 6000, 10000, 7000, 10500}};
const std::set<Box> Bordered_Blocks = {{kRange_Block, 20000, 0, 21188, 840},
                                       {kRange_Block, 22580, 0, 23000, 594},
                                       {kRange_Block, 30000, 0, 30594, 420}};

std::set<Box> Union(std::initializer_list<std::set<Box>> parts) {
    std::set<Box> all;
    for (const auto& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

TEST_F(FrameRecognitionTest, TraversalOfModelSpaceFindsEveryKindOfFrame) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 1, 0, 1);
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 0));
    EXPECT_EQ(m_ui.Title, "自动遍历");
    EXPECT_EQ(m_ui.Items, (std::vector<std::string>{"当前模型", "所有布局", "模型+布局"}));
    EXPECT_EQ(m_ui.Current, 0);
    EXPECT_EQ(m_ui.Progress_Title, "计算图框............");
    std::set<Box> expected = Union({Polyline_Frames, Loose_Line_Frames, Bordered_Blocks});
    expected.insert({kRange_Block, 26000, 0, 26300, 200});
    EXPECT_EQ(Boxes(set), expected);
    EXPECT_EQ(set.Reference_Width, 8410);
    EXPECT_EQ(set.Reference_Height, 5940);
    EXPECT_EQ(set.Traversal_Space, Db()->modelSpaceId());
    EXPECT_EQ(Markers().size(), expected.size());
    for (INT_PTR i = 0; i < set.All_Ranges.GetSize(); ++i) {
        const Plot_Drawing1& range = *set.All_Ranges[i];
        EXPECT_EQ(range.Owner_Space, Db()->modelSpaceId());
        EXPECT_GE(range.Selection_Order, 0);
        if (range.Kind == kRange_Block && std::lround(range.Min_X) == 20000) {
            EXPECT_EQ(range.Block_Scale, 2.0);
        }
    }
}

TEST_F(FrameRecognitionTest, SettingsChooseTheKindsOfFrame) {
    struct Case {
        int loose, all_blocks, rect_blocks, exclude_blank;
        std::set<Box> expected;
    };
    std::set<Box> all_blocks = Union({Polyline_Frames, Loose_Line_Frames, Bordered_Blocks});
    all_blocks.insert({kRange_Block, 26000, 0, 26300, 200});
    std::set<Box> with_empty = all_blocks;
    with_empty.insert({kRange_Polyline, 0, -2000, 420, -1703});
    const Case cases[] = {
        {1, 0, 1, 1, Union({Polyline_Frames, Loose_Line_Frames, Bordered_Blocks})},
        {0, 0, 1, 1, Union({Polyline_Frames, Bordered_Blocks})},
        {1, 0, 0, 1, Union({Polyline_Frames, Loose_Line_Frames})},
        {1, 1, 0, 0, with_empty},
    };
    for (const Case& row : cases) {
        Open_Fixture("range_frames.dxf");
        Settings(row.loose, row.all_blocks, row.rect_blocks, row.exclude_blank);
        Plot_Range_Set set;
        ASSERT_TRUE(Traverse(set, 0));
        EXPECT_EQ(Boxes(set), row.expected)
            << row.loose << row.all_blocks << row.rect_blocks << row.exclude_blank;
    }
}

// Frames attached as external references (tests/fixtures/make_xref_fixtures.py): each reference is
// a frame of what its file holds, placed by the file's insertion base, whichever option takes
// blocks (the border looked for inside the file); a reference whose file is missing, or unloaded,
// is none.
TEST_F(FrameRecognitionTest, ExternalReferencesAreFramesOfWhatTheirFilesHold) {
    struct Case {
        const char* drawing;
        int all_blocks, rect_blocks;
        std::set<Box> expected;
    };
    const std::set<Box> two = {{kRange_Block, 0, 0, 420, 297}, {kRange_Block, 500, 0, 920, 297}};
    // The missing reference's sheet is the polyline around it.
    const std::set<Box> found = {{kRange_Block, 0, 0, 420, 297}, {kRange_Polyline, 500, 0, 920, 297}};
    const Case cases[] = {
        {"xref/sheets/sheet.dxf", 1, 0, two},
        {"xref/sheets/sheet.dxf", 0, 1, two},
        {"xref/sheets/missing.dxf", 1, 0, found},
        {"xref/sheets/missing.dxf", 0, 1, found},
    };
    for (const Case& row : cases) {
        Open_Fixture(row.drawing);
        Settings(0, row.all_blocks, row.rect_blocks, 0);
        Plot_Range_Set set;
        ASSERT_TRUE(Traverse(set, 0)) << row.drawing;
        EXPECT_EQ(Boxes(set), row.expected) << row.drawing << " " << row.all_blocks << row.rect_blocks;
    }
}

// Sheets as other programs draw them (tests/fixtures/make_load_kind_fixtures.py): the A1 sheet of
// notes holds only texts, hatches and circles, so no candidate gives it content and the blank-frame
// check zooms and looks into it with fences. It stays, like the four drawn sheets, and the drawing's
// extents the zoom updated are those of measuring every visible entity in turn.
TEST_F(FrameRecognitionTest, ASheetOfNotesIsLookedIntoAndKeptWithTheExtentsOfEveryEntity) {
    Open_Fixture("load_kinds/outside.dxf");
    Settings(1, 1, 0, 1);
    const auto walked = [] {
        AcDbExtents total;
        AcDbObjectIdArray ids;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, Db()->modelSpaceId());
        for (const AcDbObjectId& id : ids) {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            AcDbExtents box;
            if (entity.openStatus() == Acad::eOk && entity->visibility() == AcDb::kVisible &&
                entity->getGeomExtents(box) == Acad::eOk)
                total.addExt(box);
        }
        return total;
    };
    EXPECT_NE(Db()->extmin(), walked().minPoint()) << "the drawing comes with other extents";
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 0));
    const std::set<Box> sheets = {{kRange_Polyline, 0, 0, 841, 594},
                                  {kRange_Polyline, 941, 0, 1535, 420},
                                  {kRange_Polyline, 1882, 0, 2476, 420},
                                  {kRange_Polyline, 0, 694, 420, 991},
                                  {kRange_Polyline, 941, 694, 1361, 991}};
    EXPECT_EQ(Boxes(set), sheets);
    const AcDbExtents all = walked();
    EXPECT_EQ(Db()->extmin(), all.minPoint());
    EXPECT_EQ(Db()->extmax(), all.maxPoint());
}

// tests/fixtures/make_blank_frame_fixtures.py: the blank-frame check keeps the sheets through which a
// fence finds something, or that hold a line or polyline inside, and drops the others: empty ones,
// one holding a circle no fence crosses, one holding a text on a layer turned off, one holding a
// reference to an empty block. Judged after a walk of the whole
// space (asking the fences of the entities near each sheet only) and after a selection of objects
// (the host's fence selection), with or without blocks as frames, the sheets kept are the same, in
// the world UCS and in one turned by 90 degrees.
TEST_F(FrameRecognitionTest, BlankSheetsAreDroppedWhicheverWayTheyAreJudged) {
    const std::set<Box> kept = {
        {kRange_Polyline, 0, 0, 420, 297},        {kRange_Loose_Lines, 2000, 0, 2420, 297},
        {kRange_Loose_Lines, 3000, 0, 3420, 297}, {kRange_Polyline, 5000, 0, 5420, 297},
        {kRange_Polyline, 6000, 0, 6420, 297},    {kRange_Loose_Lines, 8000, 0, 8420, 297},
    };
    for (const bool turned : {false, true}) {
        for (const int all_blocks : {0, 1}) {
            std::set<Box> found[2];
            for (const bool selected : {false, true}) {
                Open_Fixture("blank_frames.dxf");
                Settings(1, all_blocks, 0, 1);
                if (turned) {
                    AcGeMatrix3d ucs;
                    ucs.setCoordSystem(AcGePoint3d(100, 50, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis,
                                       AcGeVector3d::kZAxis);
                    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
                }
                Plot_Range_Set set;
                if (selected) {
                    Zoom_To_Window(AcGePoint3d(-20000, -20000, 0), AcGePoint3d(20000, 20000, 0));
                    Answer("C -20000,-20000 20000,20000\n\n");
                    ASSERT_TRUE(set.Find_Ranges());
                } else {
                    ASSERT_TRUE(Traverse(set, 0));
                }
                found[selected ? 1 : 0] = Boxes(set);
            }
            EXPECT_EQ(found[0], found[1]) << "turned " << turned << ", blocks " << all_blocks;
            if (!turned) {
                EXPECT_EQ(found[0], kept) << "blocks " << all_blocks;
            }
        }
    }
}

TEST_F(FrameRecognitionTest, LooseLineSourcesAreBottomTopLeftRight) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 0, 0, 0);
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 0));
    for (INT_PTR i = 0; i < set.All_Ranges.GetSize(); ++i) {
        const Plot_Drawing1& range = *set.All_Ranges[i];
        if (range.Kind != kRange_Loose_Lines || std::lround(range.Min_X) != 6000)
            continue;
        // The open polyline gives bottom, left and right; the separate line the top.
        EXPECT_EQ(range.Source_Ids[0], range.Source_Ids[2]);
        EXPECT_EQ(range.Source_Ids[0], range.Source_Ids[3]);
        EXPECT_NE(range.Source_Ids[1], range.Source_Ids[0]);
        AcDbObjectPointer<AcDbLine> top(range.Source_Ids[1], AcDb::kForRead);
        EXPECT_EQ(top.openStatus(), Acad::eOk);
    }
}

TEST_F(FrameRecognitionTest, ARotatedUcsTurnsTheRotatedRectangleIntoAFrame) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 0, 0, 0);
    AcGeMatrix3d ucs;
    const double a = 30 * kPi / 180;
    ucs.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(std::cos(a), std::sin(a), 0.0),
                       AcGeVector3d(-std::sin(a), std::cos(a), 0.0), AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 0));
    // Only the rectangle drawn at 30 degrees is square to this UCS: 420 x 297 from its corner.
    ASSERT_EQ(set.All_Ranges.GetSize(), 1);
    const Plot_Drawing1& range = *set.All_Ranges[0];
    EXPECT_NEAR(range.Width, 420, 1e-6);
    EXPECT_NEAR(range.Height, 297, 1e-6);
    EXPECT_NEAR(range.Min_X, 12000 * std::cos(a), 1e-6);
    AcDbObjectPointer<Temp_PlotRec> marker(range.Marker, AcDb::kForRead);
    ASSERT_EQ(marker.openStatus(), Acad::eOk);
    EXPECT_TRUE(marker->In_Ucs());
}

TEST_F(FrameRecognitionTest, LayoutsAreTraversedInTabOrderAndEmptyFramesDropped) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 1, 0, 1);
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 1));
    ASSERT_EQ(set.All_Ranges.GetSize(), 2);
    CString first_name;
    CString second_name;
    AcDbObjectPointer<AcDbBlockTableRecord> first(set.All_Ranges[0]->Owner_Space, AcDb::kForRead);
    AcDbObjectPointer<AcDbBlockTableRecord> second(set.All_Ranges[1]->Owner_Space, AcDb::kForRead);
    ASSERT_EQ(first.openStatus(), Acad::eOk);
    ASSERT_EQ(second.openStatus(), Acad::eOk);
    AcDbObjectPointer<AcDbLayout> first_layout(first->getLayoutId(), AcDb::kForRead);
    AcDbObjectPointer<AcDbLayout> second_layout(second->getLayoutId(), AcDb::kForRead);
    first_layout->getLayoutName(first_name);
    second_layout->getLayoutName(second_name);
    EXPECT_EQ(first_name.ToUtf8(), "First") << "the frame around a viewport stays";
    EXPECT_EQ(second_name.ToUtf8(), "Second");
    EXPECT_EQ(std::lround(set.All_Ranges[1]->Max_X), 297) << "the empty frame of Second is dropped";
    EXPECT_LT(set.All_Ranges[0]->Selection_Order, set.All_Ranges[1]->Selection_Order);
}

TEST_F(FrameRecognitionTest, ModelAndLayoutsTogether) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 1, 0, 1);
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 2));
    EXPECT_EQ(set.All_Ranges.GetSize(), 11 + 2);
    EXPECT_EQ(set.All_Ranges[0]->Owner_Space, Db()->modelSpaceId());
}

TEST_F(FrameRecognitionTest, CancelledPopupOrSelectionFindsNothingSilently) {
    Open_Fixture("range_frames.dxf");
    Plot_Range_Set set;
    m_ui.Choices.push_back(-1);
    Answer("\n");
    EXPECT_FALSE(set.Find_Ranges());
    EXPECT_EQ(set.All_Ranges.GetSize(), 0);
    Answer("\x03\n");
    EXPECT_FALSE(set.Find_Ranges());
    const std::string said = Run("");
    EXPECT_EQ(said.find("未选择到矩形或图块"), std::string::npos);
    // A cancel is no failure.
    EXPECT_TRUE(m_host->processor().CommandFailure().IsEmpty());
}

TEST_F(FrameRecognitionTest, SelectionOfNoFrameSaysSoAndFails) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 1, 0, 1);
    Plot_Range_Set set;
    Zoom_To_Window(AcGePoint3d(-1000, -6000, 0), AcGePoint3d(30000, 12000, 0));
    m_host->commandLine().Clear();
    // The rotated rectangle only.
    Answer("C 11800,-10 12000,400\n\n");
    EXPECT_FALSE(set.Find_Ranges());
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("未选择到矩形或图块！！！"), std::string::npos);
    // Nothing to plot: the work that asked fails.
    EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty());
}

// A 420 x 297 rectangle `depth` block definitions below model space: the first block holds it,
// each next one a reference to the one before, model space a reference to the last at (x, 0).
void Nest_Frame(const std::wstring& prefix, int depth, double x) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(RangesTest::Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId inner;
    for (int level = 1; level <= depth; ++level) {
        auto* block = new AcDbBlockTableRecord();
        block->setName((prefix + std::to_wstring(level)).c_str());
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, block), Acad::eOk);
        block->close();
        if (level == 1) {
            RangesTest::Add_Rectangle(0, 0, 420, 297, id);
        } else {
            auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d::kOrigin, inner);
            Toolkit_Spaces_Entities::Append_Entity(reference, static_cast<Adesk::UInt32>(-1), true,
                                                   AcDbObjectId::kNull, id);
        }
        inner = id;
    }
    table->close();
    auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(x, 0, 0), inner);
    Toolkit_Spaces_Entities::Append_Entity(reference, static_cast<Adesk::UInt32>(-1), true,
                                           AcDbObjectId::kNull);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(FrameRecognitionTest, AWalkThatStopsAtTheDepthBoundSaysSoOnceACommand) {
    const std::string notice = "图块嵌套超过 64 层，更深层的图形未查找。";
    struct Case {
        const char* what;
        int depth;
        std::size_t ranges;
        std::size_t notices;
    };
    const Case cases[] = {
        {"a frame 10 blocks down", 10, 1, 0},
        {"a frame 70 blocks down", 70, 0, 1},
    };
    for (const Case& c : cases) {
        New_Drawing();
        Settings(0, 0, 1, 0);
        Nest_Frame(L"LEVEL_", c.depth, 0);
        Reset_Block_Depth_Notice();
        m_host->commandLine().Clear();
        // Two walks in one command: the frame search and the same search again.
        for (int pass = 0; pass < 2; ++pass) {
            Plot_Range_Set set;
            Traverse(set, 0);
            EXPECT_EQ(static_cast<std::size_t>(set.All_Ranges.GetSize()), c.ranges) << c.what;
        }
        EXPECT_EQ(Count(m_host->commandLine().Text().ToUtf8(), notice), c.notices) << c.what;
        // The next command says it again.
        Reset_Block_Depth_Notice();
        Plot_Range_Set again;
        Traverse(again, 0);
        EXPECT_EQ(Count(m_host->commandLine().Text().ToUtf8(), notice), 2 * c.notices) << c.what;
    }
}

AcDbPolyline* Rectangle(double width, double height) {
    auto* polyline = new AcDbPolyline();
    const double xs[4] = {0, width, width, 0};
    const double ys[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i)
        polyline->addVertexAt(i, AcGePoint2d(xs[i], ys[i]));
    polyline->setClosed(true);
    return polyline;
}

// With every block reference a frame, a reference is one whatever its own visibility and layer and
// whatever its block's entities show: what the sheet shows is the plot's business. Only a degenerate
// box makes none: an empty block's, a block's of invisible entities only (both measure to the
// insertion point) and an array's of either or of a block holding only a reference to an empty
// block (a spread of points). A polyline frame whose only
// content is a reference on a layer that is off takes it as its contents and is kept.
TEST_F(FrameRecognitionTest, AReferenceIsAFrameWhateverItShowsUnlessItsBoxIsDegenerate) {
    New_Drawing();
    Settings(1, 1, 0, 1);
    const AcDbObjectId off = Toolkit_Layers::Get_Layer(CString(L"OFF"));
    Toolkit_Layers::Set_Layer_State(off, kLayer_Off, true);
    const AcDbObjectId frozen = Toolkit_Layers::Get_Layer(CString(L"FROZEN"));
    Toolkit_Layers::Set_Layer_State(frozen, kLayer_Frozen, true);
    const auto on_layer = [](AcDbEntity* entity, AcDbObjectId layer) {
        EXPECT_EQ(entity->setLayer(layer), Acad::eOk);
        return entity;
    };
    const auto invisible = [](AcDbEntity* entity) {
        EXPECT_EQ(entity->setVisibility(AcDb::kInvisible), Acad::eOk);
        return entity;
    };
    const AcDbObjectId sheet = Add_Block(L"SHEET", {Rectangle(420, 297)});
    const AcDbObjectId border_off = Add_Block(L"BORDER_OFF", {on_layer(Rectangle(594, 420), off)});
    const AcDbObjectId unseen =
        Add_Block(L"UNSEEN", {on_layer(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 200, 0)), off)});
    const AcDbObjectId mark = Add_Block(L"MARK", {Rectangle(50, 50)});
    const AcDbObjectId empty = Add_Block(L"EMPTY", {});
    const AcDbObjectId hidden =
        Add_Block(L"HIDDEN", {invisible(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 200, 0)))});
    const AcDbObjectId empty_inside =
        Add_Block(L"EMPTY_INSIDE", {new AcDbBlockReference(AcGePoint3d(5, 5, 0), empty)});
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::set<Box> frames;
    };
    const Case cases[] = {
        {"a polyline around a line",
         [] {
             Add_Rectangle(0, 0, 420, 297);
             Add_Line(100, 100, 200, 100);
         },
         {{kRange_Polyline, 0, 0, 420, 297}}},
        {"a reference",
         [&] { Add_Entity(new AcDbBlockReference(AcGePoint3d(20000, 0, 0), sheet)); },
         {{kRange_Block, 20000, 0, 20420, 297}}},
        {"a reference on a layer that is off",
         [&] { Add_Entity(on_layer(new AcDbBlockReference(AcGePoint3d(21000, 0, 0), sheet), off)); },
         {{kRange_Block, 21000, 0, 21420, 297}}},
        {"a reference on a frozen layer",
         [&] { Add_Entity(on_layer(new AcDbBlockReference(AcGePoint3d(22000, 0, 0), sheet), frozen)); },
         {{kRange_Block, 22000, 0, 22420, 297}}},
        {"an invisible reference",
         [&] { Add_Entity(invisible(new AcDbBlockReference(AcGePoint3d(23000, 0, 0), sheet))); },
         {{kRange_Block, 23000, 0, 23420, 297}}},
        {"a reference whose block's border is on a layer that is off",
         [&] { Add_Entity(new AcDbBlockReference(AcGePoint3d(24000, 0, 0), border_off)); },
         {{kRange_Block, 24000, 0, 24594, 420}}},
        {"an array of a block whose line is on a layer that is off, measured whole by the host",
         [&] { Add_Entity(new AcDbMInsertBlock(AcGePoint3d(10000, 0, 0), unseen, 10, 10, 500, 500)); },
         {{kRange_Block, 10000, 0, 14900, 4700}}},
        {"a polyline whose only content is a reference on a layer that is off",
         [&] {
             Add_Rectangle(25000, 0, 25297, 210);
             Add_Entity(on_layer(new AcDbBlockReference(AcGePoint3d(25100, 80, 0), mark), off));
         },
         {{kRange_Polyline, 25000, 0, 25297, 210}}},
        {"a reference to an empty block",
         [&] { Add_Entity(new AcDbBlockReference(AcGePoint3d(30000, 0, 0), empty)); },
         {}},
        {"a billion copies of an empty block",
         [&] { Add_Entity(new AcDbMInsertBlock(AcGePoint3d(-400000, 0, 0), empty, 32767, 32767, 10, 10)); },
         {}},
        {"a reference to a block of an invisible line",
         [&] { Add_Entity(new AcDbBlockReference(AcGePoint3d(31000, 0, 0), hidden)); },
         {}},
        {"an array of a block of an invisible line",
         [&] { Add_Entity(new AcDbMInsertBlock(AcGePoint3d(32000, 0, 0), hidden, 100, 100, 10, 10)); },
         {}},
        {"an array of a block holding only a reference to an empty block",
         [&] { Add_Entity(new AcDbMInsertBlock(AcGePoint3d(33000, 0, 0), empty_inside, 100, 100, 10, 10)); },
         {}},
    };
    std::set<Box> expected;
    for (const Case& c : cases) {
        c.draw();
        expected.insert(c.frames.begin(), c.frames.end());
    }
    Plot_Range_Set set;
    ASSERT_TRUE(Traverse(set, 0));
    const std::set<Box> found = Boxes(set);
    for (const Case& c : cases) {
        for (const Box& frame : c.frames)
            EXPECT_EQ(found.count(frame), 1u) << c.name;
    }
    EXPECT_EQ(found, expected);
}

// A frame 420 x 297 over an array of 32,767 x 32,767 copies, 100 apart, of a block holding as many
// copies, 0.003 apart, of a line of no length, which no fence meets.
void Draw_Frame_Over_Huge_Array() {
    const AcDbObjectId dot =
        RangesTest::Add_Block(L"DOT", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0))});
    const AcDbObjectId field = RangesTest::Add_Block(
        L"FIELD", {new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), dot, 32767, 32767, 0.003, 0.003)});
    RangesTest::Add_Rectangle(0, 0, 420, 297);
    RangesTest::Add_Entity(new AcDbMInsertBlock(AcGePoint3d(10, 10, 0), field, 32767, 32767, 100, 100));
}

// Esc pressed while the blank-frame check's fences look stops the search: nothing is found, no
// marker is left, the stop is told and the command fails. Without Esc the fences give up on the
// array at their work bound (small here), say so and take it: the frame stays.
TEST_F(FrameRecognitionTest, TheBlankCheckGivesUpOnAHugeArrayAndEscStopsIt) {
    const quorlin::test::SmallWorkBound bound(5'000'000);
    New_Drawing();
    Settings(1, 0, 0, 1);
    Draw_Frame_Over_Huge_Array();
    Expect_Esc_Stops_The_Search();

    m_host->commandLine().Clear();
    Plot_Range_Set found;
    ASSERT_TRUE(Traverse(found, 0));
    EXPECT_EQ(Boxes(found), (std::set<Box>{{kRange_Polyline, 0, 0, 420, 297}}));
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("块阵列“FIELD”（32767 × 32767 个副本）过大"),
              std::string::npos);
}

// With every block reference a frame, the array is a candidate (of a degenerate box, no frame), so
// the fences that settle the frame from the candidates near it cross it before any other entity of
// the space is looked at: Esc pressed while they look stops the search there. Taken for an answer,
// the stop would keep the frame.
TEST_F(FrameRecognitionTest, EscWhileTheSettlingFencesLookStopsTheSearch) {
    New_Drawing();
    Settings(1, 1, 0, 1);
    Draw_Frame_Over_Huge_Array();
    Expect_Esc_Stops_The_Search();
}

// The search's one work budget is spent by a block of 4,001 lines inside the first frame; the frame
// taken up after it, a plain reference to a frame block or an array of it, is still a frame, kept
// with its block's box through its transform (the array's first copy, as a measured array) and
// counted among the frames kept unmeasured.
TEST_F(FrameRecognitionTest, AFrameTheSearchsBoundLeftUnmeasuredIsKeptWithItsOwnBox) {
    const quorlin::test::SmallWorkBound bound(40'000);
    for (const bool array : {false, true}) {
        SCOPED_TRACE(array ? "an array" : "a plain reference");
        New_Drawing();
        Settings(0, 1, 0, 0);
        Add_Rectangle(0, 0, 420, 297);
        std::vector<AcDbEntity*> lines;
        for (int k = 0; k < 4001; ++k)
            lines.push_back(
                new AcDbLine(AcGePoint3d(k % 80, k / 80 * 0.5, 0), AcGePoint3d(k % 80 + 1, k / 80 * 0.5, 0)));
        Add_Entity(new AcDbBlockReference(AcGePoint3d(100, 100, 0), Add_Block(L"BIG", lines)));
        auto* border = new AcDbPolyline();
        const AcGePoint2d corners[] = {{0, 0}, {420, 0}, {420, 297}, {0, 297}};
        for (unsigned i = 0; i < 4; ++i)
            border->addVertexAt(i, corners[i]);
        border->setClosed(true);
        const AcDbObjectId tk = Add_Block(L"TK", {border});
        if (array)
            Add_Entity(new AcDbMInsertBlock(AcGePoint3d(1000, 0, 0), tk, 2, 1, 500, 0));
        else
            Add_Entity(new AcDbBlockReference(AcGePoint3d(1000, 0, 0), tk));
        const std::uint64_t kept = Frames_Kept_Unmeasured();
        Plot_Range_Set set;
        {
            host::WorkBudget search(host::kWorkBound, {});
            ASSERT_TRUE(Traverse(set, 0));
            EXPECT_TRUE(search.Exhausted());
        }
        EXPECT_EQ(Boxes(set),
                  (std::set<Box>{{kRange_Polyline, 0, 0, 420, 297}, {kRange_Block, 1000, 0, 1420, 297}}));
        EXPECT_EQ(Frames_Kept_Unmeasured() - kept, 1u);
    }
}

TEST_F(FrameRecognitionTest, SelectionKeepsTheOrderOfPicking) {
    Open_Fixture("range_frames.dxf");
    Settings(1, 1, 0, 1);
    Plot_Range_Set set;
    Zoom_To_Window(AcGePoint3d(-1000, -6000, 0), AcGePoint3d(30000, 12000, 0));
    // The A1 frame (with its contents) first, then the A3 frame.
    Answer("W 900,-100 9500,6000\nW -10,-10 430,300\n\n");
    ASSERT_TRUE(set.Find_Ranges());
    ASSERT_EQ(set.All_Ranges.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        const Plot_Drawing1& range = *set.All_Ranges[i];
        EXPECT_TRUE(range.Owner_Space.isNull());
        EXPECT_EQ(range.Selection_Order == 0, std::lround(range.Min_X) == 1000);
    }
}

TEST_F(FrameRecognitionTest, RectangleTestsOfPolylines) {
    New_Drawing();
    const AcDbObjectId closed = Add_Rectangle(0, 0, 100, 50);
    AcDbEntityPointer entity(closed, AcDb::kForRead);
    EXPECT_TRUE(Is_Rectangle_Polyline(entity.object()));
    entity.close();
    // A square turned 45 degrees is no rectangle.
    auto diamond = std::make_unique<AcDbPolyline>();
    const double xs[4] = {0, 50, 0, -50};
    const double ys[4] = {-50, 0, 50, 0};
    for (int i = 0; i < 4; ++i)
        diamond->addVertexAt(i, AcGePoint2d(xs[i], ys[i]));
    diamond->setClosed(true);
    EXPECT_FALSE(Is_Rectangle_Polyline(diamond.get()));
    // Open with four vertices: no rectangle.
    auto open = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < 4; ++i)
        open->addVertexAt(i, AcGePoint2d(i == 1 || i == 2 ? 100 : 0, i >= 2 ? 50 : 0));
    EXPECT_FALSE(Is_Rectangle_Polyline(open.get()));
    // A line is none.
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_FALSE(Is_Rectangle_Polyline(&line));
}

TEST_F(FrameRecognitionTest, NestingDropsInnerAndTinyRangesAndGivesContent) {
    New_Drawing();
    const auto make = [](double x1, double y1, double x2, double y2) {
        auto* range = new Plot_Drawing1;
        range->Source_Ids[0] = RangesTest::Add_Rectangle(x1, y1, x2, y2);
        range->Set_Extents(AcDbObjectId::kNull, AcDbExtents(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)),
                           1.0);
        return range;
    };
    Range_List list;
    list.Add(make(300, 0, 420, 50));
    list.Add(make(0, 0, 420, 297));
    list.Add(make(0, 1000, 100, 1000.0005));
    list.Add(make(1000, 0, 1420, 297));
    list.Add(make(1000, 0, 1420, 297));
    Plot_Drawing1* outer = list[1];
    Plot_Drawing1* second_equal = list[4];
    Remove_Tiny_And_Nested_Ranges(list);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], outer);
    EXPECT_FALSE(outer->Has_Content)
        << "the title block touches the frame's edges: not inside the shrunk box";
    EXPECT_EQ(list[1], second_equal) << "of two equal frames the first in the list goes";
    Delete_Array_Elements(list);
}

TEST_F(FrameRecognitionTest, SplitNestingOfManyRangesMatchesThePairwiseResult) {
    New_Drawing();
    Range_List list;
    // 40 x 30 frames, each with a title block inside touching its lower right corner area.
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 40; ++col) {
            const double x = col * 500.0;
            const double y = row * 400.0;
            for (auto [x1, y1, x2, y2] :
                 {std::tuple{x, y, x + 420, y + 297}, {x + 300, y + 10, x + 410, y + 60}}) {
                auto* range = new Plot_Drawing1;
                range->Source_Ids[0] = Db()->modelSpaceId();
                range->Set_Extents(AcDbObjectId::kNull,
                                   AcDbExtents(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), 1.0);
                list.Add(range);
            }
        }
    }
    Remove_Tiny_And_Nested_Ranges(list);
    ASSERT_EQ(list.GetSize(), 1200);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        EXPECT_NEAR(list[i]->Width, 420, 1e-9);
        EXPECT_TRUE(list[i]->Has_Content);
    }
    Delete_Array_Elements(list);
}

// The nesting rule read plainly: tiny ranges go, then every range is tested against every other
// in list order until it is marked; the outer (or, of two equal, the later) range stays.
std::vector<std::pair<std::array<double, 4>, bool>>
Nested_By_Every_Pair(std::vector<std::array<double, 4>> boxes) {
    struct Item {
        std::array<double, 4> Box;
        double Tolerance;
        bool Content = false;
        bool Marked = false;
    };
    std::vector<Item> items;
    for (const auto& box : boxes) {
        const double s = std::min(box[2] - box[0], box[3] - box[1]);
        if (s >= 0.001)
            items.push_back({box, s * 0.01});
    }
    const auto area = [](const Item& item) {
        return (item.Box[2] - item.Box[0]) * (item.Box[3] - item.Box[1]);
    };
    const auto inside = [](const Item& inner, const Item& outer, double t) {
        return inner.Box[0] >= outer.Box[0] + t && inner.Box[1] >= outer.Box[1] + t &&
               inner.Box[2] <= outer.Box[2] - t && inner.Box[3] <= outer.Box[3] - t;
    };
    for (Item& p : items) {
        for (Item& q : items) {
            if (p.Marked)
                break;
            if (&p == &q || q.Marked || !inside(p, q, -q.Tolerance))
                continue;
            if (area(q) >= area(p)) {
                p.Marked = true;
                q.Content = q.Content || inside(p, q, q.Tolerance);
            } else {
                q.Marked = true;
                p.Content = p.Content || inside(q, p, q.Tolerance);
            }
        }
    }
    std::vector<std::pair<std::array<double, 4>, bool>> kept;
    for (const Item& item : items)
        if (!item.Marked)
            kept.emplace_back(item.Box, item.Content);
    return kept;
}

TEST_F(FrameRecognitionTest, NestingKeepsWhatTestingEveryPairKeeps) {
    // Frames on a coarse lattice, so that edges meet and boxes repeat: nested chains, equal,
    // overlapping and tiny frames, title blocks on the edges, in random list orders.
    New_Drawing();
    std::mt19937 rng(1215);
    std::uniform_int_distribution<int> corner(0, 20), extent(0, 8);
    std::uniform_real_distribution<double> nudge(-0.02, 0.02);
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<std::array<double, 4>> boxes;
        const int count = 2 + (trial * 37) % 400;
        for (int i = 0; i < count; ++i) {
            const double x = corner(rng) * 10.0, y = corner(rng) * 10.0;
            const double w = extent(rng) * 10.0 + (trial % 3 == 0 ? nudge(rng) : 0.0);
            const double h = extent(rng) * 10.0 + (trial % 3 == 1 ? nudge(rng) : 0.0);
            boxes.push_back({x, y, x + std::max(w, 0.0), y + std::max(h, 0.0)});
        }
        Range_List list;
        for (const auto& box : boxes) {
            auto* range = new Plot_Drawing1;
            range->Source_Ids[0] = Db()->modelSpaceId();
            range->Set_Extents(AcDbObjectId::kNull,
                               AcDbExtents(AcGePoint3d(box[0], box[1], 0), AcGePoint3d(box[2], box[3], 0)),
                               1.0);
            list.Add(range);
        }
        Remove_Tiny_And_Nested_Ranges(list);
        const auto expected = Nested_By_Every_Pair(boxes);
        ASSERT_EQ(static_cast<std::size_t>(list.GetSize()), expected.size()) << "trial " << trial;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const auto& [box, content] = expected[static_cast<std::size_t>(i)];
            EXPECT_EQ((std::array<double, 4>{list[i]->Min_X, list[i]->Min_Y, list[i]->Max_X, list[i]->Max_Y}),
                      box)
                << "trial " << trial << " range " << i;
            EXPECT_EQ(list[i]->Has_Content, content) << "trial " << trial << " range " << i;
        }
        Delete_Array_Elements(list);
    }
}

} // namespace
