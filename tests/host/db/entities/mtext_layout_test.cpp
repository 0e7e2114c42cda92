/*
 * Checks how the contents of a multiline text are parsed into paragraphs of formatted spans, and
 * how those spans are placed as lines in a column. The parsing tests pass content strings with a
 * fixed base format and compare the text, format and alignment that come out. The layout tests set
 * contents and height first, take the base format from the text, derive a column width from it,
 * and lay the text out after the width is set. The placed spans carry no line number, so helpers
 * regroup them by baseline before lines are compared. Most column widths are measured from sample
 * strings, so the cases do not hang on the advance widths of one font.
 */
#include "host/db/entities/mtext_layout.h"

#include "host/db/entities/mtext.h"
#include "host/db/text/text_metrics.h"
#include "host/db/work_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using host::ent::MTextFormat;
using host::ent::MTextParagraph;
using host::ent::ParseMTextRuns;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

// The height is what a relative height code multiplies, and the font file is what must come back
// after a group, so the tests below rely on both values.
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
    const std::vector<host::ent::MTextSpan>& spans = paragraphs[0].spans;
    // Fatal, since the checks below index spans up to 9. Each letter from a to j is a span of its
    // own because the format changes between neighbours.
    ASSERT_EQ(spans.size(), 10u);
    const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"};
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].text, texts[i]) << i;
    EXPECT_EQ(spans[1].format.font.typeface, u"DejaVu Sans");
    EXPECT_TRUE(spans[1].format.font.bold);
    EXPECT_FALSE(spans[1].format.font.italic);
    // The x makes the code a factor: 2 times the base height 2.5 is 5. Without it the number is
    // the height itself, as in the 7 of the next span.
    EXPECT_DOUBLE_EQ(spans[2].format.height, 5.0);
    EXPECT_DOUBLE_EQ(spans[3].format.height, 7.0);
    EXPECT_DOUBLE_EQ(spans[4].format.widthFactor, 0.5);
    // Fatal, because reading through an empty optional is undefined. An empty colour is what a
    // span without a colour code has, as the last span shows.
    ASSERT_TRUE(spans[5].format.color.has_value());
    EXPECT_EQ(spans[5].format.color->colorIndex(), 1);
    ASSERT_TRUE(spans[6].format.color.has_value());
    EXPECT_EQ(spans[6].format.color->blue(), 255);
    EXPECT_EQ(spans[6].format.color->red(), 0);
    // The code gives degrees and the format keeps radians: 15 becomes about 0.2618.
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
    // A stacked fraction joins the text before it, so a 1 followed by the stack 1/2 reads 11/2,
    // and the separators ^ and # come out as a slash too. Codes with a missing or unusable value
    // are swallowed and still leave one paragraph, with empty text. Unclosed braces and a lone
    // backslash at the end cost no other characters.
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
            for (const auto& span : paragraph.spans)
                text += span.text;
            plain.push_back(text);
        }
        // The message gives the length of the contents to tell the cases apart, as a UTF-16 string
        // cannot be written to the narrow stream.
        EXPECT_EQ(plain, c.paragraphs) << std::u16string(c.contents).size();
        for (const MTextParagraph& paragraph : paragraphs)
            for (const auto& span : paragraph.spans) {
                // None of the contents holds a height or slant code that takes effect, so the base
                // values must survive everywhere, in the spans of a stacked fraction too.
                EXPECT_DOUBLE_EQ(span.format.height, 2.5);
                EXPECT_DOUBLE_EQ(span.format.oblique, 0.0);
            }
    }
}

TEST(MTextRuns, AParagraphCodesAlignmentHoldsUntilTheNextCodeThatGivesOne) {
    using A = host::ent::MTextAlignment;
    struct Case {
        const char* what;
        const char16_t* contents;
        std::vector<A> alignments; // of each paragraph
    };
    // The letter after q names the alignment: c, l, r, j or d. It may follow other settings, as in
    // the code where indents and tab stops come before qd. A code at the end of a paragraph still
    // aligns all of it, so a paragraph's alignment is not settled until its last code has been
    // read.
    const Case cases[] = {
        {"no code: the attachment decides", u"a\\Pb", {A::ByAttachment, A::ByAttachment}},
        {"a code holds for the paragraphs after it",
         u"\\pxqc;a\\Pb\\P\\pql;c",
         {A::Centre, A::Centre, A::Left}},
        {"a group's end does not end it", u"{\\pxqr;a}\\Pb", {A::Right, A::Right}},
        {"a code within or at the end of a paragraph aligns the whole of it",
         u"a\\pqj;\\Pb\\pxi-3,l3,t4,8,qd;",
         {A::Justified, A::Distributed}},
        {"a code without an alignment keeps the one in force",
         u"\\pqc;a\\P\\pxi0.5,l1;b",
         {A::Centre, A::Centre}},
        {"an unknown or missing alignment changes nothing",
         u"\\pxqz;a\\P\\pxq;b\\P\\p",
         {A::ByAttachment, A::ByAttachment, A::ByAttachment}},
    };
    for (const Case& c : cases) {
        const std::vector<MTextParagraph> paragraphs = ParseMTextRuns(c.contents, Base());
        std::vector<A> alignments;
        std::u16string shown;
        for (const MTextParagraph& paragraph : paragraphs) {
            alignments.push_back(paragraph.alignment);
            for (const auto& span : paragraph.spans)
                shown += span.text;
        }
        EXPECT_EQ(alignments, c.alignments) << c.what;
        // The codes show nothing.
        EXPECT_EQ(shown.find_first_not_of(u"abc"), std::u16string::npos) << c.what;
    }
}

// The lines of a laid-out text, top first: its spans joined by their baseline.
std::vector<std::u16string> LinesOf(const std::vector<host::ent::PlacedSpan>& placed) {
    // Spans are joined when their y is exactly equal, with no rounding, so the layout has to give
    // all pieces of a line the identical baseline, also when their heights differ.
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
    // A sample measuring 10 units gives a column of 10.2. The margin keeps rounding from wrapping
    // the sample, is too small for another character of the samples used here, and leaves a full
    // line the free width that the alignment test asks for.
    return host::text::MeasureText(base.font, sample).advance * base.height * base.widthFactor * 1.02;
}

TEST(MTextLayout, LatinWordsStayWholeAndCjkTextBreaksAtAnyCharacter) {
    struct Case {
        const char* what;
        const wchar_t* contents;
        const char16_t* column; // the text the column is as wide as
        std::vector<std::u16string> lines;
    };
    // In the last case the E alone would still fit beside the two Chinese characters, but the word
    // is not split, so all of it moves down. A word wider than the column gets a line to itself
    // and sticks out rather than being cut.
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
        // Taken after the height is set and before the width, since ColumnOf scales the sample by
        // the height in this format.
        const MTextFormat base = host::ent::MTextBaseFormat(mtext);
        ASSERT_EQ(mtext.setWidth(ColumnOf(base, c.column)), Acad::eOk) << c.what;
        EXPECT_EQ(LinesOf(host::ent::LayOutMText(mtext, base)), c.lines) << c.what;
        // The drawing's own layout (extents, explode) wraps the same way.
        std::vector<std::u16string> own = mtext.layoutLines();
        EXPECT_EQ(own, c.lines) << c.what;
    }
}

// A paragraph of 200,000 characters some 20,000 to a line: it is wrapped in one pass over its
// characters, each measured once and counted as a letter laid out, into lines that each fit the
// column, words whole, that give the paragraph back joined at the blanks they broke at.
TEST(MTextLayout, ALongParagraphIsWrappedInOnePassItsLettersCounted) {
    std::u16string paragraph;
    // Each round adds 8 characters: two Chinese ones, five digits and a blank. After 25,000 rounds
    // the size is 200,000 and the numbers have run from 10000 to 34999, so they keep five digits
    // and none repeats; a lost or swapped word would show in the comparison at the end. Dropping
    // the last blank leaves 199,999.
    for (int k = 0; paragraph.size() < 200'000; ++k) {
        const std::string digits = std::to_string(10000 + k);
        paragraph += u"图纸" + std::u16string(digits.begin(), digits.end()) + u" ";
    }
    paragraph.pop_back();
    AcDbMText mtext;
    ASSERT_EQ(mtext.setContents(CString(paragraph)), Acad::eOk);
    ASSERT_EQ(mtext.setTextHeight(0.02), Acad::eOk);
    // A width of 400 at height 0.02 leaves room for an advance of 20,000 text heights in a line.
    ASSERT_EQ(mtext.setWidth(400), Acad::eOk);
    std::vector<std::u16string> lines;
    std::uint64_t spent = 0;
    {
        // The budget is not passed to the layout; being open in this scope is enough for the work
        // to be counted against it. Its limit is the largest value and its stop callback returns
        // false, so it measures without cutting the layout short. The scope ends right after the
        // count is read.
        host::WorkBudget budget(UINT64_MAX, [] { return false; });
        lines = mtext.layoutLines();
        spent = budget.Spent();
    }
    EXPECT_GE(lines.size(), 5u);
    EXPECT_GE(spent, host::kLetterWork * paragraph.size());
    // Together the two bounds pin down a single pass: the lower one shows that the letters are
    // counted, the upper one leaves room for less than a second full pass on top. Measuring a line
    // again from its start for each character added would go far beyond it.
    EXPECT_LE(spent, 2 * host::LetterWork(paragraph.size()));
    // Lines break at blanks, which neither keeps, or between Chinese characters.
    std::u16string joined;
    for (const std::u16string& line : lines) {
        EXPECT_LE(host::text::MeasureText(host::text::FontSpec{}, line).advance * 0.02, 400);
        EXPECT_NE(line.front(), u' ');
        EXPECT_NE(line.back(), u' ');
        joined += line;
    }
    // Blanks at the breaks are gone from the lines while those inside a line remain, so they are
    // taken out of both strings before comparing.
    std::erase(paragraph, u' ');
    std::erase(joined, u' ');
    // Compared as a plain condition, so that a failure does not print two strings of 175,000
    // characters.
    EXPECT_TRUE(joined == paragraph);
}

// A laid-out line: where its first piece starts, where its last ends, and the gaps between pieces.
struct Placed_Line {
    double start = 0;
    double end = 0;
    std::vector<double> gaps;
    std::u16string text;
};

// Uses the span's own font, height and width factor, so lines of mixed formats measure correctly.
// An advance of 1.5 at height 2.5 and factor 1 is 3.75 units.
double AdvanceOf(const host::ent::PlacedSpan& placed) {
    const MTextFormat& format = placed.span.format;
    return host::text::MeasureText(format.font, placed.span.text).advance * format.height *
           format.widthFactor;
}

// The map holds pointers into the caller's list, but the lines returned hold copies, so a
// temporary list may be passed. Spans of a line must come from left to right, because the first
// gives the start and the last the end.
std::vector<Placed_Line> PlacedLines(const std::vector<host::ent::PlacedSpan>& placed) {
    std::map<double, std::vector<const host::ent::PlacedSpan*>, std::greater<>> byBaseline;
    for (const host::ent::PlacedSpan& span : placed)
        byBaseline[span.y].push_back(&span);
    std::vector<Placed_Line> lines;
    for (const auto& [y, spans] : byBaseline) {
        Placed_Line line;
        line.start = spans.front()->x;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // At this point the line's end is still that of the piece before, so the gap has to be
            // taken before the end moves on. Pieces at 0, 3 wide, and at 5, 2 wide, give a gap of
            // 2 and an end of 7.
            if (i > 0)
                line.gaps.push_back(spans[i]->x - line.end);
            line.end = spans[i]->x + AdvanceOf(*spans[i]);
            line.text += spans[i]->span.text;
        }
        lines.push_back(line);
    }
    return lines;
}

// Lines that are not stretched sit in the column as their paragraph's alignment, or the attachment,
// puts them: left, centred or right of the column's width, each wrapped line on its own.
TEST(MTextLayout, AlignedParagraphsSitLeftCentredOrRightInTheColumn) {
    struct Case {
        const char* what;
        AcDbMText::AttachmentPoint attachment;
        const wchar_t* contents;
        const char16_t* column;  // the text the column is as wide as; null: 100 units
        std::vector<int> halves; // of each line's free width left of it
    };
    const Case cases[] = {
        {"centred, right, left, and left kept",
         AcDbMText::kTopLeft,
         L"\\pxqc;AB\\P\\pxqr;AB\\P\\pql;AB\\PAB",
         nullptr,
         {1, 2, 0, 0}},
        {"without a code the attachment decides", AcDbMText::kTopCenter, L"AB\\PAB", nullptr, {1, 1}},
        {"a code overrides the attachment's side",
         AcDbMText::kBottomRight,
         L"\\pql;AB\\P\\pqc;AB",
         nullptr,
         {0, 1}},
        {"each wrapped line of a right paragraph sits right",
         AcDbMText::kMiddleLeft,
         L"\\pxqr;中文排版测",
         u"中文排",
         {2, 2}},
        {"the last line of a justified paragraph sits left", AcDbMText::kTopRight, L"\\pqj;AB", nullptr, {0}},
    };
    for (const Case& c : cases) {
        AcDbMText mtext;
        mtext.setContents(c.contents);
        mtext.setTextHeight(2.5);
        ASSERT_EQ(mtext.setAttachment(c.attachment), Acad::eOk) << c.what;
        const MTextFormat base = host::ent::MTextBaseFormat(mtext);
        const double width = c.column != nullptr ? ColumnOf(base, c.column) : 100;
        ASSERT_EQ(mtext.setWidth(width), Acad::eOk) << c.what;
        const std::vector<Placed_Line> lines = PlacedLines(host::ent::LayOutMText(mtext, base));
        ASSERT_EQ(lines.size(), c.halves.size()) << c.what;
        // The column's left edge, by the attachment's column.
        const double left = -width * ((static_cast<int>(c.attachment) - 1) % 3) / 2.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double used = lines[i].end - lines[i].start;
            // A line that filled the column would start at the same place under any alignment, so
            // some free width is required for the next check to mean something.
            EXPECT_GT(width - used, 0.1) << c.what << ": line " << i;
            EXPECT_NEAR(lines[i].start, left + (width - used) * c.halves[i] / 2.0, 1e-6)
                << c.what << ": line " << i;
        }
    }
}

// A justified paragraph's lines but its last reach both edges of the column, the space spread
// evenly over their blanks (between their characters when they have none); a distributed
// paragraph's lines, its last too, are spread between their characters.
TEST(MTextLayout, JustifiedAndDistributedLinesReachBothEdgesOfTheColumn) {
    struct Case {
        const char* what;
        const wchar_t* contents;
        const char16_t* column;
        std::vector<std::u16string> lines;
        std::vector<bool> stretched;
        std::vector<std::size_t> gaps; // between the pieces of each stretched line
    };
    // Gaps lie between pieces: three words make two, four Chinese characters three, and two
    // characters one. The 0 given for a line that is not stretched is a placeholder and is not
    // compared.
    const Case cases[] = {
        {"justified at blanks",
         L"\\pqj;AAA BB CC DDDD",
         u"AAA BB CCX",
         {u"AAA BB CC", u"DDDD"},
         {true, false},
         {2, 0}},
        {"justified CJK text between characters",
         L"\\pxqj;中文排版测试",
         u"中文排版",
         {u"中文排版", u"测试"},
         {true, false},
         {3, 0}},
        {"distributed, the last line too",
         L"\\pqd;中文排版\\P测试",
         u"中文排版X",
         {u"中文排版", u"测试"},
         {true, true},
         {3, 1}},
    };
    for (const Case& c : cases) {
        AcDbMText mtext;
        mtext.setContents(c.contents);
        mtext.setTextHeight(2.5);
        const MTextFormat base = host::ent::MTextBaseFormat(mtext);
        const double width = ColumnOf(base, c.column);
        ASSERT_EQ(mtext.setWidth(width), Acad::eOk) << c.what;
        const std::vector<Placed_Line> lines = PlacedLines(host::ent::LayOutMText(mtext, base));
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]) << c.what << ": line " << i;
            // No attachment is set here, and the column's left edge is at 0, so a stretched line
            // ends at the full width.
            EXPECT_NEAR(lines[i].start, 0, 1e-9) << c.what << ": line " << i;
            if (!c.stretched[i]) {
                EXPECT_LT(lines[i].end, width - 0.1) << c.what << ": line " << i;
                // A line that is not stretched has no spread to check, and its gap count is left
                // out as well.
                continue;
            }
            EXPECT_NEAR(lines[i].end, width, 1e-6) << c.what << ": line " << i;
            ASSERT_EQ(lines[i].gaps.size(), c.gaps[i]) << c.what << ": line " << i;
            for (const double gap : lines[i].gaps) {
                // The blanks belong to the pieces, as the joined text above still has them, so a
                // gap is the space added on top of them. With 1.2 units free, two gaps would be
                // 0.6 each.
                EXPECT_GT(gap, 0) << c.what << ": line " << i;
                EXPECT_NEAR(gap, lines[i].gaps.front(), 1e-9) << c.what << ": line " << i;
            }
        }
    }
}

} // namespace
