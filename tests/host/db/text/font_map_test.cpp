/*
 * Checks how font names from drawings are mapped to font families and then to installed font
 * files. The first test parses a small map held in the code, so its rules can be counted and
 * traced by hand. The later tests use the map shipped with the host, and the last one follows a
 * name through that map to a file, so it needs the Noto CJK fonts installed.
 */
#include "host/db/text/font_map.h"

#include <gtest/gtest.h>

namespace {

using host::text::FontMap;

TEST(FontMap, ParsesRulesAndLooksUpIgnoringCase) {
    const FontMap map = FontMap::Parse("# comment\n"
                                       "; another\n"
                                       "txt.shx = Family A\n"
                                       "宋体 = Family B\n"
                                       "*.shx = Family C\n"
                                       "no equals sign\n"
                                       " = no name\n"
                                       "empty.shx =\n"
                                       "* = Family D\n");
    // Only txt.shx, 宋体, *.shx and * become rules. Comments, a line without an equals sign, and
    // lines lacking a name or a family add nothing.
    EXPECT_EQ(map.size(), 4u);
    struct Case {
        std::u16string name;
        std::string family;
    };
    for (const Case& c :
         {Case{u"TXT.SHX", "Family A"}, Case{u"txt", "Family A"}, Case{u"C:\\Fonts\\Txt.shx", "Family A"},
          Case{u"/fonts/txt.shx", "Family A"}, Case{u"宋体", "Family B"}, Case{u"Zenkor_HZ.shx", "Family C"},
          Case{u"Zenkor_EN.SHX", "Family C"}, Case{u"empty.shx", "Family C"}, Case{u"Arial", ""},
          Case{u"foo.ttf", ""}, Case{u"", ""}}) {
        // A folder in front is ignored, and "txt" finds the rule for txt.shx. "empty.shx" made no
        // rule of its own, so *.shx catches it. Arial answers an empty string, not Family D:
        // Lookup leaves the "*" rule to defaultFamily().
        EXPECT_EQ(map.Lookup(c.name), c.family) << std::string(c.name.begin(), c.name.end());
    }
    EXPECT_EQ(map.defaultFamily(), "Family D");
}

TEST(FontMap, ShapeFontNamesEndInShx) {
    EXPECT_TRUE(host::text::IsShapeFontName(u"Zenkor_HZ.shx"));
    EXPECT_TRUE(host::text::IsShapeFontName(u"ROMANS.SHX"));
    EXPECT_TRUE(host::text::IsShapeFontName(u"C:\\fonts\\gbcbig.Shx"));
    EXPECT_FALSE(host::text::IsShapeFontName(u"simsun.ttc"));
    EXPECT_FALSE(host::text::IsShapeFontName(u"txt"));
    // The dot is part of the ending, so a bare "shx" is no shape font.
    EXPECT_FALSE(host::text::IsShapeFontName(u"shx"));
    EXPECT_FALSE(host::text::IsShapeFontName(u""));
}

TEST(FontMap, ShippedMapIsLoadedAndSendsUnknownShxNamesToTheDefault) {
    const FontMap& map = host::text::HostFontMap();
    EXPECT_EQ(map.Lookup(u"gbcbig.shx"), "Noto Sans CJK SC");
    EXPECT_EQ(map.Lookup(u"Zenkor_HZ.shx"), "Noto Sans CJK SC");
    EXPECT_EQ(map.Lookup(u"宋体"), "Noto Serif CJK SC");
    EXPECT_EQ(map.Lookup(u"simsun"), "Noto Serif CJK SC");
    EXPECT_EQ(map.defaultFamily(), "Noto Sans CJK SC");
}

TEST(FontMap, MissingFileIsAnEmptyResult) {
    EXPECT_FALSE(FontMap::Load("/nonexistent/fonts.map").has_value());
}

TEST(FontMap, HostNamesResolveToInstalledFontFiles) {
    const auto shx = host::text::ResolveHostFont(u"Zenkor_HZ.shx", false, false);
    ASSERT_TRUE(shx.has_value());
    EXPECT_NE(shx->path.find("NotoSansCJK"), std::string::npos) << shx->path;
    // An unknown typeface is not left to fontconfig's whim: it falls back to the map's default.
    const auto unknown = host::text::ResolveHostFont(u"No Such Typeface 12345", false, false);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(*unknown, *shx);
}

} // namespace
