/*
 * Checks the lowest layer of reading and writing DXF: splitting text into groups of code and
 * value, turning values into numbers and back, and writing groups out. TagReader keeps values as
 * raw text with the line they came from, and the number functions parse such text separately.
 * TagWriter output is fed back through TagReader, so the two are held to the same format. Damaged
 * input and numbers that are not finite are reported through a failed state and a message, which
 * the tests compare in part or in full.
 */
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/tag_reader.h"
#include "host/db/dxf/tag_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace host::dxf {
namespace {

// Collects tags until next() returns false. That happens both at the end of the text and at an
// error, so a caller has to ask failed() to tell them apart.
std::vector<Tag> ReadAll(TagReader& reader) {
    std::vector<Tag> tags;
    Tag tag;
    while (reader.next(tag))
        tags.push_back(tag);
    return tags;
}

TEST(TagReader, ReadsGroupsWithPaddedCodesAndCrLf) {
    // A comment group (999) is passed over; the empty value of the last group is kept.
    TagReader reader("  0\r\nSECTION\r\n  2\r\nHEADER\r\n 10\r\n 1.5\r\n999\r\ncomment\r\n  1\r\n\r\n");
    const auto tags = ReadAll(reader);
    ASSERT_FALSE(reader.failed()) << reader.error();
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0].code, 0);
    EXPECT_EQ(tags[0].value, "SECTION");
    EXPECT_EQ(tags[1].line, 3);
    EXPECT_EQ(tags[2].value, " 1.5"); // values keep their blanks; number parsing trims them
    EXPECT_EQ(tags[3].code, 1);
    EXPECT_EQ(tags[3].line, 9);
    EXPECT_EQ(tags[3].value, "");
}

TEST(TagReader, PeekDoesNotConsume) {
    TagReader reader("0\nA\n0\nB\n");
    Tag tag;
    ASSERT_TRUE(reader.peek(tag));
    EXPECT_EQ(tag.value, "A");
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.value, "A");
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.value, "B");
    // False here means the end of the text, not an error, as the two checks below confirm.
    EXPECT_FALSE(reader.next(tag));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.failed());
}

struct DamagedCase {
    const char* name;
    // A std::string because two of the cases hold NUL bytes; they pass their lengths (24 and 6) so
    // that the text is not cut at the first NUL.
    std::string text;
    const char* expected; // part of the message
};

TEST(TagReader, DamagedInputStopsWithALineNumber) {
    const std::vector<DamagedCase> cases = {
        {"value missing at end", "0\nSECTION\n2", "第 3 行：组码 2 没有值"},
        {"code is text", "0\nSECTION\nHEADER\n9\n", "第 3 行：此处应为组码，却是“HEADER”"},
        {"code out of range", "0\nA\n5000\nx\n", "第 3 行：组码 5000 超出范围"},
        {"negative code", "-1\nx\n", "第 1 行：组码 -1 超出范围"},
        {"huge code", "99999999999999999999999\nx\n", "第 1 行：此处应为组码"},
        {"binary sentinel", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24),
         "这是二进制 DXF 文件，不能读取"},
        {"garbage bytes", std::string("\x01\xff\xfe\n\x00\n", 6), "第 1 行：此处应为组码，却是“?"},
        {"code with trailing text", "0 x\nA\n", "第 1 行：此处应为组码"},
    };
    for (const auto& c : cases) {
        TagReader reader(c.text);
        // The tags are dropped; reading on until next() gives up is what brings out the error.
        ReadAll(reader);
        EXPECT_TRUE(reader.failed()) << c.name;
        EXPECT_NE(reader.error().find(c.expected), std::string::npos) << c.name << ": " << reader.error();
    }
}

// Left in place, the three mark bytes would stand before the first group code, which then would
// not be a number.
TEST(TagReader, SkipsUtf8ByteOrderMark) {
    TagReader reader("\xEF\xBB\xBF  0\nEOF\n");
    Tag tag;
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.value, "EOF");
}

TEST(Numbers, ParseAcceptsOnlyWholeFiniteNumbers) {
    // The 7 is a marker: a failed parse must leave the output as it was, so it is set again before
    // each bad text.
    double d = 7;
    EXPECT_TRUE(ParseDouble(" -1.25e3 ", d));
    EXPECT_EQ(d, -1250.0);
    EXPECT_TRUE(ParseDouble("+2", d));
    EXPECT_EQ(d, 2.0);
    for (const char* bad : {"", "1,5", "abc", "1.5x", "nan", "inf", "1e999", "--1"}) {
        d = 7;
        EXPECT_FALSE(ParseDouble(bad, d)) << bad;
        EXPECT_EQ(d, 7) << bad;
    }
    std::int64_t i = 0;
    EXPECT_TRUE(ParseInt(" 42", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(ParseInt("4.2", i));
    EXPECT_FALSE(ParseInt("99999999999999999999", i));
    std::uint64_t h = 0;
    EXPECT_TRUE(ParseHex("1fA", h));
    EXPECT_EQ(h, 0x1FAu);
    // Seventeen hexadecimal digits need more than 64 bits; sixteen are the most that fit.
    EXPECT_FALSE(ParseHex("12345678901234567", h));
    EXPECT_EQ(FormatHex(0x2Bu), "2B");
}

// A whole number of any size reads, one beyond 64 bits as the nearer bound; anything else does not.
TEST(Numbers, ClampedParseTakesEveryWholeNumber) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // 2147483648 is one above the largest 32-bit value and must come back unclamped; only the
    // twenty-digit texts reach the 64-bit bounds.
    const Case cases[] = {{" +42 ", 42},
                          {"2147483648", 2147483648},
                          {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
                          {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()}};
    for (const Case& c : cases) {
        std::int64_t i = 0;
        EXPECT_TRUE(ParseIntClamped(c.text, i)) << c.text;
        EXPECT_EQ(i, c.value) << c.text;
    }
    // Clamping does not excuse bad text: the last one overflows and still fails for its trailing
    // letter.
    for (const char* bad : {"", "-", "4.2", "1e5", "12x", "99999999999999999999x"}) {
        std::int64_t i = 7;
        EXPECT_FALSE(ParseIntClamped(bad, i)) << bad;
    }
}

// The numbers no finite double holds read as the infinity, NaN or zero they name; finite numbers and
// text that is no number do not.
TEST(Numbers, NumbersBeyondDoublesNameTheirValue) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value; // NaN: a NaN
    };
    const Case cases[] = {{"1e999", kInfinity},      {" -1E+400 ", -kInfinity}, {"+1e999", kInfinity},
                          {"1e-999", 0.0},           {"inf", kInfinity},        {"-infinity", -kInfinity},
                          {"nan", std::nan("")},     {"1.#INF", kInfinity},     {"-1.#INF00", -kInfinity},
                          {"-1.#IND", std::nan("")}, {"1.#QNAN0", std::nan("")}};
    for (const Case& c : cases) {
        double d = 7;
        EXPECT_TRUE(ParseNumberBeyondDoubles(c.text, d)) << c.text;
        // A NaN is unequal even to itself, so EXPECT_EQ could not check these cases.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(d)) << c.text;
        else
            EXPECT_EQ(d, c.value) << c.text;
    }
    // 1e308 is large but still below the largest double, so it counts as an ordinary finite number
    // and is refused here.
    for (const char* other : {"", "1.5", "1e308", "x", "1,5", "1.#", "1.#INFX", "#INF", "1e999x", "--inf"}) {
        double d = 7;
        EXPECT_FALSE(ParseNumberBeyondDoubles(other, d)) << other;
        EXPECT_EQ(d, 7) << other;
    }
}

TEST(Numbers, DoublesRoundTripBitForBitInAnyLocale) {
    // A locale with a decimal comma must not reach the formatting.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Includes values with no exact binary form, the smallest subnormal (5e-324), the largest
    // double and the next double above 2, where one digit too few would give back a neighbour.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -123456.78901234567,
                             1e-300,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             2.0000000000000004};
    for (double v : values) {
        for (const std::string& text : {FormatDouble(v), FormatDouble17(v)}) {
            EXPECT_EQ(text.find(','), std::string::npos) << text;
            double back = 0;
            ASSERT_TRUE(ParseDouble(text, back)) << text;
            // Compares the bytes, since == would also accept a zero of the other sign.
            EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
        }
    }
    // The locale belongs to the whole process, so it is set back for the tests that run later.
    std::setlocale(LC_NUMERIC, "C");
    // Seventeen significant digits are written even where fewer, here 0.1, would read back the
    // same.
    EXPECT_EQ(FormatDouble17(0.1), "0.10000000000000001");
}

TEST(TagWriter, WritesReadableGroups) {
    TagWriter writer;
    writer.string(0, "SECTION");
    writer.integer(70, -3);
    writer.exact(40, 0.1);
    writer.hex(5, 0x1A);
    writer.string(1, "a\nb");
    writer.point(10, 1, 2, 3);
    // Codes are padded to three columns. The 24 characters end with the first digit of 0.1, so the
    // check does not depend on how many digits follow.
    EXPECT_EQ(writer.text().substr(0, 24), "  0\nSECTION\n 70\n-3\n 40\n0");
    TagReader reader(writer.text());
    const auto tags = ReadAll(reader);
    ASSERT_FALSE(reader.failed());
    // Five single groups plus three from the point, whose x, y and z go out under codes 10, 20 and
    // 30.
    ASSERT_EQ(tags.size(), 8u);
    EXPECT_EQ(tags[3].value, "1A");
    EXPECT_EQ(tags[4].value, "a^Jb"); // a line break cannot split the group
    EXPECT_EQ(tags[7].code, 30);
    EXPECT_EQ(tags[7].value, "3");
    EXPECT_FALSE(writer.failed());
}

// The first value that is no finite number is noted with what holds it: the record and its handle,
// or the header variable.
TEST(TagWriter, NotesTheFirstNumberThatIsNotFinite) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TagWriter header;
    header.string(0, "SECTION");
    header.string(2, "HEADER");
    header.string(9, "$LIMMIN");
    header.point2d(10, 0, 0);
    header.string(9, "$EXTMIN");
    header.point(10, 0, -kInf, 0);
    header.real(40, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(header.failed());
    // The y of the point is at fault, so the code named is 10 + 10 = 20. The NaN written
    // afterwards does not replace this first note, and the finite $LIMMIN before it leaves no
    // trace.
    EXPECT_EQ(header.failure(), "$EXTMIN 组码 20 的值为 -inf");

    TagWriter records;
    records.string(0, "LINE");
    records.hex(5, 0x2A);
    records.point(10, 1, 2, 3);
    records.string(0, "DIMSTYLE");
    // A DIMSTYLE gives its handle under 105 instead of 5. The message must name 2B, not the 2A
    // left from the LINE before it.
    records.hex(105, 0x2B);
    records.string(2, "Standard");
    records.exact(40, kInf);
    EXPECT_EQ(records.failure(), "DIMSTYLE（句柄 2B）组码 40 的值为 inf");
}

} // namespace
} // namespace host::dxf
