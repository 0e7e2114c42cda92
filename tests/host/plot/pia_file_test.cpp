/*
 * Checks the reader of PIA files on text in memory, through ParsePiaFile, and on fixture files,
 * through ReadPiaFile. Both take the tag the caller expects and answer with either a file or an
 * error text, so the tests look at the file before they walk its blocks. Values are looked up by
 * name within a block, and the number parsers are also tried alone.
 */
#include "host/plot/devices/pia_file.h"

#include "plot_test_support.h"

#include <gtest/gtest.h>

using namespace host::plot;

// A text value starts after the opening quote and loses one quote at the line end, if there is
// one; quotes inside it stay, as in the value with "hi". A number may have spaces before it, and
// an absent name gives no value rather than an empty one.
TEST(PiaFile, TextValuesRunToTheLineEndWithOrWithoutAClosingQuote) {
    const auto parsed = ParsePiaFile("PIAFILEVERSION_2.0,PC3VER1\n"
                                     "meta{\n"
                                     "  open=\"C:/a b/c.pmp\n"
                                     "closed=\"text\"\n"
                                     "empty=\"\n"
                                     "quote=\"say \"hi\" there\n"
                                     "number=  42.5\n"
                                     "}\n",
                                     "PC3VER1");
    ASSERT_TRUE(parsed.file) << parsed.error;
    // The text says "meta": block names are found whatever their case.
    const PiaBlock* meta = parsed.file->root.block("META");
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->text("open"), "C:/a b/c.pmp");
    EXPECT_EQ(meta->text("closed"), "text");
    EXPECT_EQ(meta->text("empty"), "");
    EXPECT_EQ(meta->text("quote"), "say \"hi\" there");
    EXPECT_EQ(meta->number("number"), 42.5);
    EXPECT_TRUE(meta->setting("open")->isText);
    EXPECT_FALSE(meta->setting("number")->isText);
    EXPECT_FALSE(meta->text("absent"));
}

// The whole string must be a number: "594,0" and "12abc" are refused rather than read as 594 and
// 12.
TEST(PiaFile, NumbersAreReadInTheCLocaleOnly) {
    EXPECT_EQ(ParseNumber("594.0"), 594.0);
    EXPECT_EQ(ParseNumber("-1e3"), -1000.0);
    EXPECT_FALSE(ParseNumber("594,0"));
    EXPECT_FALSE(ParseNumber("12abc"));
    EXPECT_FALSE(ParseNumber(""));
    EXPECT_EQ(ParseInteger("-1023410176"), -1023410176);
    EXPECT_FALSE(ParseInteger("1.5"));
}

TEST(PiaFile, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* file;
        const char* tag;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged/unclosed.pc3", "PC3VER1", "not closed"},
        {"damaged/wrong_tag.pc3", "PC3VER1", "CTBVER1"},
        {"damaged/extra_brace.pc3", "PC3VER1", "unbalanced"},
        {"damaged/stray_line.pc3", "PC3VER1", "unreadable line"},
        {"damaged/bad_stream.ctb", "CTBVER1", "damaged"},
        {"damaged/truncated_header.ctb", "CTBVER1", "codec"},
        {"damaged/truncated_stream.ctb", "CTBVER1", "damaged"},
        {"ctb/mono.ctb", "PC3VER1", "CTBVER1"},
        {"no/such/file.pc3", "PC3VER1", "cannot open"},
    };
    // A reason is a part of the error text. Where the tag is the trouble, that part is the tag the
    // file has, not the one asked for: mono.ctb read as PC3VER1 must name CTBVER1.
    for (const Case& c : cases) {
        const auto parsed = ReadPiaFile(plot_test::Fixture(c.file), c.tag);
        EXPECT_FALSE(parsed.file) << c.file;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.file << ": " << parsed.error;
    }
}

TEST(PiaFile, DeepNestingAndBinaryBytesAreRefused) {
    std::string deep = "PIAFILEVERSION_2.0,PC3VER1\n";
    // None of the 100 blocks is closed, yet the error must speak of nesting, so the depth has to
    // be checked before the end of the text is reached.
    for (int i = 0; i < 100; ++i)
        deep += "b{\n";
    EXPECT_NE(ParsePiaFile(deep, "PC3VER1").error.find("nested"), std::string::npos);
    // The length is given because the text holds a zero byte, where a plain C string would end: 27
    // bytes of header line and 4 more reach the b after it.
    EXPECT_FALSE(ParsePiaFile(std::string("PIAFILEVERSION_2.0,PC3VER1\na=\0b\n", 31), "PC3VER1").file);
    EXPECT_FALSE(ParsePiaFile("", "PC3VER1").file);
}

TEST(PiaFile, CompressedBodiesWithNarrowAndWideWordsReadAsThePlainText) {
    const auto narrow = ReadPiaFile(plot_test::Fixture("ctb/mixed.ctb"), "CTBVER1");
    const auto wide = ReadPiaFile(plot_test::Fixture("ctb/mixed_64.ctb"), "CTBVER1");
    ASSERT_TRUE(narrow.file) << narrow.error;
    ASSERT_TRUE(wide.file) << wide.error;
    EXPECT_TRUE(narrow.file->wasCompressed);
    const PiaBlock* styles = narrow.file->root.block("plot_style");
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->blocks.size(), 255u);
    EXPECT_EQ(styles->blocks[0]->integer("color"), -1023409921);
    EXPECT_EQ(wide.file->root.block("plot_style")->blocks.size(), 255u);
}
