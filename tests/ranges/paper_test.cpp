// Paper names, snapping, paper types and paper lists.

#include "ranges/paper.h"
#include "ranges/plot_range.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

// One row of the naming table, with the longer side first.
struct Named {
    int long_side;
    int short_side;
    const char* name;
};

class PaperNameTest : public ::testing::TestWithParam<Named> {};

// Names the size exactly as given, without snapping first, so a size that is slightly off keeps
// its own number in the name.
TEST_P(PaperNameTest, NamesBySize) {
    const Named& row = GetParam();
    EXPECT_EQ(MyPaper(row.long_side, row.short_side).Standard_Name().ToUtf8(), row.name);
}

// A lengthened name needs a short side that belongs to a standard sheet. 630 x 297 is A3 with its
// 420 side made half as long again, so it carries a fraction; 1000 x 594 has the A1 short side but
// no matching fraction, so the length itself is written. 650 matches no short side, which leaves
// the plain size. The same length can mean different fractions: 1338 is 5/4 more on A2 and 1/8
// more on A0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PaperNameTest,
    ::testing::Values(Named{297, 210, "ZK_A4"}, Named{210, 148, "ZK_A5"}, Named{1414, 1000, "ZK_B0"},
                      Named{630, 297, "ZK_A3_Plus_1+1-2"}, Named{2378, 841, "ZK_A0_Plus_1+1"},
                      Named{1189, 420, "ZK_A2_Plus_1+1"}, Named{1189, 841, "ZK_A0"},
                      Named{1338, 420, "ZK_A2_Plus_1+5-4"}, Named{1338, 841, "ZK_A0_Plus_1+1-8"},
                      Named{668, 420, "ZK_A2_Plus_1+1-8"}, Named{1115, 420, "ZK_A2_Plus_1+7-8"},
                      Named{1000, 594, "ZK_A1_Plus_1000"}, Named{900, 500, "ZK_B2_Plus_900"},
                      Named{1000, 650, "ZK_1000x650"}));

// The size put in, then the size, standard flag and name expected after snapping.
struct Snap {
    int long_side;
    int short_side;
    int snapped_long;
    int snapped_short;
    bool standard;
    const char* name;
};

class PaperSnapTest : public ::testing::TestWithParam<Snap> {};

TEST_P(PaperSnapTest, SnapsOntoStandardSizes) {
    const Snap& row = GetParam();
    MyPaper paper(row.long_side, row.short_side);
    // Starts the flag at the opposite of the expected value, so the row passes only if snapping
    // writes the flag, whether the answer is true or false.
    paper.Standard = !row.standard;
    paper.Snap_To_Standard();
    EXPECT_EQ(paper.Long_Side, row.snapped_long);
    EXPECT_EQ(paper.Short_Side, row.snapped_short);
    EXPECT_EQ(paper.Standard, row.standard);
    EXPECT_EQ(paper.Standard_Name().ToUtf8(), row.name);
}

// A size about a millimetre off a standard paper is moved onto it, as 842 x 595 onto A1. Otherwise
// a short side close to a standard one is corrected and the long side scaled with it: 1000 x 592
// becomes 1000 x 594 / 592 = 1003, and 669 x 421 becomes 669 x 420 / 421 = 667. A2 plus 1/8 has a
// fraction in its name and still is not standard, so the flag cannot be read off the name.
INSTANTIATE_TEST_SUITE_P(Sizes, PaperSnapTest,
                         ::testing::Values(Snap{842, 595, 841, 594, true, "ZK_A1"},
                                           Snap{1000, 592, 1003, 594, false, "ZK_A1_Plus_1003"},
                                           Snap{1684, 595, 1682, 594, true, "ZK_A1_Plus_1+1"},
                                           Snap{743, 420, 743, 420, true, "ZK_A2_Plus_1+1-4"},
                                           Snap{668, 420, 668, 420, false, "ZK_A2_Plus_1+1-8"},
                                           Snap{669, 421, 667, 420, false, "ZK_A2_Plus_667"},
                                           Snap{1000, 708, 1000, 707, true, "ZK_B1"},
                                           Snap{1004, 707, 1004, 707, false, "ZK_B1_Plus_1004"},
                                           Snap{800, 499, 802, 500, false, "ZK_B2_Plus_802"},
                                           Snap{1000, 650, 1000, 650, false, "ZK_1000x650"}));

TEST(PaperTest, StandardListHoldsTheTwentyOnePapersInOrder) {
    Paper_List papers;
    Add_Standard_Papers(papers);
    // Must hold before the fixed positions below are read. The order matters as well as the
    // content, since the checks find papers by index.
    ASSERT_EQ(papers.GetSize(), Standard_Paper_Count);
    EXPECT_EQ(papers[0]->Standard_Name().ToUtf8(), "ZK_A4");
    EXPECT_EQ(papers[4]->Standard_Name().ToUtf8(), "ZK_A0");
    EXPECT_EQ(papers[5]->Standard_Name().ToUtf8(), "ZK_A2_Plus_1+1-4");
    EXPECT_EQ(papers[20]->Standard_Name().ToUtf8(), "ZK_A0_Plus_1+1");
    for (INT_PTR i = 0; i < papers.GetSize(); ++i) {
        EXPECT_TRUE(papers[i]->Standard);
        // Each listed paper has to snap onto itself. A table entry too close to another one would
        // be pulled away here and lose its length or its flag.
        MyPaper snapped(papers[i]->Long_Side, papers[i]->Short_Side);
        snapped.Snap_To_Standard();
        EXPECT_EQ(snapped.Long_Side, papers[i]->Long_Side);
        EXPECT_TRUE(snapped.Standard);
    }
    // The list holds plain pointers that it does not free itself, so the elements are deleted
    // explicitly, which also empties it.
    Delete_Array_Elements(papers);
}

TEST(PaperTest, PaperTypesTakePlainSizesOrTheRangeProportions) {
    int long_side = 0;
    int short_side = 0;
    // A plain type ignores the range, so even a square of 5 x 5 gives the full A1 sheet.
    Paper_Size_By_Type(3, 5, 5, long_side, short_side);
    EXPECT_EQ(long_side, 841);
    EXPECT_EQ(short_side, 594);
    // Type 7 fixes the short side at 420 and stretches the long side by the range's ratio: 420 x
    // 2000 / 1000 = 840.
    Paper_Size_By_Type(7, 2000, 1000, long_side, short_side);
    EXPECT_EQ(long_side, 840);
    EXPECT_EQ(short_side, 420);
    EXPECT_EQ(MyPaper(long_side, short_side).Standard_Name().ToUtf8(), "ZK_A2_Plus_840");
    Paper_Size_By_Type(7, 891, 420, long_side, short_side);
    EXPECT_EQ(long_side, 891);
    EXPECT_EQ(short_side, 420);
    // A width of 0 gives no ratio to work with, and the result is the plain size 420 x 297.
    Paper_Size_By_Type(7, 0, 420, long_side, short_side);
    EXPECT_EQ(long_side, 420);
    EXPECT_EQ(short_side, 297);
    // A type outside the known ones falls back to A4, so both outputs are always filled.
    Paper_Size_By_Type(12, 10, 10, long_side, short_side);
    EXPECT_EQ(long_side, 297);
    EXPECT_EQ(short_side, 210);
    // A range of extreme proportions gives a large paper, not an overflowed one.
    Paper_Size_By_Type(9, 1e300, 1e-300, long_side, short_side);
    EXPECT_GT(long_side, 841);
    EXPECT_EQ(short_side, 841);
}

// Any length, however a hostile drawing or a scale makes it, becomes a side of 1 mm to 10 km.
TEST(PaperTest, LengthsBecomeSidesOfOneMillimetreToTenKilometres) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The two columns differ only in rounding: 841.5 becomes 842 when rounded and 841 when cut to
    // whole millimetres. 2147483648 is one more than a 32-bit int can hold. Converting such a
    // value, an infinity or a NaN to int is undefined in C++, so the limits have to be applied
    // while the length is still a double.
    const struct {
        double millimetres;
        int rounded, whole;
    } cases[] = {{841.5, 842, 841},
                 {841.4, 841, 841},
                 {0.7, 1, 1},
                 {0.3, 1, 1},
                 {0, 1, 1},
                 {-5e9, 1, 1},
                 {-infinity, 1, 1},
                 {nan, 1, 1},
                 {9999999.4, Largest_Paper_Millimetres - 1, Largest_Paper_Millimetres - 1},
                 {2147483648.0, Largest_Paper_Millimetres, Largest_Paper_Millimetres},
                 {1e308, Largest_Paper_Millimetres, Largest_Paper_Millimetres},
                 {infinity, Largest_Paper_Millimetres, Largest_Paper_Millimetres}};
    // The length is printed with each check, because the loop goes on after a failure and the row
    // would otherwise be unknown.
    for (const auto& c : cases) {
        EXPECT_EQ(Paper_Millimetres(c.millimetres), c.rounded) << c.millimetres;
        EXPECT_EQ(Whole_Paper_Side(c.millimetres), c.whole) << c.millimetres;
    }
}

// A scale gives a paper only where every side is within the longest a paper is given.
TEST(PaperTest, SidesAtAScaleAreRefusedBeyondAnyPaper) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit itself is allowed: 1e12 / 1e5 is exactly the largest side. At scale 1 the same
    // range is refused rather than cut down, because a shortened side would change its
    // proportions. Scales that are zero, negative or NaN, and a NaN side, are refused too.
    const struct {
        double width, height, scale;
        bool given;
        int first, second;
    } cases[] = {{400, 280, 2, true, 200, 140},
                 {400, 280, 1e-3, true, 400000, 280000},
                 {1e12, 7e11, 1e5, true, Largest_Paper_Millimetres, 7000000},
                 {1e12, 7e11, 1, false, -1, -1},
                 {1e308, 7e307, 1, false, -1, -1},
                 {400, 280, 1e-300, false, -1, -1},
                 {400, 280, 0, false, -1, -1},
                 {400, 280, -2, false, -1, -1},
                 {400, 280, nan, false, -1, -1},
                 {nan, 280, 1, false, -1, -1}};
    for (const auto& c : cases) {
        // Starting both sides at -1 shows that a refused call leaves its outputs untouched, so a
        // caller keeps whatever it had.
        int first = -1, second = -1;
        EXPECT_EQ(Paper_Sides_At_Scale(c.width, c.height, c.scale, first, second), c.given)
            << c.width << " x " << c.height << " at " << c.scale;
        EXPECT_EQ(first, c.first) << c.width << " at " << c.scale;
        EXPECT_EQ(second, c.second) << c.height << " at " << c.scale;
    }
}

// Sides are put in order and snapped before the search, so 594 x 841, 841 x 594 and 842 x 595 all
// lead to one A1. The pointers are compared to prove that it is the same object and not an equal
// copy.
TEST(PaperTest, ListsFindAddAndDropDuplicates) {
    Paper_List papers;
    bool added = false;
    MyPaper* a1 = Find_Or_Add_Paper(papers, 594, 841, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(Find_Or_Add_Paper(papers, 841, 594, added), a1);
    EXPECT_FALSE(added);
    EXPECT_EQ(Find_Or_Add_Paper(papers, 842, 595, added), a1);
    // Names are matched without regard to case, and a paper that is not listed gives a null
    // pointer.
    EXPECT_EQ(Find_Paper_By_Name(papers, CString(L"zk_a1")), a1);
    EXPECT_EQ(Find_Paper_By_Name(papers, CString(L"ZK_A3")), nullptr);
    Delete_Array_Elements(papers);
    EXPECT_EQ(papers.GetSize(), 0);

    // Add_Snapped_Paper appends without looking for an equal paper, which is how the list comes to
    // hold three A4 sheets. It takes over the new object.
    for (auto [l, s] : {std::pair{297, 210}, {420, 297}, {297, 210}, {297, 210}})
        Add_Snapped_Paper(papers, new MyPaper(l, s));
    ASSERT_EQ(papers.GetSize(), 4);
    // The first of each equal group stays in its place, so A4 is still ahead of A3.
    Remove_Duplicate_Papers(papers);
    ASSERT_EQ(papers.GetSize(), 2);
    EXPECT_EQ(papers[0]->Standard_Name().ToUtf8(), "ZK_A4");
    EXPECT_EQ(papers[1]->Standard_Name().ToUtf8(), "ZK_A3");
    Delete_Array_Elements(papers);
}

// Valid indexes run from 0 to 46, and 47 gives an empty name instead of reading past the table.
// The positions matter because the custom display names are stored by the same slot numbers.
TEST(PaperTest, LengthenedNamesAreTheFortySevenTaggedSizes) {
    EXPECT_EQ(Lengthened_Internal_Name(0).ToUtf8(), "ZK_A3_Plus_1+1-2");
    EXPECT_EQ(Lengthened_Internal_Name(7).ToUtf8(), "ZK_A2_Plus_1+1-8");
    EXPECT_EQ(Lengthened_Internal_Name(27).ToUtf8(), "ZK_A1_Plus_1+1-8");
    EXPECT_EQ(Lengthened_Internal_Name(46).ToUtf8(), "ZK_A0_Plus_1+1");
    EXPECT_TRUE(Lengthened_Internal_Name(47).IsEmpty());
}

TEST(PaperTest, PrinterFoldersTakeTheFirstUsableFolder) {
    const std::filesystem::path dir = quorlin::test::New_Scratch_Folder("quorlin-ranges-printer-folders");
    // Stops before anything is created or removed when there is no scratch folder, since every
    // path below is built on this one.
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir / "desc");
    // Both folder lists are global, so they are saved here and restored before the test ends.
    const CString saved_config = g_Printer_Config_Dirs;
    const CString saved_desc = g_Printer_Desc_Dirs;
    // A folder under a file cannot be made; the next one is made and taken.
    { std::ofstream(dir / "file") << "x"; }
    // The list is separated by semicolons and tried from left to right.
    g_Printer_Config_Dirs =
        CString::FromUtf8(((dir / "file" / "sub").string() + ";" + (dir / "made").string()));
    g_Printer_Desc_Dirs = CString::FromUtf8((dir / "desc").string());
    CString config;
    CString desc;
    Printer_Folders(config, desc);
    EXPECT_EQ(config.ToUtf8(), (dir / "made").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "made"));
    EXPECT_EQ(desc.ToUtf8(), (dir / "desc").string());
    // Both entries lie under a plain file, so neither can be made. The caller then gets the
    // unsplit list back and must not take the result for an existing folder.
    g_Printer_Config_Dirs =
        CString::FromUtf8((dir / "file" / "a").string() + ";" + (dir / "file" / "b").string());
    Printer_Folders(config, desc);
    EXPECT_EQ(config, g_Printer_Config_Dirs) << "no usable folder: the whole list";

    { std::ofstream(dir / "made" / "other.pc3") << "x"; }
    { std::ofstream(dir / "made" / "Z_PDF.pc3") << "x"; }
    // A folder whose name fits both the prefix and the extension must be passed over, leaving
    // Z_PDF.pc3 as the only match.
    std::filesystem::create_directories(dir / "made" / "Z_DIR.PC3");
    CString path;
    EXPECT_TRUE(Find_Pc3_By_Prefix(CString::FromUtf8((dir / "made").string()), CString(L"Z_"), path));
    EXPECT_EQ(path.ToUtf8(), (dir / "made" / "Z_PDF.pc3").string());
    // The prefix is compared with regard to case, unlike the paper names above. A missing folder
    // is simply no match and raises no error.
    EXPECT_FALSE(Find_Pc3_By_Prefix(CString::FromUtf8((dir / "made").string()), CString(L"z_"), path));
    EXPECT_FALSE(Find_Pc3_By_Prefix(CString::FromUtf8((dir / "missing").string()), CString(L"Z_"), path));
    g_Printer_Config_Dirs = saved_config;
    g_Printer_Desc_Dirs = saved_desc;
    std::filesystem::remove_all(dir);
}

} // namespace
