/*
 * Checks the boxes and advances that text measuring returns, in units where a capital letter is 1
 * high and the baseline is at 0. Most expectations are ranges or relations between two
 * measurements, since exact widths depend on the fonts installed. Exact equality is asked where
 * two calls must end up with the same faces, as with fallbacks and shared font objects.
 */
#include "host/db/text/font_map.h"
#include "host/db/text/text_metrics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using host::text::FontSpec;
using host::text::MeasureText;
using host::text::TextBox;

// The reference font of these tests: a main shape font, a big font for Chinese, no typeface, and
// not bold.
const FontSpec kShx{u"Zenkor_EN.shx", u"Zenkor_HZ.shx", u"", false, false};

void ExpectSameBox(const TextBox& a, const TextBox& b) {
    EXPECT_DOUBLE_EQ(a.left, b.left);
    EXPECT_DOUBLE_EQ(a.right, b.right);
    EXPECT_DOUBLE_EQ(a.bottom, b.bottom);
    EXPECT_DOUBLE_EQ(a.top, b.top);
    EXPECT_DOUBLE_EQ(a.advance, b.advance);
}

struct FontCase {
    const char* name;
    FontSpec font;
};

class CapitalHeight : public testing::TestWithParam<FontCase> {};

TEST_P(CapitalHeight, CapitalsAreOneHighOnTheBaseline) {
    // These letters have flat tops and feet, so their box shows the scaling without overshoot and
    // can be held to 0.005, against 0.04 for the round ones below.
    const TextBox flat = MeasureText(GetParam().font, u"HEF");
    EXPECT_NEAR(flat.top, 1.0, 0.005);
    EXPECT_NEAR(flat.bottom, 0.0, 0.005);
    // Round letters overshoot the capital height a little.
    const TextBox box = MeasureText(GetParam().font, u"ABC");
    EXPECT_NEAR(box.top, 1.0, 0.04);
    EXPECT_NEAR(box.bottom, 0.0, 0.04);
    EXPECT_NEAR(box.left, 0.0, 0.15);
    EXPECT_GT(box.right, 1.5);
    EXPECT_LT(box.right, 3.5);
    EXPECT_GE(box.advance, box.right);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, CapitalHeight,
                         testing::Values(FontCase{"Shx", kShx}, FontCase{"DefaultStyle", FontSpec{}},
                                         FontCase{"TrueTypeFile", {u"simsun.ttc", u"", u"", false, false}},
                                         FontCase{"ChineseTypeface", {u"", u"", u"宋体", false, false}},
                                         FontCase{"BoldTypeface", {u"", u"", u"SimHei", true, false}}),
                         [](const testing::TestParamInfo<FontCase>& info) { return info.param.name; });

TEST(MeasureText, WiderTextMeasuresWider) {
    EXPECT_GT(MeasureText(kShx, u"W").advance, MeasureText(kShx, u"i").advance);
    EXPECT_GT(MeasureText(kShx, u"ABCD").right, MeasureText(kShx, u"ABC").right);
}

TEST(MeasureText, WidthGrowsLinearlyWithEqualGlyphs) {
    const TextBox one = MeasureText(kShx, u"M");
    const TextBox four = MeasureText(kShx, u"MMMM");
    EXPECT_NEAR(four.advance, 4 * one.advance, 1e-9);
    // The ink runs from the left edge of the first glyph to the right edge of the last, which
    // starts three advances later. With an advance of 1.0 and ink 0.8 wide, four glyphs span 3.8.
    EXPECT_NEAR(four.right - four.left, (one.right - one.left) + 3 * one.advance, 1e-9);
    EXPECT_DOUBLE_EQ(four.top, one.top);
}

TEST(MeasureText, DescendersReachBelowTheBaseline) {
    const TextBox box = MeasureText(kShx, u"ggg");
    EXPECT_LT(box.bottom, -0.1);
    EXPECT_GT(box.bottom, -0.6);
}

TEST(MeasureText, ChineseGlyphsAreAboutOneEmEachAndRiseAboveCapitals) {
    const double em = host::text::EmSize(kShx);
    // The unit is the capital height, and capitals fill only part of the em square, so the em is
    // larger than 1.
    EXPECT_GT(em, 1.0);
    const TextBox box = MeasureText(kShx, u"图框");
    EXPECT_NEAR(box.advance, 2 * em, 0.02 * em);
    EXPECT_GT(box.top, 1.0);
    EXPECT_LT(box.top, 1.3);
    EXPECT_LT(box.bottom, 0.0);
}

TEST(MeasureText, EmptyTextHasAZeroBoxAndSpacesHaveWidthButNoHeight) {
    const TextBox empty = MeasureText(kShx, u"");
    ExpectSameBox(empty, TextBox{});
    const TextBox spaces = MeasureText(kShx, u"   ");
    EXPECT_GT(spaces.advance, 0.0);
    // Blanks have no ink, yet the right edge follows the advance, so trailing blanks count in the
    // width of the box.
    EXPECT_DOUBLE_EQ(spaces.right, spaces.advance);
    EXPECT_DOUBLE_EQ(spaces.top, 0.0);
    EXPECT_DOUBLE_EQ(spaces.bottom, 0.0);
}

TEST(MeasureText, MissingFontsFallBackToTheDefaultFont) {
    ExpectSameBox(MeasureText({u"NoSuchFont.shx", u"NoSuchBig.shx", u"", false, false}, u"Ab图"),
                  MeasureText(kShx, u"Ab图"));
    // Only a box with some width and height is asked for here, not one equal to that of the
    // reference font.
    const TextBox box = MeasureText({u"", u"", u"No Such Typeface 12345", false, false}, u"Ab图");
    EXPECT_GT(box.right, box.left);
    EXPECT_GT(box.top, box.bottom);
}

TEST(MeasureText, ChineseComesFromTheBigFontWhenTheMainFontLacksIt) {
    // Without this font the fallback under test could not be told apart from the default font, so
    // the test is skipped rather than failed.
    if (!host::text::MatchFontFile("DejaVu Sans", false, false, true)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const FontSpec latinOnly{u"", u"gbcbig.shx", u"DejaVu Sans", false, false};
    const TextBox chinese = MeasureText(latinOnly, u"图");
    // The character must be as wide as with the reference font, so the Latin main font may not
    // change the scale of the big font's glyphs.
    EXPECT_NEAR(chinese.advance, MeasureText(kShx, u"图").advance, 1e-9);
}

TEST(MeasureText, BrokenUtf16AndControlCharactersDoNotFail) {
    // Built unit by unit, because a string literal cannot spell a lone surrogate. The text must
    // come out wider than "AB", so the two odd units are not both dropped without width.
    const TextBox box = MeasureText(kShx, std::u16string{u'A', char16_t(0xD800), u'\n', u'B'});
    EXPECT_GT(box.advance, MeasureText(kShx, u"AB").advance);
    EXPECT_GT(box.top, 0.95);
}

TEST(MeasureText, ASharedFontIsMeasuredWithItsOwnFacesWhateverCameBefore) {
    // A font object measured again is found by its address: alternating fonts, and a new font
    // object after the last one is gone, must each get their own faces.
    const FontSpec wide{u"simsun.ttc", u"", u"", false, false};
    auto shx = std::make_shared<const FontSpec>(kShx);
    const auto other = std::make_shared<const FontSpec>(wide);
    // The second round measures both objects again at addresses already seen, each time just after
    // the other font.
    for (int round = 0; round < 2; ++round) {
        ExpectSameBox(MeasureText(shx, u"Wig图"), MeasureText(kShx, u"Wig图"));
        ExpectSameBox(MeasureText(other, u"Wig图"), MeasureText(wide, u"Wig图"));
    }
    // Letting go of the first object allows the next make_shared to reuse its address for a
    // different font, where faces remembered by address alone would be wrong.
    shx.reset();
    const auto replaced = std::make_shared<const FontSpec>(wide);
    ExpectSameBox(MeasureText(replaced, u"Wig图"), MeasureText(wide, u"Wig图"));
}

TEST(MTextLineDistance, SingleSpacingIsFiveThirdsOfTheHeight) {
    // 3.0 × 5/3 × 1.0 = 5.0; the spacing factor 1.5 below scales that to 7.5.
    EXPECT_DOUBLE_EQ(host::text::MTextLineDistance(3.0, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(host::text::MTextLineDistance(3.0, 1.5), 7.5);
}

} // namespace
