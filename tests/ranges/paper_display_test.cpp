// Paper display names in the eight lengthened-paper naming modes, with and without size.

#include "ranges/paper.h"
#include "ranges/paper_display.h"
#include "ranges/tk_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Paper_Name_Localise rewrites the name in place, so each call starts from a fresh copy of the
// internal name. The custom list comes from the global library, so the mode 7 column holds only
// while that list has its default texts.
std::string Shown(const char* internal, int mode) {
    CString name(internal);
    Paper_Name_Localise(name, mode, g_TK_Library.Custom_Paper_Names);
    return name.ToUtf8();
}

struct Forms {
    const char* internal;
    const char* by_mode[8];
};

// Take A2 plus 13/8. Mode 1 writes the decimal 1.625, mode 2 adds the sheet itself for 2.625, mode
// 3 counts quarters of A2 (1.625 x 4 = 6.5) and mode 6 counts eighths, 13. Mode 4 writes one plus
// sign per quarter, so half an A3 gets two, and a length that is no whole number of quarters falls
// back to a written form.
TEST(PaperDisplayTest, LengthenedNamesInEveryMode) {
    const Forms cases[] = {
        {"ZK_A1", {"A1", "A1", "A1", "A1", "A1", "A1", "A1", "A1"}},
        {"ZK_1000x650",
         {"1000x650", "1000x650", "1000x650", "1000x650", "1000x650", "1000x650", "1000x650", "1000x650"}},
        {"ZK_A1_Plus_1003",
         {"A1加长_1003", "A1加长_1003", "A1加长_1003", "A1加长_1003", "A1加长_1003", "A1+", "A1加长_1003",
          "A1_Plus_1003"}},
        {"ZK_A2_Plus_1+13-8",
         {"A2+13∕8", "A2+1.625", "2.625A2", "A2+6.5", "A2_Plus_1+13-8", "A2+", "A2+13", "A2+13∕8"}},
        {"ZK_A3_Plus_1+1-2", {"A3+1∕2", "A3+0.5", "1.5A3", "A3+1", "A3++", "A3+", "A3+1", "A3+1∕2"}},
        {"ZK_A2_Plus_1+1-8", {"A2+1∕8", "A2+0.125", "1.125A2", "A2+0.5", "A2+1∕8", "A2+", "A2+1", "A2+1∕8"}},
        {"ZK_A0_Plus_1+1", {"A0+1", "A0+1", "2A0", "A0+4", "A0++++", "A0+", "A0+8", "A0+1"}},
        {"ZK_A2_Plus_1+11-8",
         {"A2+11∕8", "A2+1.375", "2.375A2", "A2+5.5", "A2_Plus_1+11-8", "A2+", "A2+11", "A2+11∕8"}},
        {"ZK_A3_Plus_1+7-2",
         {"A3+7∕2", "A3+3.5", "4.5A3", "A3+7", "A3++++++++++++++", "A3+", "A3+7", "A3+7∕2"}},
    };
    for (const Forms& row : cases) {
        for (int mode = 0; mode < 8; ++mode)
            EXPECT_EQ(Shown(row.internal, mode), row.by_mode[mode]) << row.internal << " mode " << mode;
    }
}

TEST(PaperDisplayTest, CustomNamesFollowTheLibraryList) {
    CStringArray custom;
    Default_Custom_Paper_Names(custom);
    // An assertion, because the lines below index up to slot 46 and must not run on a shorter
    // list.
    ASSERT_EQ(custom.GetSize(), Lengthened_Name_Count);
    EXPECT_EQ(custom[0].ToUtf8(), "A3+1∕2");
    EXPECT_EQ(custom[7].ToUtf8(), "A2+1∕8");
    EXPECT_EQ(custom[46].ToUtf8(), "A0+1");
    // Slot 8 belongs to A2 plus 1/4. Replacing its text must change what mode 7 shows for that
    // paper.
    custom.SetAt(8, CString(L"二号加长"));
    CString name(L"ZK_A2_Plus_1+1-4");
    Paper_Name_Localise(name, 7, custom);
    EXPECT_EQ(name.ToUtf8(), "二号加长");
    // One entry leaves slot 8 out of range. The name then only loses its ZK_ prefix, and the list
    // is not read past its end.
    CStringArray short_list;
    short_list.Add(CString(L"X"));
    name = L"ZK_A2_Plus_1+1-4";
    Paper_Name_Localise(name, 7, short_list);
    EXPECT_EQ(name.ToUtf8(), "A2_Plus_1+1-4") << "a list without that slot leaves the name";
}

TEST(PaperDisplayTest, DisplayNamesWithSize) {
    // The naming mode is global, so it is saved here and put back at the end for the tests that
    // follow.
    const int mode = g_TK_Library.Lengthened_Naming;
    g_TK_Library.Lengthened_Naming = 0;
    EXPECT_EQ(MyPaper(841, 594).Display_Name(false, false).ToUtf8(), "A1");
    EXPECT_EQ(MyPaper(841, 594).Display_Name(true, false).ToUtf8(), "A1 (841x594)");
    EXPECT_EQ(MyPaper(841, 594).Display_Name(true, true).ToUtf8(), "A1 (594x841)");
    // A paper without a standard name is already called by its size, so no second size in brackets
    // follows. The second flag swaps the sides only when the first one asks for the size.
    EXPECT_EQ(MyPaper(1000, 650).Display_Name(true, true).ToUtf8(), "650x1000");
    EXPECT_EQ(MyPaper(1000, 650).Display_Name(false, true).ToUtf8(), "1000x650");
    g_TK_Library.Lengthened_Naming = 7;
    g_TK_Library.Custom_Paper_Names.SetAt(0, CString(L"三号半"));
    EXPECT_EQ(MyPaper(630, 297).Display_Name(true, false).ToUtf8(), "630x297");
    // Besides preparing the next check, this takes the custom text out of the global list, which
    // would otherwise reach other tests that use mode 7.
    TK_Library::Reset_Paper_Names(g_TK_Library.Custom_Paper_Names);
    EXPECT_EQ(MyPaper(630, 297).Display_Name(true, false).ToUtf8(), "A3+1∕2 (630x297)");
    g_TK_Library.Lengthened_Naming = mode;
}

} // namespace
