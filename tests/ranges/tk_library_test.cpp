// The title-block library's records and library object with their defaults.

#include "ranges/tk_library.h"

#include <gtest/gtest.h>

namespace {

// Pins the starting values of a title-block record and of the library that holds such records,
// then the rules built on them: when extents count as set, which range a kind number selects, what
// clearing keeps, and how a record is found by name. Each test builds its own objects, so no order
// between tests matters. Box supplies flat extents at z 0 wherever a range with a known size or
// position is needed.
AcDbExtents Box(double x0, double y0, double x1, double y1) {
    return AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

TEST(TkLibraryData, NewRecordHasNoRangeSetAndTheDefaultPaper) {
    const TK_Customization record;
    EXPECT_FALSE(Extents_Is_Set(record.Outline));
    for (const int kind : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14})
        EXPECT_FALSE(Extents_Is_Set(record.Range_Of_Kind(kind))) << kind;
    EXPECT_EQ(record.Paper.Long_Side, 297);
    EXPECT_EQ(record.Paper.Short_Side, 210);
    EXPECT_FALSE(record.Paper.Standard);
    EXPECT_EQ(record.Sort_Priority, 1);
    EXPECT_EQ(record.Frame_Sequence_Digits, 2);
    EXPECT_EQ(record.Dynamic, 0);
    EXPECT_DOUBLE_EQ(record.Sample_Scale, 1.0);
    EXPECT_TRUE(record.Block_Name.IsEmpty());
}

TEST(TkLibraryData, ExtentsCountAsSetOnlyWhenWiderAndTallerThanTheTolerance) {
    struct Case {
        AcDbExtents box;
        bool set;
    };
    // Both sides must exceed the tolerance, which these cases place from 1e-5 up to just below
    // 2e-5: a box 1e-5 wide is unset however tall, while 2e-5 by 2e-5 is set. Position plays no
    // part, so the box from -10 to -5 counts as 5 by 5. Default-constructed extents are unset too.
    const Case cases[] = {
        {Box(0, 0, 1, 1), true},       {Box(0, 0, 0, 0), false},   {Box(0, 0, 1e-5, 1), false},
        {Box(0, 0, 2e-5, 2e-5), true}, {Box(0, 0, 100, 0), false}, {AcDbExtents(), false},
        {Box(-10, -10, -5, -5), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extents_Is_Set(c.box), c.set);
}

TEST(TkLibraryData, RangeKindsNameTheirRanges) {
    TK_Customization record;
    // Every range gets a different minimum x, so that one number tells which range came back.
    // Field kinds start at 1 while the array starts at 0: kind 3 reads Field_Ranges[2], whose
    // minimum x is 2.
    for (int i = 0; i < 6; ++i)
        record.Field_Ranges[i] = Box(i, 0, i + 1, 1);
    record.Plot_Range = Box(100, 0, 101, 1);
    record.Stamp_Registration = Box(11, 0, 12, 1);
    record.Stamp_Issue = Box(12, 0, 13, 1);
    record.Stamp_Project = Box(13, 0, 14, 1);
    record.Stamp_As_Built = Box(14, 0, 15, 1);
    // Kinds 7, -1 and 99 have no range of their own and fall back to the plot range at x 100, so
    // an unknown kind must neither fail nor index the field array.
    const struct {
        int kind;
        double min_x;
    } cases[] = {{0, 100}, {1, 0},   {2, 1},   {3, 2},   {4, 3},   {5, 4},    {6, 5},
                 {11, 11}, {12, 12}, {13, 13}, {14, 14}, {7, 100}, {-1, 100}, {99, 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(record.Range_Of_Kind(c.kind).minPoint().x, c.min_x) << c.kind;
}

TEST(TkLibraryData, LibraryStartsWithItsDefaults) {
    const TK_Library library;
    EXPECT_TRUE(library.Records.IsEmpty());
    // The length is asserted, not just expected, because the lines after it index the array and
    // must not run on a shorter one.
    ASSERT_EQ(library.Catalogue_Column_Widths.length(), 3);
    EXPECT_DOUBLE_EQ(library.Catalogue_Column_Widths[0], 900);
    EXPECT_DOUBLE_EQ(library.Catalogue_Column_Widths[1], 2300);
    EXPECT_DOUBLE_EQ(library.Catalogue_Column_Widths[2], 9850);
    ASSERT_EQ(library.Catalogue_Column_Kinds.length(), 3);
    EXPECT_EQ(library.Catalogue_Column_Kinds[0], 0);
    EXPECT_EQ(library.Catalogue_Column_Kinds[1], 1);
    // A column's kind is not its position: the third column has kind 3, not 2.
    EXPECT_EQ(library.Catalogue_Column_Kinds[2], 3);
    EXPECT_EQ(library.Catalogue.Style_Name, CString("Standard"));
    EXPECT_EQ(library.Catalogue.Font_File, CString("Zenkor_EN.shx"));
    EXPECT_EQ(library.Catalogue.Big_Font_File, CString("Zenkor_HZ.shx"));
    EXPECT_EQ(library.Catalogue.Text_Colour, 256);
    EXPECT_EQ(library.Catalogue.Layer_Lineweight, -3);
    EXPECT_EQ(library.Catalogue_Borders, 1);
    EXPECT_DOUBLE_EQ(library.Catalogue_Row_Height, 1000.0);
    EXPECT_EQ(library.Sequence_On, 0);
    EXPECT_EQ(library.Sequence_Start, 1);
    EXPECT_EQ(library.Sequence_Suffix, CString("_"));
    EXPECT_EQ(library.Sequence_Digits, 2);
    EXPECT_EQ(library.Default_Naming_Rule, CString("A_B_T_C"));
    EXPECT_EQ(library.Title_Separator, CString("+"));
    EXPECT_EQ(library.Lengthened_Naming, 0);
    // The names lie in runs by sheet size: A3 at 0 to 6, A2 at 7 to 26, A1 at 27 to 38 and A0 at
    // 39 to 46, giving 7 + 20 + 12 + 8 = 47. The checks sit on the run ends, so a name added or
    // dropped inside a run shifts a later check. The fractions use the division slash character;
    // an ordinary slash would not compare equal.
    ASSERT_EQ(library.Custom_Paper_Names.GetSize(), 47);
    EXPECT_EQ(library.Custom_Paper_Names[0], CString("A3+1∕2"));
    EXPECT_EQ(library.Custom_Paper_Names[6], CString("A3+7∕2"));
    EXPECT_EQ(library.Custom_Paper_Names[7], CString("A2+1∕8"));
    EXPECT_EQ(library.Custom_Paper_Names[26], CString("A2+5∕2"));
    EXPECT_EQ(library.Custom_Paper_Names[27], CString("A1+1∕8"));
    EXPECT_EQ(library.Custom_Paper_Names[38], CString("A1+3∕2"));
    EXPECT_EQ(library.Custom_Paper_Names[39], CString("A0+1∕8"));
    EXPECT_EQ(library.Custom_Paper_Names[46], CString("A0+1"));
}

TEST(TkLibraryData, ClearKeepsTheStyleAndSequenceButEmptiesTheColumns) {
    TK_Library library;
    library.Records.Add(new TK_Customization);
    library.Catalogue.Layer_Name = L"目录";
    library.Sequence_On = 1;
    library.Sequence_Prefix = L"P-";
    library.Title_Separator = L"、";
    // Unlike the separator and prefix changed above, this edit must not survive Clear, which puts
    // the default paper names back.
    library.Custom_Paper_Names.SetAt(0, CString("改名"));
    library.Clear();
    EXPECT_TRUE(library.Records.IsEmpty());
    // A cleared library has no columns at all, whereas a new one has three, so Clear does not
    // return the object to its constructed state.
    EXPECT_EQ(library.Catalogue_Column_Widths.length(), 0);
    EXPECT_EQ(library.Catalogue_Column_Kinds.length(), 0);
    EXPECT_EQ(library.Catalogue.Layer_Name, CString("目录"));
    EXPECT_EQ(library.Sequence_On, 1);
    EXPECT_EQ(library.Sequence_Prefix, CString("P-"));
    EXPECT_EQ(library.Title_Separator, CString("、"));
    EXPECT_EQ(library.Custom_Paper_Names[0], CString("A3+1∕2"));
}

TEST(TkLibraryData, ResetPaperNamesLeavesExactlyTheDefaults) {
    // Covers an empty list, one that must grow, one already of the right length and one that must
    // shrink from 60 to 47. At length 47 every entry is still x, so a reset that only adjusted the
    // length would fail.
    for (const int length : {0, 3, 47, 60}) {
        CStringArray names;
        for (int i = 0; i < length; ++i)
            names.Add(CString("x"));
        TK_Library::Reset_Paper_Names(names);
        ASSERT_EQ(names.GetSize(), 47);
        EXPECT_EQ(names[1], CString("A3+1"));
        EXPECT_EQ(names[46], CString("A0+1"));
    }
}

TEST(TkLibraryData, RecordsAreFoundByBlockNameWithoutRegardToCase) {
    TK_Library library;
    auto* first = new TK_Customization;
    first->Block_Name = L"Frame";
    auto* second = new TK_Customization;
    second->Block_Name = L"图框A1";
    library.Records.Add(first);
    library.Records.Add(second);
    // The lookup hands back the stored pointer itself, so identity is compared rather than the
    // name.
    EXPECT_EQ(library.Find_Record(CString("FRAME")), first);
    EXPECT_EQ(library.Find_Record(CString("frame")), first);
    EXPECT_EQ(library.Find_Record(CString("图框a1")), second);
    // The whole name has to match: FRAME2 merely begins with a stored name and gives null, which
    // callers must expect.
    EXPECT_EQ(library.Find_Record(CString("FRAME2")), nullptr);
}

} // namespace
