// Papers, plot scales, order and marker numbers of frame-type sheets.

#include "tests/ranges/frame_sheet_test_host.h"

#include <memory>
#include <vector>

namespace {

using FrameSheetPapersTest = FrameSheetTest;

// Builds a sheet whose extents and size agree, so Compute_Paper can run without a drawing. The
// record is only borrowed and must outlive the sheet. Equal sides count as landscape, and a scale
// of 0 leaves the scale to be worked out from the record's paper.
std::unique_ptr<Plot_Drawing2> Window_Sheet(TK_Customization* record, double width, double height,
                                            double scale = 0.0) {
    auto sheet = std::make_unique<Plot_Drawing2>();
    sheet->Record = record;
    sheet->Max_X = width;
    sheet->Max_Y = height;
    sheet->Width = width;
    sheet->Height = height;
    sheet->Portrait = height > width;
    sheet->Plot_Scale = scale;
    return sheet;
}

TEST(FrameSheetPapers, PaperAndScaleFollowTheRecordOrTheSetScale) {
    TK_Customization a1;
    a1.Paper.Long_Side = 841;
    a1.Paper.Short_Side = 594;
    a1.Paper.Standard = true;
    struct Case {
        double width, height, scale;
        // The scale the sheet holds after the call, since Compute_Paper writes its result back
        // into Plot_Scale.
        double expected_scale;
        int long_side, short_side;
        bool standard;
    };
    // With no scale set, the larger of the two side ratios wins so that both sides fit: 70000 x
    // 59400 gives 70000 / 841 = 83.2 and 59400 / 594 = 100, hence 100. With a scale set, the paper
    // follows from the window instead: 168200 / 100 = 1682, while 50 x 30 at 100 would be under a
    // millimetre and is held at 1 x 1.
    const Case cases[] = {
        {84100, 59400, 0, 100, 841, 594, true},
        {59400, 84100, 0, 100, 841, 594, true},
        {84100, 50000, 0, 100, 841, 594, true},
        {70000, 59400, 0, 100, 841, 594, true},
        {84100, 59400, 100, 100, 841, 594, true},
        {50, 30, 100, 100, 1, 1, false},
        {168200, 59400, 100, 100, 1682, 594, true},
        // Sizes beyond any paper are kept at the longest side a paper is given instead of wrapping.
        {1e15, 5e14, 1e-3, 1e-3, Largest_Paper_Millimetres, Largest_Paper_Millimetres, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.scale);
        auto sheet = Window_Sheet(&a1, c.width, c.height, c.scale);
        MyPaper paper;
        ASSERT_TRUE(sheet->Compute_Paper(paper));
        EXPECT_NEAR(sheet->Plot_Scale, c.expected_scale, 1e-9);
        EXPECT_EQ(paper.Long_Side, c.long_side);
        EXPECT_EQ(paper.Short_Side, c.short_side);
        EXPECT_EQ(paper.Standard, c.standard);
    }
    // Without a record there is no paper to compute, so the call fails, yet the sheet still ends
    // up with a usable paper name.
    auto orphan = Window_Sheet(nullptr, 100, 100);
    MyPaper paper;
    EXPECT_FALSE(orphan->Compute_Paper(paper));
    EXPECT_EQ(orphan->Paper_Name, CString("ZK_A1"));
}

TEST_F(FrameSheetPapersTest, AssignPapersListsEachSizeOnceAfterTheStandardOnes) {
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    m_options.Output_Format = 6;
    m_set.Assign_Papers(true);
    // Naming the sheets at discovery fixed their scales from the record's A3 paper; the inner
    // borders (39000 x 28700) at those scales need 404 x 297.
    ASSERT_EQ(m_set.Papers.GetSize(), 23);
    // The first 21 entries are the standard papers, so new sizes start at index 21. Six sheets
    // share one entry and the seventh brings the other, which makes 23.
    EXPECT_EQ(m_set.Papers[21]->Standard_Name(), CString("ZK_A3_Plus_404"));
    EXPECT_EQ(m_set.Papers[22]->Standard_Name(), CString("ZK_646x309"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sheet(i).Paper_Name, CString("ZK_A3_Plus_404")) << i;
    EXPECT_EQ(Sheet(6).Paper_Name, CString("ZK_646x309"));
    EXPECT_NEAR(Sheet(0).Plot_Scale, 28700.0 / 297.0, 1e-9);
    // This sheet has twice the scale of sheet 0 and still lands on the same paper, because sizes
    // are compared in paper millimetres, after scaling.
    EXPECT_NEAR(Sheet(2).Plot_Scale, 2 * 28700.0 / 297.0, 1e-9);
    EXPECT_NEAR(Sheet(6).Plot_Scale, 28700.0 / 309.0, 1e-9);

    // Starts as true so that the check below proves the call itself clears the flag.
    bool added = true;
    MyPaper* a1 = m_set.Find_Or_Add_Paper(594, 841, false, added);
    EXPECT_FALSE(added);
    // The order of the sides does not matter: 841 x 594 and 594 x 841 yield the same object.
    EXPECT_EQ(m_set.Find_Or_Add_Paper(841, 594, false, added), a1);
    MyPaper* custom = m_set.Find_Or_Add_Paper(1000, 650, false, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(custom->Standard_Name(), CString("ZK_1000x650"));
    EXPECT_EQ(m_set.Paper_For_Sheet(3, m_set.Sheets[0], false, added), a1);
    EXPECT_EQ(m_set.Paper_For_Sheet(3, nullptr, false, added), nullptr);
}

TEST_F(FrameSheetPapersTest, SheetsAllOfOnePaperLeaveTheStandardList) {
    Open_Fixture("frame_sheets.dxf");
    TK_Customization a1;
    a1.Paper.Long_Side = 841;
    a1.Paper.Short_Side = 594;
    a1.Paper.Standard = true;
    for (int i = 0; i < 3; ++i)
        m_set.Sheets.Add(Window_Sheet(&a1, 84100, 59400).release());
    m_options.Output_Format = 6;
    m_set.Assign_Papers(true);
    // All three sheets match the listed A1, so nothing is appended to the 21 standard papers.
    EXPECT_EQ(m_set.Papers.GetSize(), 21);
    EXPECT_EQ(m_set.Sheets[2]->Paper_Name, CString("ZK_A1"));
}

// Lists the sheets' Number values in array order. Sorting leaves Number as it was, so the result
// shows how the sheets were rearranged.
std::vector<int> Numbers(const CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets) {
    std::vector<int> numbers;
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        numbers.push_back(sheets[i]->Number);
    return numbers;
}

TEST_F(FrameSheetPapersTest, ReadingOrdersAndDiscoveryOrderRenumberTheMarkers) {
    Find_All();
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    Sort_Sheets(m_set.Sheets, true, 1);
    EXPECT_EQ(Numbers(m_set.Sheets), (std::vector<int>{3, 1, 2, 4, 5, 6, 7}));
    // Markers follow the position after sorting, not Number: the sheet numbered 3 now comes first
    // and its marker reads 1.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Marker_Number(Sheet(i)), i + 1);
    Sort_Sheets(m_set.Sheets, true, 5);
    EXPECT_EQ(Numbers(m_set.Sheets), (std::vector<int>{7, 5, 1, 2, 3, 6, 4}));
    // Discovery order can be restored after other sorts because it is recovered from the unchanged
    // Number values.
    Sort_Sheets(m_set.Sheets, true, 9);
    EXPECT_EQ(Numbers(m_set.Sheets), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Marker_Number(Sheet(i)), i + 1);
}

// Priority is decided first: S-9 precedes A1 because its record has priority 0. Within a priority
// a blank number goes last, and a sheet without a record follows all the others.
TEST_F(FrameSheetPapersTest, DrawingNumbersSortWithinEachPriority) {
    Open_Fixture("frame_sheets.dxf");
    TK_Customization first;
    first.Sort_Priority = 0;
    TK_Customization later;
    later.Sort_Priority = 1;
    const struct {
        const char* number;
        TK_Customization* record;
    } rows[] = {{"S-10", &later}, {"", &first},   {"S-9", &first}, {"S-2", &first},
                {"T", &later},    {"B1", &later}, {"A1", &later},  {"X", nullptr}};
    CTypedPtrArray<CObArray, Plot_Drawing2*> sheets;
    for (int i = 0; i < 8; ++i) {
        auto* sheet = new Plot_Drawing2;
        sheet->Texts[0] = CString(rows[i].number);
        sheet->Record = rows[i].record;
        sheet->Number = i + 1;
        sheets.Add(sheet);
    }
    Sort_Sheets_By_Drawing_Number(sheets);
    std::vector<std::string> order;
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        order.push_back(sheets[i]->Texts[0].ToUtf8());
    EXPECT_EQ(order, (std::vector<std::string>{"S-2", "S-9", "", "A1", "B1", "S-10", "T", "X"}));
    // The local array does not free its elements, so the test deletes the sheets it created.
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        delete sheets[i];
}

// The text before the trailing number is compared first, with case: s-2 comes after S-10 although
// 2 is less than 10. Only when that text is equal do the numbers decide, by value, so S-10 follows
// S-9. Equal inputs give false, as a strict ordering needs.
TEST(FrameSheetPapers, DrawingNumbersCompareByTheirTrailingNumbers) {
    const struct {
        const char* a;
        const char* b;
        bool after;
    } cases[] = {{"S-10", "S-9", true}, {"S-9", "S-10", false}, {"S-2", "S-9", false},
                 {"A1", "B1", false},   {"B1", "A1", true},     {"S-10", "T", false},
                 {"T", "S-10", true},   {"S-1", "S-1", false},  {"s-2", "S-10", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Drawing_Number_After(CString(c.a), CString(c.b)), c.after) << c.a << " " << c.b;
}

TEST_F(FrameSheetPapersTest, SheetsOfTwoSpacesAreOrderedSpaceBySpace) {
    Open_Fixture("frame_sheets.dxf");
    const AcDbObjectId model = Db()->modelSpaceId();
    const AcDbObjectId paper = Db()->paperSpaceId();
    const struct {
        AcDbObjectId space;
        double x, y;
    } rows[] = {{paper, 0, 0}, {model, 500, 0}, {paper, -500, 0}, {model, 0, 0}};
    CTypedPtrArray<CObArray, Plot_Drawing2*> sheets;
    for (int i = 0; i < 4; ++i) {
        auto* sheet = new Plot_Drawing2;
        sheet->Space = rows[i].space;
        sheet->Min_X = rows[i].x;
        sheet->Min_Y = rows[i].y;
        sheet->Max_X = rows[i].x + 400;
        sheet->Max_Y = rows[i].y + 300;
        sheet->Number = i + 1;
        sheets.Add(sheet);
    }
    Sort_Sheets_By_Position(sheets, 1);
    // The paper space pair comes first, left to right (x = -500, then 0), followed by the model
    // space pair (x = 0, then 500).
    EXPECT_EQ(Numbers(sheets), (std::vector<int>{3, 1, 4, 2}));
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        delete sheets[i];
}

} // namespace
