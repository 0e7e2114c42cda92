// Frame-type sheets found on the fixture drawing: windows, field texts, stamp centres, markers.

#include "host/ed/aced.h"
#include "ranges/sheet_names.h"
#include "shell/ucs_transform.h"
#include "tests/ranges/frame_sheet_test_host.h"

#include <cmath>

namespace {

// Checks that block references in the fixture drawing become sheets with the right plot window,
// field texts, stamp centres and marker. The fixture's SetUp fills the shared g_TK_Library,
// Match_Frames pairs references with its records, and the tests read the sheets left in m_set. A
// test that needs other records or another UCS has to set them before matching, because the sheets
// are built from them at that moment. The enumerators are positions in m_set.Sheets, so their
// order must stay that of the frames found in the drawing.
enum Fixture_Sheet { kPlain, kRotated, kScaled, kMirrored, kTexts, kDefinition, kDynamic, kSheet_Count };

// Each window is the record's Plot_Range, 2500 to 41500 by 500 to 29200 from the frame's corner,
// carried through the placement of the reference. The frame doubled at (0, 100000) gives 2 * 2500
// = 5000 and 100000 + 2 * 29200 = 158400. The frame turned by 90 degrees about (100000, 0) gives X
// from 100000 - 29200 = 70800 to 100000 - 500 = 99500.
TEST_F(FrameSheetTest, EveryKnownFrameBecomesASheetWithItsPlotWindow) {
    Find_All();
    // A fatal check, because Sheet(i) indexes the list directly and a short list would be read
    // past its end. kSheet_Count is 7, the number of enumerators before it.
    ASSERT_EQ(m_set.Sheets.GetSize(), kSheet_Count);
    const struct {
        double x0, y0, x1, y1;
        bool portrait;
    } windows[kSheet_Count] = {
        {2500, 500, 41500, 29200, false},     {70800, 2500, 99500, 41500, true},
        {5000, 101000, 83000, 158400, false}, {158500, 500, 197500, 29200, false},
        {2500, -49500, 41500, -20800, false}, {102500, -49500, 141500, -20800, false},
        {2500, -99500, 62500, -70800, false},
    };
    for (int i = 0; i < kSheet_Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Sheet(i).Min_X, windows[i].x0, 1e-6);
        EXPECT_NEAR(Sheet(i).Min_Y, windows[i].y0, 1e-6);
        EXPECT_NEAR(Sheet(i).Max_X, windows[i].x1, 1e-6);
        EXPECT_NEAR(Sheet(i).Max_Y, windows[i].y1, 1e-6);
        EXPECT_EQ(Sheet(i).Portrait, windows[i].portrait);
        // Width is the extent along X, not the longer side: the turned frame has 99500 - 70800 =
        // 28700 although its paper is 39000 long.
        EXPECT_NEAR(Sheet(i).Width, windows[i].x1 - windows[i].x0, 1e-6);
        ASSERT_FALSE(Sheet(i).Marker.isNull());
        AcDbObjectPointer<Temp_PlotRec> marker(Sheet(i).Marker, AcDb::kForRead);
        ASSERT_EQ(marker.openStatus(), Acad::eOk);
        // Find_All numbers the sheets 1 to 7 after matching but does not touch the markers, so
        // they still carry 0.
        EXPECT_EQ(marker->Number(), 0);
        EXPECT_NEAR(marker->First_Corner().x, windows[i].x0, 1e-6);
        EXPECT_NEAR(marker->Second_Corner().y, windows[i].y1, 1e-6);
    }
    // The record was added as "dyn_tk", so finding it as "DYN_TK" also shows that the lookup
    // ignores case.
    EXPECT_EQ(Sheet(kDynamic).Record, g_TK_Library.Find_Record(CString("DYN_TK")));
    // One marker for each sheet and no more: a marker left behind by a rejected candidate would
    // raise this count.
    EXPECT_EQ(Markers().size(), static_cast<std::size_t>(kSheet_Count));
}

// Sources counts the entities a field was read from, and it is independent of whether the text is
// empty: the sheet kTexts has a drawing number with 0 sources. The mark [++} joins the parts of a
// text, either from two sources, as in the title, or within a single source, as in field 4 of the
// first sheet.
TEST_F(FrameSheetTest, FieldTextsComeFromAttributesTextsDefinitionsAndBlockTexts) {
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), kSheet_Count);
    const char* const title = "一层平面图[++}及详图";
    const struct {
        const char* texts[6];
        int sources[6];
    } expected[kSheet_Count] = {
        {{"建施-03", "A", title, "2024.05", "信息[++}第二行", ""}, {1, 1, 2, 1, 1, 0}},
        {{"建施-04", "B", title, "2024.06", "", ""}, {1, 1, 2, 1, 0, 0}},
        {{"S/01", "C", title, "2024.07", "", ""}, {1, 1, 2, 1, 0, 0}},
        {{"建施-10", "A", title, "2024.08", "", ""}, {1, 1, 2, 1, 0, 0}},
        {{"结施-01", "", "结构平面图", "", "", ""}, {0, 0, 0, 0, 0, 0}},
        {{"DWG_NO", "", "", "", "", ""}, {1, 0, 0, 0, 0, 0}},
        {{"加长-01", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    };
    for (int i = 0; i < kSheet_Count; ++i) {
        SCOPED_TRACE(i);
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(Sheet(i).Texts[f].ToUtf8(), expected[i].texts[f]) << "field " << f;
            EXPECT_EQ(Sheet(i).Sources[f].length(), expected[i].sources[f]) << "field " << f;
        }
    }
    // The rule A_B_T_C puts together field 0, field 1, the paper size and field 2, so the 420 by
    // 297 record shows up as A3 in third place.
    EXPECT_EQ(Sheet(kPlain).File_Name_By_Rule.ToUtf8(), "建施-03_A_A3_一层平面图[++}及详图");
    // The slash of "S/01" cannot stand in a Windows file name, so the name holds the look-alike
    // character U+2215 while the field text keeps the real slash.
    EXPECT_EQ(Sheet(kScaled).File_Name_By_Rule.ToUtf8(), "S∕01_C_A3_一层平面图[++}及详图");
}

// A stamp centre is the middle of its range in the record, mapped like the window. Registration
// spans 3000 to 7000 by 1000 to 5000, so its centre is (5000, 3000); the turned frame moves it to
// (100000 - 3000, 5000) and the doubled one to (2 * 5000, 100000 + 2 * 3000).
TEST_F(FrameSheetTest, StampCentresFollowTheFrameAndUnsetStampsStayUnplaced) {
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), kSheet_Count);
    const Plot_Drawing2& plain = Sheet(kPlain);
    EXPECT_NEAR(plain.Stamp_Centres[0].x, 5000, 1e-6);
    EXPECT_NEAR(plain.Stamp_Centres[0].y, 3000, 1e-6);
    EXPECT_NEAR(plain.Stamp_Centres[3].x, 10000, 1e-6);
    // The record sets no range for stamps 1 and 2, so they take the fixed unplaced position
    // instead of a point derived from an empty range.
    for (const int unset : {1, 2}) {
        EXPECT_DOUBLE_EQ(plain.Stamp_Centres[unset].x, kUnplaced_Stamp_X);
        EXPECT_DOUBLE_EQ(plain.Stamp_Centres[unset].y, kUnplaced_Stamp_Y);
    }
    EXPECT_DOUBLE_EQ(plain.Rotation, 0.0);
    const Plot_Drawing2& rotated = Sheet(kRotated);
    EXPECT_NEAR(rotated.Stamp_Centres[0].x, 97000, 1e-6);
    EXPECT_NEAR(rotated.Stamp_Centres[0].y, 5000, 1e-6);
    EXPECT_NEAR(rotated.Rotation, M_PI / 2, 1e-9);
    EXPECT_NEAR(Sheet(kScaled).Stamp_Centres[0].x, 10000, 1e-6);
    EXPECT_NEAR(Sheet(kScaled).Stamp_Centres[0].y, 106000, 1e-6);
    // The mirrored frame runs to the left from X 200000, hence 200000 - 5000 = 195000.
    EXPECT_NEAR(Sheet(kMirrored).Stamp_Centres[0].x, 195000, 1e-6);
    // Each flag starts as the opposite of the expected answer, so an output that
    // Stamp_Ranges_Present leaves unwritten fails the test.
    bool registration = false, issue = true, project = true, as_built = false;
    m_set.Stamp_Ranges_Present(registration, issue, project, as_built);
    EXPECT_TRUE(registration);
    EXPECT_FALSE(issue);
    EXPECT_FALSE(project);
    EXPECT_TRUE(as_built);
}

// With only the record "tk_a3" left, the plain, turned, scaled and mirrored frames still match,
// while the three frames with other block names drop out: 7 - 3 = 4.
TEST_F(FrameSheetTest, ARecordNamedInOtherCaseMatchesAndUnknownBlocksDoNot) {
    Open_Fixture("frame_sheets.dxf");
    g_TK_Library.Clear();
    g_TK_Library.Records.Add(A3_Record("tk_a3", false));
    m_set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
    EXPECT_EQ(m_set.Sheets.GetSize(), 4);
}

TEST_F(FrameSheetTest, ContainedAndCoincidentFramesAreDropped) {
    Open_Fixture("frame_sheets.dxf");
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& id : Model_Ids()) {
        CString name;
        bool dynamic = false;
        // The first TK_A3 reference is the plain frame at the origin; the offsets used below count
        // on that placement.
        if (Reference_Block_Name(id, name, dynamic) && name == CString("TK_A3")) {
            ids.append(id);
            break;
        }
    }
    ASSERT_EQ(ids.length(), 1);
    // A second reference at the same place and a small one inside the first.
    AcDbObjectId copy =
        Toolkit_Spaces_Entities::Copy_Entity(ids[0], AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0));
    AcDbObjectId small =
        Toolkit_Spaces_Entities::Copy_Entity(ids[0], AcGePoint3d(0, 0, 0), AcGePoint3d(5000, 8000, 0));
    // Scaling about the copy's own base point keeps it at (5000, 8000). Its window becomes 5625 to
    // 15375 by 8125 to 15300, well inside the first frame's 2500 to 41500 by 500 to 29200.
    Toolkit_Spaces_Entities::Scale_Entity(small, AcGePoint3d(5000, 8000, 0), 0.25);
    ids.append(copy);
    ids.append(small);
    m_set.Match_Frames(ids, AcDbObjectId::kNull);
    ASSERT_EQ(m_set.Sheets.GetSize(), 1);
    // Of two coincident frames the later one in the id list survives, so the sheet refers to the
    // copy and not to the original.
    EXPECT_EQ(m_set.Sheets[0]->Frame_Reference, copy);
    // The dropped sheets must not leave their markers in the drawing.
    EXPECT_EQ(Markers().size(), 1u);
}

TEST_F(FrameSheetTest, SheetsWithoutARecordOrAReadableReferenceAreHandled) {
    Open_Fixture("frame_sheets.dxf");
    Plot_Drawing2 sheet;
    EXPECT_FALSE(sheet.Init_Geometry(AcDbObjectId::kNull, AcDbObjectId::kNull));
    EXPECT_FALSE(sheet.Read_Fields());
    for (const CString& text : sheet.Texts)
        EXPECT_TRUE(text.IsEmpty());
    AcDbExtents range;
    double rotation = 0.0;
    EXPECT_FALSE(Map_Record_Range(nullptr, Model_Ids()[0], 1, range, rotation));
    TK_Customization* record = g_TK_Library.Records[0];
    // The first model-space entity is a frame; a line is not a block reference.
    const AcDbObjectId line = Add_Line(0, 0, 10, 10);
    EXPECT_FALSE(Map_Record_Range(record, line, 1, range, rotation));
    EXPECT_FALSE(Map_Record_Range(record, AcDbObjectId::kNull, 1, range, rotation));
    // A range with both corners at the origin counts as unset, so mapping fails even on a readable
    // frame reference. The record is the shared one in the library, which SetUp builds anew for
    // the next test.
    record->Field_Ranges[0] = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0));
    EXPECT_FALSE(Map_Record_Range(record, Model_Ids()[0], 1, range, rotation));
}

TEST_F(FrameSheetTest, FindSheetsAsksForTheLibraryEditorWhenTheLibraryIsEmpty) {
    Open_Fixture("frame_sheets.dxf");
    g_TK_Library.Clear();
    EXPECT_FALSE(m_set.Find_Sheets());
    EXPECT_TRUE(Box_Shown("图框信息库为空 !"));
    // No frame can be found: the work that asked fails.
    EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty());
}

} // namespace

namespace {

// With a UCS turned by 90 degrees current, the frame drawn turned by 90 degrees stands square in
// the UCS: its window and fields are in UCS coordinates, its stamp centres and rotation in world.
TEST_F(FrameSheetTest, WindowsAndFieldsFollowTheUcsWhileStampsStayInWorld) {
    // Find_All is not used here because it opens and matches in one go, and the UCS has to be set
    // between the two.
    Open_Fixture("frame_sheets.dxf");
    AcGeMatrix3d ucs;
    // The UCS X axis is world Y and its Y axis is minus world X, so world (x, y) reads as (y, -x).
    // The turned frame's world window, 70800 to 99500 by 2500 to 41500, becomes 2500 to 41500 by
    // -99500 to -70800.
    ucs.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                       AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    m_set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
    ASSERT_TRUE(g_Ucs_Transform.Active);
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    const Plot_Drawing2& rotated = Sheet(1);
    EXPECT_NEAR(rotated.Min_X, 2500, 1e-6);
    EXPECT_NEAR(rotated.Max_X, 41500, 1e-6);
    EXPECT_NEAR(rotated.Min_Y, -99500, 1e-6);
    EXPECT_NEAR(rotated.Max_Y, -70800, 1e-6);
    // Seen in the UCS the frame lies flat, so it is no longer portrait as it is in world
    // coordinates.
    EXPECT_FALSE(rotated.Portrait);
    EXPECT_EQ(rotated.Texts[0].ToUtf8(), "建施-04");
    EXPECT_EQ(rotated.Texts[2].ToUtf8(), "一层平面图[++}及详图");
    EXPECT_NEAR(rotated.Stamp_Centres[0].x, 97000, 1e-6);
    EXPECT_NEAR(rotated.Stamp_Centres[0].y, 5000, 1e-6);
    EXPECT_NEAR(rotated.Rotation, M_PI / 2, 1e-9);
    AcDbObjectPointer<Temp_PlotRec> marker(rotated.Marker, AcDb::kForRead);
    ASSERT_EQ(marker.openStatus(), Acad::eOk);
    EXPECT_TRUE(marker->In_Ucs());
}

} // namespace

namespace {

// A sample scale of 0 or less, as a damaged or hand-made library file may hold, counts as 1.
TEST_F(FrameSheetTest, ADynamicRecordWithoutAPositiveSampleScaleStillMapsItsRanges) {
    // This has to happen before Find_All, since the ranges are mapped during matching.
    g_TK_Library.Find_Record(CString("DYN_TK"))->Sample_Scale = 0.0;
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    const Plot_Drawing2& dynamic = Sheet(6);
    // The window equals the one found with the untouched sample scale. It is 60000 wide where the
    // record's Plot_Range has 39000, so the dynamic frame's extra length is kept too.
    EXPECT_NEAR(dynamic.Min_X, 2500, 1e-6);
    EXPECT_NEAR(dynamic.Max_X, 62500, 1e-6);
    EXPECT_NEAR(dynamic.Min_Y, -99500, 1e-6);
    EXPECT_EQ(dynamic.Texts[0].ToUtf8(), "加长-01");
}

} // namespace

namespace {

TEST_F(FrameSheetTest, OutputNamesJoinTheSequenceAndShowTheTitleSeparator) {
    g_TK_Library.Sequence_On = 1;
    g_TK_Library.Sequence_Prefix = L"P";
    g_TK_Library.Sequence_Start = 1;
    g_TK_Library.Sequence_Suffix = L"_";
    g_TK_Library.Sequence_Digits = 3;
    g_TK_Library.Title_Separator = L"、";
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    // Index 2 counts from Sequence_Start, giving 1 + 2 = 3, padded to three digits as 003 between
    // the prefix P and the suffix.
    const CString name = Compose_Sheet_Output_Name(g_TK_Library, 2, Sheet(2).File_Name_By_Rule);
    EXPECT_EQ(name.ToUtf8(), "P003_S∕01_C_A3_一层平面图[++}及详图");
    // The output name keeps the internal mark [++}; only the display name replaces it with the
    // chosen separator.
    EXPECT_EQ(Sheet_Display_Name(name, g_TK_Library.Title_Separator).ToUtf8(),
              "P003_S∕01_C_A3_一层平面图、及详图");
}

} // namespace
