// Names by rule, the rule check and the output names with the sequence settings.

#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"

#include <gtest/gtest.h>

namespace {

// One rule and what it must give. The texts stand in the order of the letters A to F, and paper is
// what T is replaced by.
struct Rule_Case {
    const char* rule;
    const char* texts[6];
    const char* paper;
    const char* name;
};

// A single letter is replaced and a doubled one stands for itself: AA-A with 01 gives A-01, and
// BBB gives a plain B followed by the text. Inserted text is not searched again, so the A in the
// paper A2+1∕8 stays even though text A is empty. Small letters are left alone, a slash becomes ∕,
// and ? and : are dropped.
TEST(SheetNames, RulesReplaceTheirLettersOnce) {
    const Rule_Case cases[] = {
        {"A_B_T_C", {"建施03", "A", "一层平面图", "", "", ""}, "A1", "建施03_A_A1_一层平面图"},
        {"AA-A", {"01", "", "", "", "", ""}, "A1", "A-01"},
        {"TTT", {"", "", "", "", "", ""}, "A2+1∕8", "TA2+1∕8"},
        {"Dwg-A", {"S-01", "", "", "2024.05", "", ""}, "A1", "2024.05wg-S-01"},
        {"A_C", {"S/01", "", "标题1[++}标题2", "", "", ""}, "A1", "S∕01_标题1[++}标题2"},
        {"A C?E:F", {"X", "", "t", "", "e", "f"}, "A1", "X tef"},
        {"B-BB-BBB", {"", "B", "", "", "", ""}, "A1", "B-B-BB"},
        {"a_b_t", {"X", "Y", "", "", "", ""}, "A1", "a_b_t"},
        {"", {"X", "", "", "", "", ""}, "A1", ""},
    };
    for (const Rule_Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CString texts[6];
        for (int i = 0; i < 6; ++i)
            texts[i] = CString(c.texts[i]);
        EXPECT_EQ(Apply_Naming_Rule(CString(c.rule), texts, CString(c.paper)).ToUtf8(), c.name);
    }
}

// A rule fails when it uses a field letter whose range is not set. If both A and C lack one, the
// message names A. Doubled letters are plain text and T is the paper, so AA_T passes with no
// ranges at all. The wording number picks between two forms of the same message.
TEST(SheetNames, RuleCheckNamesTheFirstLetterWithoutItsRange) {
    struct Case {
        const char* rule;
        bool a_set;
        bool c_set;
        int wording;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        {"A_C", false, true, 0, false, "文件命名中包含图号(A)，但未点取图号(A)范围"},
        {"A_C", false, true, 1, false, "文件命名中包含图号(A)，但图框信息录入时未录入图号范围"},
        {"A_C", false, false, 0, false, "文件命名中包含图号(A)，但未点取图号(A)范围"},
        {"A_C", true, false, 0, false, "文件命名中包含图名(C)，但未点取图名(C)范围"},
        {"A_C", true, true, 0, true, ""},
        {"AA_T", false, false, 0, true, ""},
        {"CC_F", true, true, 1, false, "文件命名中包含信息2(F)，但图框信息录入时未录入信息2范围"},
        {"E", true, true, 0, false, "文件命名中包含信息1(E)，但未点取信息1(E)范围"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TK_Customization record;
        record.Naming_Rule = CString(c.rule);
        // Only the ranges at 0 and 2, for A and C, are set in this test, so E and F count as
        // missing in the rows that use them.
        if (c.a_set)
            record.Field_Ranges[0] = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
        if (c.c_set)
            record.Field_Ranges[2] = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
        // The old text has to go even when the rule passes: the passing rows expect an empty
        // message.
        CString message("stale");
        EXPECT_EQ(record.Check_Naming_Rule(message, c.wording), c.passes);
        EXPECT_EQ(message.ToUtf8(), c.message);
    }
}

// The number is start plus index, padded with zeros to the digits: 8 + 4 with three digits gives
// 012. Digits are a minimum, so 12 stays whole with one digit, and a huge setting ends at nine
// places. With the sequence off, number and suffix disappear but the prefix stays. Characters such
// as : and ? are dropped from prefix and suffix.
TEST(SheetNames, OutputNamesCarryTheSequenceSettings) {
    struct Case {
        int on;
        const char* prefix;
        int start;
        const char* suffix;
        int digits;
        int index;
        const char* name;
    };
    const Case cases[] = {
        {1, "", 1, "_", 2, 0, "01_建施03_A_A1_一层平面图"},
        {1, "P-", 8, "-", 3, 4, "P-012-建施03_A_A1_一层平面图"},
        {0, "P-", 8, "-", 3, 4, "P-建施03_A_A1_一层平面图"},
        {1, "a:b", 1, "?", 1, 11, "ab12建施03_A_A1_一层平面图"},
        {1, "", 1, "_", 2000000000, 0, "000000001_建施03_A_A1_一层平面图"},
    };
    for (const Case& c : cases) {
        TK_Library library;
        library.Sequence_On = c.on;
        library.Sequence_Prefix = CString(c.prefix);
        library.Sequence_Start = c.start;
        library.Sequence_Suffix = CString(c.suffix);
        library.Sequence_Digits = c.digits;
        EXPECT_EQ(Compose_Sheet_Output_Name(library, c.index, CString("建施03_A_A1_一层平面图")).ToUtf8(),
                  c.name);
    }
}

// Each [++} in the name becomes the separator, so a title of three parts shows it twice.
TEST(SheetNames, DisplayNamesShowTheTitleSeparator) {
    EXPECT_EQ(Sheet_Display_Name(CString("01_title1[++}title2"), CString("+")).ToUtf8(), "01_title1+title2");
    EXPECT_EQ(Sheet_Display_Name(CString("a[++}b[++}c"), CString("、")).ToUtf8(), "a、b、c");
}

} // namespace
