/*
 * Checks the spreadsheet model without automation: first the conversions and the in-memory grid,
 * then the file a book is saved to. Rows and columns are zero-based with the row first, while
 * formulas use A1 names, so (3, 4) is E4. A Sheet keeps content, attributes, borders and merges,
 * and formulas are parsed when put but read through Value. The last tests save a Book into a
 * temporary folder and let a separate Python reader judge it.
 */
#include "host/office/formula.h"
#include "host/office/xlsx_book.h"

#include "tests/host/office/office_test_support.h"

#include <gtest/gtest.h>

using namespace host::office;

namespace {

TEST(SpreadsheetGrid, ColoursArePackedBlueGreenRed) {
    struct Case {
        COLORREF packed;
        unsigned rgb;
    };
    // The low byte is red: 11854022 is 0xB4E0C6, which reversed by bytes gives 0xC6E0B4.
    for (const Case& c : {Case{255, 0xFF0000}, Case{11854022, 0xC6E0B4}, Case{13431551, 0xFFF2CC},
                          Case{14474460, 0xDCDCDC}, Case{0xFF0000, 0x0000FF}, Case{0, 0}})
        EXPECT_EQ(Rgb_From_Bgr(c.packed), c.rgb) << c.packed;
}

TEST(SpreadsheetGrid, BorderWeightsBecomeLinesTheFileHas) {
    struct Case {
        int style, weight;
        Border_Line line;
    };
    // Style 1 goes by weight, where -4138 counts as medium just as 3 does, 0 falls back to thin
    // and 9 is held at thick. Styles 0 and -4142 give no line although a weight is passed, and
    // -4115 and -4119 select dashed and double.
    for (const Case& c :
         {Case{1, 1, Border_Line::Hair}, Case{1, 2, Border_Line::Thin}, Case{1, 3, Border_Line::Medium},
          Case{1, -4138, Border_Line::Medium}, Case{1, 4, Border_Line::Thick}, Case{1, 9, Border_Line::Thick},
          Case{1, 0, Border_Line::Thin}, Case{0, 2, Border_Line::None}, Case{-4142, 3, Border_Line::None},
          Case{-4115, 2, Border_Line::Dashed}, Case{-4119, 4, Border_Line::Double}})
        EXPECT_EQ(Border_Line_From(c.style, c.weight), c.line) << c.style << " " << c.weight;
}

TEST(SpreadsheetGrid, LaterWritesWinPerAttribute) {
    Sheet sheet(u"S");
    sheet.At(1, 1).number_format = "0.00";
    sheet.At(1, 1).bold = true;
    sheet.Put_Text(1, 1, u"first");
    // Replaces the text but leaves the format and the bold set before it: content and attributes
    // are independent.
    sheet.Put_Number(1, 1, 5);
    sheet.At(1, 1).font_size = 14;
    sheet.At(1, 1).fill = 255;
    sheet.At(1, 1).fill = 13431551;
    const Cell& cell = *sheet.Find(1, 1);
    EXPECT_EQ(cell.kind, Cell::Kind::Number);
    EXPECT_EQ(cell.number, 5);
    EXPECT_EQ(cell.number_format, "0.00");
    EXPECT_EQ(cell.bold, true);
    EXPECT_EQ(cell.font_size, 14);
    EXPECT_EQ(cell.fill, 13431551u);

    // A thin frame round one cell, then a medium frame round a block it starts: only the block's
    // outer sides change.
    sheet.Border_Around({3, 0, 3, 0}, {Border_Line::Thin, 0});
    // The block covers rows 3 to 5 and columns 0 to 2. Cell (3, 0) is its top left corner, so its
    // left and top turn medium while its right and bottom lie inside and stay thin.
    sheet.Border_Around({3, 0, 5, 2}, {Border_Line::Medium, 0});
    const Cell& corner = *sheet.Find(3, 0);
    EXPECT_EQ(corner.borders[kLeft]->line, Border_Line::Medium);
    EXPECT_EQ(corner.borders[kTop]->line, Border_Line::Medium);
    EXPECT_EQ(corner.borders[kRight]->line, Border_Line::Thin);
    EXPECT_EQ(corner.borders[kBottom]->line, Border_Line::Thin);
    sheet.Border_Around({3, 0, 3, 0}, {Border_Line::None, 0});
    // A None line is stored as a value of its own, so the side can still be dereferenced after the
    // frame is taken away.
    EXPECT_EQ(sheet.Find(3, 0)->borders[kRight]->line, Border_Line::None);
}

TEST(SpreadsheetGrid, MergeKeepsTheTopLeftValueAndReplacesAnOverlappedMerge) {
    Sheet sheet(u"S");
    for (int column = 0; column < 4; ++column)
        sheet.Put_Text(0, column, u"t");
    sheet.Merge({0, 0, 0, 3});
    EXPECT_EQ(sheet.Find(0, 0)->kind, Cell::Kind::Text);
    // The covered cell can still be found; only its content is gone.
    EXPECT_EQ(sheet.Find(0, 2)->kind, Cell::Kind::Empty);
    // C1:C2 shares C1 with the merge A1:D1. The older merge is dropped whole rather than trimmed,
    // so A1 afterwards belongs to none.
    sheet.Merge({0, 2, 1, 2});
    ASSERT_EQ(sheet.Merges().size(), 1u);
    EXPECT_EQ(sheet.Merges()[0].first_column, 2);
    // Merge_Of returns the address of the stored entry, not a copy.
    EXPECT_EQ(sheet.Merge_Of(1, 2), &sheet.Merges()[0]);
    EXPECT_EQ(sheet.Merge_Of(0, 0), nullptr);
}

TEST(SpreadsheetGrid, FormulasComputeFromTheGrid) {
    Sheet sheet(u"S");
    sheet.Put_Number(1, 6, 5); // G2
    sheet.Put_Number(3, 2, 2); // C4
    sheet.Put_Number(3, 3, 0.125);
    sheet.Put_Number(4, 2, 3); // C5
    sheet.Put_Number(4, 3, 2);
    ASSERT_TRUE(sheet.Put_Formula(3, 4, "=C4*D4"));
    ASSERT_TRUE(sheet.Put_Formula(4, 4, "=C5*D5"));
    ASSERT_TRUE(sheet.Put_Formula(3, 5, "=G2*D4"));
    ASSERT_TRUE(sheet.Put_Formula(5, 4, "=SUM(E4:E5)"));
    // The sum is 2 + 3 = 5 and (1 - 2) * -3 / 3 is 1, giving 6. The $ signs do not change which
    // cell is meant, and the minus before the 3 is a sign, not a subtraction.
    ASSERT_TRUE(sheet.Put_Formula(5, 2, "=SUM($C$4:C5) + (1 - 2) * -3 / 3"));
    EXPECT_EQ(sheet.Value(3, 4), 0.25);
    EXPECT_EQ(sheet.Value(3, 5), 0.625);
    // E4 is 2 * 0.125 = 0.25 and E5 is 3 * 2 = 6, so the sum works on the results of other
    // formulas.
    EXPECT_EQ(sheet.Value(5, 4), 6.25);
    EXPECT_EQ(sheet.Value(5, 2), 6.0);

    sheet.Put_Text(6, 0, u"x");
    ASSERT_TRUE(sheet.Put_Formula(6, 1, "=A7*2"));
    // A7 holds text, which has no numeric value, so the formula has none either.
    EXPECT_FALSE(sheet.Value(6, 1).has_value());
    // (7, 0) is A8 itself. The self-reference is accepted as a formula, and evaluating it must end
    // without a value instead of recursing forever.
    ASSERT_TRUE(sheet.Put_Formula(7, 0, "=A8+1"));
    EXPECT_FALSE(sheet.Value(7, 0).has_value());
    ASSERT_TRUE(sheet.Put_Formula(7, 1, "=1/0"));
    EXPECT_FALSE(sheet.Value(7, 1).has_value());
    // Refused when put: a missing operand, an unknown function, no equals sign, an open bracket
    // and row 0.
    for (const char* bad : {"=C4*", "=VLOOKUP(A1)", "C4", "=(1", "=A0"})
        EXPECT_FALSE(sheet.Put_Formula(8, 0, bad)) << bad;
}

TEST(SpreadsheetGrid, NumbersShowByTheirFormat) {
    struct Case {
        double value;
        const char* format;
        const char16_t* text;
    };
    // Zeros in the format pad and fix the digits, so 3 becomes 03 and 5 becomes 5.00; General and
    // @ add none.
    for (const Case& c : {Case{3, "00", u"03"}, Case{12, "00", u"12"}, Case{0.125, "0.000", u"0.125"},
                          Case{5, "0.00", u"5.00"}, Case{2.5, "General", u"2.5"}, Case{7, "@", u"7"}})
        EXPECT_EQ(Format_Number_As(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(SpreadsheetGrid, AutoFitFollowsTheWidestUnmergedText) {
    Sheet sheet(u"S");
    sheet.Put_Text(0, 0, u"一个很长很长很长的合并标题");
    sheet.Merge({0, 0, 0, 1});
    sheet.Put_Text(1, 0, u"abc");
    sheet.Put_Text(2, 0, u"图号");
    sheet.Auto_Fit_Column(0);
    // The long title is merged and does not count. Of the rest 图号 is widest, two full-width
    // characters taking about the room of four narrow ones.
    EXPECT_GT(sheet.Column_Width(0), 4.0);
    EXPECT_LT(sheet.Column_Width(0), 6.0);
    // A column without text has nothing to fit and keeps the default width.
    sheet.Auto_Fit_Column(5);
    EXPECT_EQ(sheet.Column_Width(5), kDefault_Column_Width);
}

// Only these tests touch the disk, so only they need the temporary folder.
class SpreadsheetFile : public Office_Test {};

TEST_F(SpreadsheetFile, SavedBookReadsBackInAnOutsideReader) {
    Book book;
    Sheet& sheet = book.Sheets().emplace_back(u"纸张统计");
    sheet.Put_Text(0, 0, u"标题");
    sheet.Put_Text(0, 1, u"discarded by the merge");
    sheet.Merge({0, 0, 0, 2});
    sheet.At(0, 0).fill = 11854022;
    sheet.At(0, 0).bold = true;
    sheet.At(0, 0).font_size = 14;
    sheet.Put_Number(1, 0, 3);
    sheet.At(1, 0).number_format = "00";
    sheet.Put_Number(1, 1, 0.125);
    sheet.At(1, 1).number_format = "0.000";
    // C2 is 3 * 0.125 = 0.375.
    sheet.Put_Formula(1, 2, "=A2*B2");
    sheet.At(1, 2).font_colour = 255;
    sheet.At(1, 2).horizontal = Horizontal_Alignment::Left;
    sheet.At(1, 2).vertical = Vertical_Alignment::Centre;
    sheet.Put_Text(2, 0, u"1:100");
    sheet.At(2, 0).number_format = "@";
    sheet.Border_Around({1, 0, 2, 2}, {Border_Line_From(1, 3), 0});
    // The top of B2 lies on the medium frame drawn just before, so the later thin line replaces it
    // there.
    sheet.Border_Around({1, 1, 1, 1}, {Border_Line_From(1, 2), 0});
    sheet.Set_Column_Width(1, 15);
    sheet.Set_Row_Height(0, 30);
    std::string path = (dir_ / "book.xlsx").string();
    std::string message;
    ASSERT_TRUE(book.Save(path, message)) << message;
    // The script reports through its exit code, and 0 means the book read back as expected.
    EXPECT_EQ(Run_Python(QUORLIN_OFFICE_CHECK, {path}), 0);
}

TEST_F(SpreadsheetFile, SavingIntoAMissingFolderSaysSoInWords) {
    Book book;
    book.Sheets().emplace_back(u"S").Put_Text(0, 0, u"x");
    // Save does not create the folder; it fails and names the full path.
    std::string path = (dir_ / "missing" / "book.xlsx").string();
    std::string message;
    EXPECT_FALSE(book.Save(path, message));
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
