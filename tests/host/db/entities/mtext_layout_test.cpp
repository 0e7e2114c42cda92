#include "host/db/entities/mtext_layout.h"

#include "host/db/entities/mtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using host::ent::MTextFormat;
using host::ent::MTextParagraph;
using host::ent::ParseMTextRuns;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

MTextFormat Base() {
    MTextFormat base;
    base.font.fileName = u"txt.shx";
    base.height = 2.5;
    return base;
}

TEST(MTextRuns, FormatCodesChangeTheSpansFormatUntilTheGroupEnds) {
    const std::vector<MTextParagraph> paragraphs = ParseMTextRuns(
        u"a{\\fDejaVu "
        u"Sans|b1|i0;b}{\\H2x;c}{\\H7;d}{\\W0.5;e}{\\C1;f}{\\c255;g}{\\Q15;h}{\\Fsimplex,gbcbig;i}j",
        Base());
    ASSERT_EQ(paragraphs.size(), 1u);
    const MTextParagraph& spans = paragraphs[0];
    ASSERT_EQ(spans.size(), 10u);
    const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"};
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].text, texts[i]) << i;
    EXPECT_EQ(spans[1].format.font.typeface, u"DejaVu Sans");
    EXPECT_TRUE(spans[1].format.font.bold);
    EXPECT_FALSE(spans[1].format.font.italic);
    EXPECT_DOUBLE_EQ(spans[2].format.height, 5.0);
    EXPECT_DOUBLE_EQ(spans[3].format.height, 7.0);
    EXPECT_DOUBLE_EQ(spans[4].format.widthFactor, 0.5);
    ASSERT_TRUE(spans[5].format.color.has_value());
    EXPECT_EQ(spans[5].format.color->colorIndex(), 1);
    ASSERT_TRUE(spans[6].format.color.has_value());
    EXPECT_EQ(spans[6].format.color->blue(), 255);
    EXPECT_EQ(spans[6].format.color->red(), 0);
    EXPECT_NEAR(spans[7].format.oblique, 15 * kDegree, 1e-12);
    EXPECT_EQ(spans[8].format.font.fileName, u"simplex");
    EXPECT_EQ(spans[8].format.font.bigFontFileName, u"gbcbig");
    // After the groups the base format is back.
    EXPECT_DOUBLE_EQ(spans[9].format.height, 2.5);
    EXPECT_FALSE(spans[9].format.color.has_value());
    EXPECT_EQ(spans[9].format.font.fileName, u"txt.shx");
}

TEST(MTextRuns, BreaksFractionsEscapesAndDamagedCodesReadAsText) {
    struct Case {
        const char16_t* contents;
        std::vector<std::u16string> paragraphs; // the plain text of each paragraph
    };
    const Case cases[] = {
        {u"one\\Ptwo\\Nthree", {u"one", u"two", u"three"}},
        {u"1\\S1/2;\" and \\S3^4; and \\S5#8;", {u"11/2\" and 3/4 and 5/8"}},
        {u"\\{a\\}\\\\b\\~c\\U+4E2D%%d", {u"{a}\\b c中°"}},
        {u"\\LUnder\\l\\A1;\\T1.2;\\pi0.5;x", {u"Underx"}},
        {u"\\H;\\Habc;\\Q90;\\C-3;\\fx", {u""}},
        {u"{{{{unbalanced}", {u"unbalanced"}},
        {u"tail\\", {u"tail"}},
    };
    for (const Case& c : cases) {
        const std::vector<MTextParagraph> paragraphs = ParseMTextRuns(c.contents, Base());
        std::vector<std::u16string> plain;
        for (const MTextParagraph& paragraph : paragraphs) {
            std::u16string text;
            for (const auto& span : paragraph)
                text += span.text;
            plain.push_back(text);
        }
        EXPECT_EQ(plain, c.paragraphs) << std::u16string(c.contents).size();
        for (const MTextParagraph& paragraph : paragraphs)
            for (const auto& span : paragraph) {
                EXPECT_DOUBLE_EQ(span.format.height, 2.5);
                EXPECT_DOUBLE_EQ(span.format.oblique, 0.0);
            }
    }
}

// The lines of a laid-out text, top first: its spans joined by their baseline.
std::vector<std::u16string> LinesOf(const std::vector<host::ent::PlacedSpan>& placed) {
    std::map<double, std::u16string, std::greater<>> lines;
    for (const host::ent::PlacedSpan& span : placed)
        lines[span.y] += span.span.text;
    std::vector<std::u16string> out;
    for (const auto& [y, text] : lines)
        out.push_back(text);
    return out;
}

// A column as wide as `sample` is in the text's format, and a little more.
double ColumnOf(const MTextFormat& base, std::u16string_view sample) {
    return host::text::MeasureText(base.font, sample).advance * base.height * base.widthFactor * 1.02;
}

TEST(MTextLayout, LatinWordsStayWholeAndCjkTextBreaksAtAnyCharacter) {
    struct Case {
        const char* what;
        const wchar_t* contents;
        const char16_t* column; // the text the column is as wide as
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"a word wider than the column overflows on its own line", L"ECF80", u"ECF", {u"ECF80"}},
        {"two words, the second wider than the column", L"TWO WORDS", u"TWO", {u"TWO", u"WORDS"}},
        {"a long word between short ones", L"A ECF80 B", u"A", {u"A", u"ECF80", u"B"}},
        {"a CJK line breaks between any two characters",
         L"中文排版测试",
         u"中文",
         {u"中文", u"排版", u"测试"}},
        {"a Latin word after CJK text stays whole", L"图号ECF80", u"图号E", {u"图号", u"ECF80"}},
    };
    for (const Case& c : cases) {
        AcDbMText mtext;
        mtext.setContents(c.contents);
        mtext.setTextHeight(2.5);
        const MTextFormat base = host::ent::MTextBaseFormat(mtext);
        ASSERT_EQ(mtext.setWidth(ColumnOf(base, c.column)), Acad::eOk) << c.what;
        EXPECT_EQ(LinesOf(host::ent::LayOutMText(mtext, base)), c.lines) << c.what;
        // The drawing's own layout (extents, explode) wraps the same way.
        std::vector<std::u16string> own = mtext.layoutLines();
        EXPECT_EQ(own, c.lines) << c.what;
    }
}

} // namespace
