// Where multiline text wraps: Latin words stay whole (a word wider than the column overflows on a
// line of its own), CJK text breaks at any character, a surrogate pair is never cut.
#include "host/db/text/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineBreaks, LatinBreaksAtBlanksCjkAnywhere) {
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t fits; // units that fit the column
        std::size_t end;  // where the first line ends (its trailing blanks are dropped by the caller)
    };
    const Case cases[] = {
        {"a word wider than the column overflows whole", u"ECF80", 2, 5},
        {"the word that does not fit moves to the next line", u"TWO WORDS", 5, 4},
        {"a blank after what fits needs no room", u"TWO WORDS", 3, 4},
        {"a long word after a short one: the short one alone", u"AB ECF80 CD", 4, 3},
        {"the long word on its own line, the next word after it", u"ECF80 CD", 3, 6},
        {"everything fits", u"TWO WORDS", 9, 9},
        {"CJK breaks at the first character that does not fit", u"中文排版测试", 2, 2},
        {"a Latin word after CJK stays whole", u"图号ECF80", 3, 2},
        {"CJK after a Latin word may start a line", u"ECF80图号", 5, 5},
        {"full-width punctuation breaks like CJK", u"图，号", 2, 2},
        {"a surrogate pair is not cut", u"\U00020000\U00020001", 1, 2},
        {"leading blanks are not a line of their own", u"   ECF80 CD", 2, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::text::LineEnd(c.text, c.fits), c.end) << c.what;
}

TEST(LineBreaks, NoBreakInsideAWordOrBeforeABlank) {
    const std::u16string text = u"AB CD中E";
    const bool allowed[] = {false, false, false, true, false, true, true};
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(host::text::BreakAllowedBefore(text, i), allowed[i]) << i;
}

} // namespace
