// What the title-block library editor computes: rule examples and cleaning, papers derived from
// ranges, the frame list's cells and sort, ranges copied between frames, the catalogue's columns,
// check and preview, the separator and lengthened-paper examples, the custom names, and the copies
// the editor keeps to undo a session.

#include "ranges/tk_library.h"
#include "tklib/tk_library_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

AcDbExtents Box(double x0, double y0, double x1, double y1) {
    return AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

TEST(NamingRuleTest, TheExampleReadsTheRuleOnSampleValues) {
    // A single letter stands for a sample value, a doubled letter for the letter itself: TT-A
    // gives T-建施03. In AA-a/B? the AA becomes A, the lower-case a stays, the slash turns into the
    // look-alike ∕, B becomes its sample A and the question mark drops out.
    const struct {
        const char* rule;
        const char* example;
    } cases[] = {{"A_B_T_C", "输出示例： 建施03_A_A1_一层建筑平面图"},
                 {"TT-A", "输出示例： T-建施03"},
                 {"AB", "输出示例： 建施03A"},
                 {"D E F", "输出示例： 2020.06.09 信息1 信息2"},
                 {"AA-a/B?", "输出示例： A-a∕A"}};
    for (const auto& c : cases)
        EXPECT_EQ(Naming_Rule_Example(CString::FromUtf8(c.rule)).ToUtf8(), c.example) << c.rule;
}

TEST(NamingRuleTest, ARuleIsCleanedLikeAFileNameAndMayNotBeEmpty) {
    CString rule = CString::FromUtf8("  a/b?  ");
    EXPECT_TRUE(Clean_Naming_Rule(rule));
    EXPECT_EQ(rule.ToUtf8(), "a∕b");
    // Cleaning works in place and reports whether anything is left. Blanks, dropped characters and
    // an empty string all end empty, so the answer is false.
    for (const char* empty : {"   ", "?<>", ""}) {
        CString blank = CString::FromUtf8(empty);
        EXPECT_FALSE(Clean_Naming_Rule(blank)) << empty;
    }
    // Doubled letters are read in pairs from the left: AA is a literal and uses no field, while
    // AAA is a literal A followed by field A.
    EXPECT_FALSE(Rule_Uses_Field(CString(L"AA_B"), L'A'));
    EXPECT_TRUE(Rule_Uses_Field(CString(L"AA_B"), L'B'));
    EXPECT_TRUE(Rule_Uses_Field(CString(L"AAA"), L'A'));
}

TEST(RecordPaperTest, APickedRangeGivesAPaperOfAtLeastOneMillimetrePerSide) {
    // Sides are the range divided by the scale, longer side first; the numbers show scales 0 and 1
    // treated as 100, so 60000 x 5000 gives 600 x 50. A side of 5 comes to 0.05 and is raised to
    // 1, which is valid but marked red. A refused range leaves the paper at 297 x 210.
    const struct {
        double width, height, scale;
        bool valid;
        int long_side, short_side;
        bool red;
    } cases[] = {{84000, 59400, 100, true, 840, 594, false}, {2970, 2100, 100, true, 297, 210, false},
                 {60000, 5000, 1, true, 600, 50, false},     {60000, 5, 1, true, 600, 1, true},
                 {59400, 84000, 0, true, 840, 594, false},   {0, 100, 1, false, 297, 210, false},
                 {1e-4, 1e-4, 100, false, 297, 210, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        MyPaper paper;
        EXPECT_EQ(Paper_From_Range(c.width, c.height, c.scale, paper), c.valid);
        EXPECT_EQ(paper.Long_Side, c.long_side);
        EXPECT_EQ(paper.Short_Side, c.short_side);
        EXPECT_EQ(Paper_Out_Of_Range(paper), c.red);
    }
    EXPECT_EQ(Whole_Paper_Side(0.5), 1);
    EXPECT_EQ(Whole_Paper_Side(841.9), 841);
    EXPECT_TRUE(Paper_Out_Of_Range(MyPaper(5100, 300)));
    EXPECT_TRUE(Paper_Out_Of_Range(MyPaper(40, 30)));
}

TEST(RecordPaperTest, APaperTypeTakesThePlotRangeOrTheOutline) {
    TK_Customization record;
    record.Outline = Box(-21000, -14850, 21000, 14850);
    // No plot range is set yet, so type 6 measures the outline: 42000 x 29700 has the proportions
    // of A3.
    Apply_Paper_Type(record, 6);
    EXPECT_EQ(record.Paper.Long_Side, 420);
    EXPECT_EQ(record.Paper.Short_Side, 297);
    // A range of the proportions of A3+2 takes that lengthened size.
    record.Plot_Range = Box(0, 0, 1260, 297);
    // With a plot range set, the outline no longer counts. The expected size comes from
    // Snap_To_Standard, so this check follows the standard sizes instead of repeating them.
    Apply_Paper_Type(record, 6);
    MyPaper lengthened(1260, 297);
    lengthened.Snap_To_Standard();
    EXPECT_EQ(record.Paper.Long_Side, lengthened.Long_Side);
    EXPECT_EQ(record.Paper.Short_Side, 297);
    EXPECT_EQ(record.Paper.Standard_Name().ToUtf8(), lengthened.Standard_Name().ToUtf8());
    Apply_Paper_Type(record, 3);
    EXPECT_EQ(record.Paper.Long_Side, 841);
    EXPECT_EQ(Paper_Popup_Row(record.Paper), 8);
    EXPECT_EQ(Paper_Popup_Row(MyPaper(500, 400)), -1);
    EXPECT_EQ(Paper_Popup_Row(MyPaper(630, 297)), 6);
}

TEST(FrameListTest, CellsShowTheRecordAndItsRuleCheck) {
    TK_Customization record;
    record.Block_Name = L"TK_A3";
    record.Naming_Rule = L"A_E";
    record.Sort_Priority = 2;
    record.Paper.Long_Side = 420;
    record.Paper.Short_Side = 297;
    record.Field_Ranges[0] = Box(0, 0, 10, 5);
    record.Stamp_As_Built = Box(0, 0, 4, 4);
    // Rows and priorities are counted from 0 in the data and from 1 in the list, so row 4 shows 5
    // and priority 2 shows 3.
    EXPECT_EQ(Frame_List_Cell(record, 4, 0).ToUtf8(), "   5");
    EXPECT_EQ(Frame_List_Cell(record, 0, 1).ToUtf8(), "TK_A3");
    EXPECT_EQ(Frame_List_Cell(record, 0, 2).ToUtf8(), "A3");
    EXPECT_EQ(Frame_List_Cell(record, 0, 3).ToUtf8(), "3");
    EXPECT_EQ(Frame_List_Cell(record, 0, 4).ToUtf8(), "DEL");
    EXPECT_EQ(Frame_List_Cell(record, 0, 6).ToUtf8(), "√");
    EXPECT_EQ(Frame_List_Cell(record, 0, 7).ToUtf8(), "");
    EXPECT_EQ(Frame_List_Cell(record, 0, 15).ToUtf8(), "√");
    const std::string message = "文件命名中包含信息1(E)，但图框信息录入时未录入信息1范围";
    // Field A has its range and field E has none, so the rule A_E fails; the rule A alone passes
    // further down.
    EXPECT_TRUE(Frame_Rule_Fails(record));
    EXPECT_EQ(Frame_List_Cell(record, 0, 16).ToUtf8(), message);
    EXPECT_EQ(Frame_List_Sort_Key(record, 16).ToUtf8(), message);
    record.Dynamic = 1;
    EXPECT_EQ(Frame_List_Cell(record, 0, 16).ToUtf8(), "动态图框 " + message);
    // A dynamic frame sorts by its marker alone, without the rule message, so such frames stay
    // together whatever their rules say.
    EXPECT_EQ(Frame_List_Sort_Key(record, 16).ToUtf8(), "动态图框");
    record.Naming_Rule = L"A";
    EXPECT_FALSE(Frame_Rule_Fails(record));
    EXPECT_EQ(Frame_List_Cell(record, 0, 16).ToUtf8(), "动态图框");
}

TEST(FrameListTest, ASortByColumnKeepsEqualRecordsInTheirOrder) {
    TK_Library library;
    const struct {
        const char* name;
        int priority;
    } records[] = {{"C", 1}, {"A", 0}, {"B", 1}, {"D", 0}};
    for (const auto& r : records) {
        auto* record = new TK_Customization;
        record->Block_Name = CString(r.name);
        record->Sort_Priority = r.priority;
        library.Records.Add(record);
    }
    const auto names = [&library] {
        std::string all;
        for (INT_PTR i = 0; i < library.Records.GetSize(); ++i)
            all += library.Records[i]->Block_Name.ToUtf8();
        return all;
    };
    // Equal priorities keep the order they had: C, A, B, D becomes A, D, C, B. Sorting the other
    // way gives C, B, A, D, not the plain reverse B, C, D, A, because equal records are not
    // swapped.
    Sort_Records_By_Column(library, 3, true);
    EXPECT_EQ(names(), "ADCB");
    Sort_Records_By_Column(library, 3, false);
    EXPECT_EQ(names(), "CBAD");
    Sort_Records_By_Column(library, 1, true);
    EXPECT_EQ(names(), "ABCD");
    // Column 4, the DEL cell, and column 0, the row number, leave the order as it is.
    Sort_Records_By_Column(library, 4, false);
    Sort_Records_By_Column(library, 0, false);
    EXPECT_EQ(names(), "ABCD");
}

TEST(CopyRangesTest, RangesKeepTheirPlaceAgainstTheOutlinesLowerRightCorner) {
    TK_Customization source;
    source.Outline = Box(-210, -148.5, 210, 148.5);
    source.Naming_Rule = L"A_C";
    source.Sort_Priority = 5;
    source.Field_Ranges[0] = Box(150, -140, 200, -130);
    source.Stamp_Issue = Box(-200, -140, -150, -100);
    source.Plot_Range = Box(-200, -140, 200, 140);
    TK_Customization record;
    record.Outline = Box(-420, -297, 420, 297);
    record.Frame_Sequence_Digits = 4;
    Copy_Ranges_From(record, source);
    EXPECT_EQ(record.Naming_Rule, CString(L"A_C"));
    EXPECT_EQ(record.Sort_Priority, 5);
    EXPECT_EQ(record.Frame_Sequence_Digits, 4);
    // The plot range is left out of the copy, and the digits set on the target stay.
    EXPECT_FALSE(Extents_Is_Set(record.Plot_Range));
    // The shift is the distance between the two lower-right corners, (210, -148.5); nothing is
    // scaled, though the target outline is twice as large. The field's corner (150, -140) thus
    // lands on (360, -288.5).
    const double dx = 420 - 210;
    const double dy = -297 + 148.5;
    EXPECT_DOUBLE_EQ(record.Field_Ranges[0].minPoint().x, 150 + dx);
    EXPECT_DOUBLE_EQ(record.Field_Ranges[0].minPoint().y, -140 + dy);
    EXPECT_DOUBLE_EQ(record.Stamp_Issue.maxPoint().x, -150 + dx);
    EXPECT_FALSE(Extents_Is_Set(record.Stamp_Registration));
    // The popup holds ten rows to a column: 10 frames need one column, 11 need two.
    EXPECT_EQ(Copy_Popup_Columns(10), 1);
    EXPECT_EQ(Copy_Popup_Columns(11), 2);
    EXPECT_EQ(Copy_Popup_Columns(30), 3);
    EXPECT_EQ(Copy_Popup_Columns(31), 4);
}

TEST(CataloguePageTest, UnequalCountsFromAFileAreNeverReadOutOfRange) {
    TK_Library library;
    library.Catalogue_Column_Kinds.append(5);
    // Kinds now number four and widths three; the shorter list decides, so an index below the
    // count stays inside both.
    EXPECT_EQ(Catalogue_Column_Count(library), 3);
    library.Catalogue_Column_Widths.removeLast();
    library.Catalogue_Column_Widths.removeLast();
    EXPECT_EQ(Catalogue_Column_Count(library), 1);
    EXPECT_EQ(Catalogue_Preview_Cells(library, 0, 0, 500, 100).size(), 1u);
    EXPECT_EQ(Catalogue_Candidate_Kinds(library), (std::vector<int>{2, 4, 6, 7, 8}));
    EXPECT_EQ(Catalogue_Column_Caption(7).ToUtf8(), "图幅");
    EXPECT_EQ(Catalogue_Column_Caption(9).ToUtf8(), "");
}

TEST(CataloguePageTest, TheRowHeightCheckComparesRowAndTextHeights) {
    // A row of 1000 passes for text of 300, while 2000 is too far above it and 200 below it. With
    // no columns there is nothing to check, and zero heights pass too.
    const struct {
        double row, text;
        bool columns;
        Row_Height_Check result;
    } cases[] = {{1000, 300, true, Row_Height_Check::Passes},
                 {2000, 300, true, Row_Height_Check::Row_Far_Above_Text},
                 {200, 300, true, Row_Height_Check::Row_Below_Text},
                 {0, 300, true, Row_Height_Check::Row_Height_Not_Positive},
                 {1000, 0, true, Row_Height_Check::Text_Height_Not_Positive},
                 {0, 0, false, Row_Height_Check::Passes}};
    for (const auto& c : cases) {
        TK_Library library;
        library.Catalogue_Row_Height = c.row;
        library.Catalogue.Text_Height = c.text;
        if (!c.columns) {
            library.Catalogue_Column_Widths.removeAll();
            library.Catalogue_Column_Kinds.removeAll();
        }
        EXPECT_EQ(Check_Catalogue_Row_Height(library), c.result) << c.row << " " << c.text;
    }
}

TEST(CataloguePageTest, ThePreviewFitsTheRowInTheAreaAndCentresIt) {
    TK_Library library;
    // Widths 900, 2300, 9850 (sum 13050), row 1000, in a 500 x 100 area from (10, 10).
    const std::vector<Catalogue_Cell> cells = Catalogue_Preview_Cells(library, 10, 10, 500, 100);
    ASSERT_EQ(cells.size(), 3u);
    // The width limits the size: 500 / 13050 makes the row about 38.3 high, well under the 100
    // available.
    const double k = 500.0 / 13050.0;
    EXPECT_DOUBLE_EQ(cells[0].Left, 10);
    EXPECT_NEAR(cells[2].Right, 510, 1e-9);
    EXPECT_NEAR(cells[0].Right, 10 + 900 * k, 1e-9);
    // The row is centred on y = 60, so its top is 60 - 19.16 = 40.84, cut to 40. The height is not
    // cut, which puts the bottom at about 78.3.
    EXPECT_DOUBLE_EQ(cells[0].Top, static_cast<int>(60 - 1000 * k / 2));
    EXPECT_NEAR(cells[0].Bottom - cells[0].Top, 1000 * k, 1e-9);
    EXPECT_EQ(Catalogue_Caption_Size(40), 100);
    EXPECT_EQ(Catalogue_Caption_Size(20), 66);
    EXPECT_EQ(Catalogue_Caption_Size(10), 50);
}

TEST(CataloguePageTest, TheStyleTextShowsTheHeightByItsSize) {
    // Larger heights get fewer decimals: 2.5 is shown with two, 12.5 with one and 300 with none.
    const struct {
        double height;
        const char* text;
    } cases[] = {{300, "字型：Standard     字高：300     图层：0"},
                 {12.5, "字型：Standard     字高：12.5     图层：0"},
                 {2.5, "字型：Standard     字高：2.50     图层：0"}};
    for (const auto& c : cases) {
        TK_Library library;
        library.Catalogue.Text_Height = c.height;
        EXPECT_EQ(Catalogue_Style_Text(library).ToUtf8(), c.text);
    }
}

TEST(OtherOptionsTest, ExamplesFollowTheSeparatorAndTheScheme) {
    EXPECT_EQ(Separator_Example(CString(L"+")).ToUtf8(),
              "示 例： 结施01_一层梁布置图+二层梁布置图+三层梁布置图");
    EXPECT_EQ(Separator_Example(CString()).ToUtf8(), "示 例： 结施01_一层梁布置图二层梁布置图三层梁布置图");
    CStringArray custom;
    TK_Library::Reset_Paper_Names(custom);
    // Entry 12 is the name of A2+3/4, so scheme 7 changes just that example.
    custom.SetAt(12, CString(L"二号加长"));
    // Each scheme writes the same four sizes its own way. For A1+5/4, scheme 2 gives the whole
    // factor, 2.25, scheme 4 one plus sign per quarter, five here, and scheme 6 counts eighths,
    // 10; A3 is counted in halves there, so 1/2 gives 1.
    const struct {
        int scheme;
        const char* names[4];
    } cases[] = {
        {0, {"A3+1/2", "A2+3/4", "A1+5/4", "A0+1/4"}}, {1, {"A3+0.5", "A2+0.75", "A1+1.25", "A0+0.25"}},
        {2, {"1.5A3", "1.75A2", "2.25A1", "1.25A0"}},  {3, {"A3+1", "A2+3", "A1+5", "A0+1"}},
        {4, {"A3++", "A2+++", "A1+++++", "A0+"}},      {5, {"A3+", "A2+", "A1+", "A0+"}},
        {6, {"A3+1", "A2+6", "A1+10", "A0+2"}},        {7, {"A3+1/2", "二号加长", "A1+5/4", "A0+1/4"}}};
    for (const auto& c : cases) {
        CString examples[4];
        Scheme_Examples(c.scheme, custom, examples);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(examples[k].ToUtf8(), c.names[k]) << c.scheme << " " << k;
    }
    EXPECT_EQ(Scheme_Note(4).ToUtf8(), "(每增加1/4幅宽加一个“+”)");
    EXPECT_EQ(Scheme_Note(7).ToUtf8(), "");
}

TEST(CustomNamesTest, RowsAndTypedNamesAreShapedForFileNames) {
    EXPECT_EQ(Lengthened_Size_Label(CString::FromUtf8("A3+1∕2")).ToUtf8(), "   + 1∕2");
    EXPECT_EQ(Lengthened_Size_Label(CString::FromUtf8("A2+11∕8")).ToUtf8(), "   + 11∕8");
    // Blanks inside a name go too, and the slash becomes ∕ since a file name cannot hold a plain
    // one.
    EXPECT_EQ(Clean_Custom_Paper_Name(CString::FromUtf8("A2 + 1 / 8")).ToUtf8(), "A2+1∕8");
    EXPECT_EQ(Clean_Custom_Paper_Name(CString::FromUtf8(" ? ")).ToUtf8(), "");
}

TEST(LibraryCopyTest, ACopyIsDeepAndTheSequenceSettingsGoBack) {
    TK_Library library;
    auto* record = new TK_Customization;
    record->Block_Name = L"TK";
    record->Field_Ranges[2] = Box(1, 2, 3, 4);
    library.Records.Add(record);
    library.Catalogue_Row_Height = 1234.5678901;
    library.Custom_Paper_Names.SetAt(3, CString(L"X"));
    library.Title_Separator = L"~";
    TK_Library copy;
    copy.Copy_From(library);
    // Changing the original after the copy shows whether the two share their records.
    library.Records[0]->Block_Name = L"CHANGED";
    ASSERT_EQ(copy.Records.GetSize(), 1);
    EXPECT_EQ(copy.Records[0]->Block_Name, CString(L"TK"));
    EXPECT_TRUE(Extents_Is_Set(copy.Records[0]->Field_Ranges[2]));
    EXPECT_EQ(copy.Catalogue_Row_Height, 1234.5678901);
    EXPECT_EQ(copy.Custom_Paper_Names[3], CString(L"X"));
    EXPECT_EQ(copy.Title_Separator, CString(L"~"));

    library.Sequence_On = 1;
    library.Sequence_Prefix = L"P";
    // The snapshot must be taken before the changes. Restore also brings the digits back to 2, the
    // value the library had when the snapshot was taken.
    const TK_Sequence_Settings kept(library);
    library.Sequence_On = 0;
    library.Sequence_Prefix = L"Q";
    library.Sequence_Digits = 7;
    kept.Restore(library);
    EXPECT_EQ(library.Sequence_On, 1);
    EXPECT_EQ(library.Sequence_Prefix, CString(L"P"));
    EXPECT_EQ(library.Sequence_Digits, 2);
}

} // namespace
