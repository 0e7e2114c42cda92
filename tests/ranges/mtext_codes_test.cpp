// The format-code stripper of multiline texts.

#include "ranges/mtext_codes.h"

#include <gtest/gtest.h>

namespace {

// Strip_MText_Codes edits the string in place. A paragraph break stays as backslash P, even when
// digits follow it. A parameter code without its closing semicolon, an unknown letter and a lone
// final backslash come back unchanged. A stacked fraction gains no space in front, so 1 followed
// by 1^2 reads 11/2.
TEST(MTextCodes, CodesGoAndParagraphsStay) {
    const struct {
        const char* raw;
        const char* stripped;
    } cases[] = {
        {"{\\fSimSun|b0;Title}", "Title"},
        {"\\A1;x", "x"},
        {"a\\Pb", "a\\Pb"},
        {"建施\\P03", "建施\\P03"},
        {"{\\fSimSun|b0|i0|c134;标题}\\P第二行\\P\\C1;红色", "标题\\P第二行\\P红色"},
        {"\\H2.5x;\\W0.8;\\Q15;\\T1.1;\\c255;\\pxi-3,l3;宽", "宽"},
        {"\\LUnder\\l \\OOver\\o \\Kstrike\\k", "Under Over strike"},
        {"a\\~b", "a b"},
        {"C:\\\\dir \\{x\\}", "C:\\dir {x}"},
        {"{{nested}} groups", "nested groups"},
        {"1\\S1^2;\" and \\S3/4;", "11/2\" and 3/4"},
        {"\\U+4E2D文", "中文"},
        {"\\H2.5 no end", "\\H2.5 no end"},
        {"tail\\", "tail\\"},
        {"\\Zunknown", "\\Zunknown"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        CString text(c.raw);
        Strip_MText_Codes(text);
        EXPECT_EQ(text.ToUtf8(), c.stripped);
    }
}

} // namespace
