#include "host/db/dxf/text_codec.h"

#include "host/db/database.h"
#include "host/db/dxf/read_context.h"

#include <gtest/gtest.h>

#include <string>

namespace host::dxf {
namespace {

TEST(TextCodec, CodecFollowsVersionAndCodePage) {
    EXPECT_TRUE(CodecFor("AC1021", "ANSI_1252").utf8);
    EXPECT_TRUE(CodecFor("AC1032", "").utf8);
    const TextCodec old = CodecFor("AC1015", "ANSI_936");
    EXPECT_FALSE(old.utf8);
    EXPECT_EQ(old.codePage, 936);
    EXPECT_EQ(CodecFor("AC1018", "ansi_1252").codePage, 1252);
    EXPECT_EQ(CodePageFromDxfName("ANSI_x"), 0);
}

TEST(TextCodec, DecodesEscapes) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"\\U+4E2D\\U+6587", u"中文"},
        {u"a\\u+0041b", u"aAb"},
        {u"\\U+12", u"\\U+12"},                            // too short: kept
        {u"\\U+ZZZZ", u"\\U+ZZZZ"},                        // not hexadecimal: kept
        {u"\\M+5D6D0", u"中"},                             // GB2312 bytes D6 D0
        {u"\\P line", u"\\P line"},                        // other backslash codes untouched
        {u"\\P\\U+4E2D\\Pa\\M+5D6D0\\", u"\\P中\\Pa中\\"}, // runs between escapes kept whole
        {u"\\U+4E2D\\U+", u"中\\U+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEscapes(c.in), c.out);
}

TEST(TextCodec, AnEntitysStringEndsAtAnEscapedNulAndALoneSurrogateReadsAsReplacement) {
    AcDbDatabase db(false, true);
    ReadContext ctx(db);
    ctx.codec = CodecFor("AC1021", "");
    struct Case {
        std::string raw;
        std::u16string kept;
    };
    const Case cases[] = {
        {"a\\U+0000b", u"a"},
        {"x\\U+D800y", u"x\uFFFDy"},
        {"\\U+DC00\\U+D83D\\U+DE00", u"\uFFFD\U0001F600"},
        {"\\U+D83D", u"\uFFFD"},
        {"\xE5\x9B\xBE \\P", u"图 \\P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctx.string(c.raw).Utf16(), c.kept) << c.raw;
    // Names end there too: one that is a NUL alone is empty, as what keeps it sees it.
    EXPECT_EQ(ctx.wide("a\\U+0000b"), L"a");
    EXPECT_EQ(ctx.wide(std::string("\0T", 2)), L"");
}

TEST(TextCodec, DecodesCodePageBytes) {
    const std::string gbk = "\xD6\xD0\xCE\xC4 \\U+00B0";
    EXPECT_EQ(DecodeText(gbk, TextCodec{936, false}), u"中文 °");
    EXPECT_EQ(DecodeText("\xE4\xB8\xAD", TextCodec{936, true}), u"中");
}

TEST(TextCodec, EncodesInCodePageElseAsEscape) {
    const TextCodec gbk{936, false};
    EXPECT_EQ(EncodeText(u"中文", gbk), "\xD6\xD0\xCE\xC4");
    // é has a GBK form; U+1F600 has none and is escaped, one escape per UTF-16 unit.
    EXPECT_EQ(EncodeText(u"中\u00e9", gbk), "\xD6\xD0\xA8\xA6");
    EXPECT_EQ(EncodeText(u"x\U0001F600", gbk), "x\\U+D83D\\U+DE00");
    EXPECT_EQ(DecodeText(EncodeText(u"中\U0001F600文", gbk), gbk), u"中\U0001F600文");
    // Control characters but the tab are escaped too; a piece of a text escapes a typed escape the
    // whole text holds, even one that runs past the piece's end.
    EXPECT_EQ(EncodeText(u"a\u0001\tb\r", gbk), "a\\U+0001\tb\\U+000D");
    EXPECT_EQ(EncodeText(u"ab\\U+4E00", 1, 4, gbk), "b\\U+005CU");
}

} // namespace
} // namespace host::dxf
