// The bounded readers of font files: the full names of a TrueType collection's fonts, damaged
// collections passed over, and the big-font mark of an SHX file's first line.

#include "tests/support/scratch_home.h"
#include "tests/tools/font_fixture_files.h"
#include "tools/font_readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace font_fixtures;

// Reads a collection held in memory and gives its font names as UTF-8. On each call it also checks
// the return value against the list: the read must report success exactly when at least one name
// was found. A sound collection without a full name therefore counts as unsuccessful, just like a
// damaged one.
std::vector<std::string> Names_Of(const std::string& bytes) {
    Memory_Font_Bytes file(bytes);
    CStringArray names;
    const bool read = Read_Collection_Names(file, names);
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        result.push_back(names[i].ToUtf8());
    EXPECT_EQ(read, !result.empty());
    return result;
}

// The two-member collection of the fixtures: a Macintosh full name before the Windows one, and a
// Windows name alone.
std::string Two_Members() {
    return Collection({{Macintosh_Name("SimSun Mac"), Windows_Name(u"SimSun")}, {Windows_Name(u"新宋体")}});
}

// Overwrites four bytes in place and keeps the length, so the other offsets in the file still
// hold.
void Put_Be32(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes.replace(at, 4, Be32(value));
}

// Offsets in Two_Members: the first font's directory follows the header and the two offsets.
constexpr std::size_t kFirst_Font = 12 + 8;
// The font starts at 20, its directory header takes 12 bytes and the "head" record 16, which puts
// the "name" record at 48. Within that record the table's offset is at +8 and its length at +12.
constexpr std::size_t kFirst_Name_Record = kFirst_Font + 12 + 16;

TEST(CollectionNamesTest, WellFormedCollectionsGiveEveryFullName) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // Expected names carry an added .ttf. In the odd-length case five bytes hold two whole units,
    // "AB", and the fifth is ignored. A font without a full name is skipped and gives no empty
    // entry, so the list can be shorter than the number of fonts.
    const Case cases[] = {
        {"the first full-name record decides, a Macintosh one read as ANSI",
         Two_Members(),
         {"SimSun Mac.ttf", "新宋体.ttf"}},
        {"an odd UTF-16 length drops its last byte",
         Collection({{{3, 1, 4, Utf16_Be(u"AB") + std::string(1, '\0')}}}),
         {"AB.ttf"}},
        {"an ANSI name ends at its first zero byte",
         Collection({{{1, 0, 4, std::string("Name\0junk", 9)}}}),
         {"Name.ttf"}},
        {"GBK bytes on another platform", Collection({{{1, 25, 4, "\xCB\xCE\xCC\xE5"}}}), {"宋体.ttf"}},
        {"a font without a naming table adds nothing",
         Collection({{}, {Windows_Name(u"Second")}}),
         {"Second.ttf"}},
        {"records of other names are passed over",
         Collection({{{3, 1, 1, Utf16_Be(u"Family")}, Windows_Name(u"Full")}}),
         {"Full.ttf"}},
        {"the table tag in any case", Collection({{Windows_Name(u"Upper")}}, "NAME"), {"Upper.ttf"}},
        {"no full name at all", Collection({{{3, 1, 1, Utf16_Be(u"Family")}}}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names_Of(c.bytes), c.names) << c.what;
}

TEST(CollectionNamesTest, DamagedCollectionsArePassedOver) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Most cases damage only the first font or cut into the second, yet no name at all may come
    // out: one bad font rejects the whole collection. The large values also test the arithmetic.
    // 0x40000000 offsets of 4 bytes make 2^32, which is 0 in 32 bits, so a size check done in 32
    // bits would let it through.
    const Case cases[] = {
        {"not a collection's tag", [](std::string& b) { b.replace(0, 4, "true"); }},
        {"more fonts than the file holds offsets for", [](std::string& b) { Put_Be32(b, 8, 0x40000000); }},
        {"a font past the end", [](std::string& b) { Put_Be32(b, 12, 0xFFFFFFF0); }},
        {"more table records than the file holds",
         [](std::string& b) { b.replace(kFirst_Font + 4, 2, Be16(0xFFFF)); }},
        {"a naming table past the end",
         [](std::string& b) { Put_Be32(b, kFirst_Font + 12 + 16 + 8, 0x7FFFFFFF); }},
        {"more name records than the file holds",
         [](std::string& b) {
             // The table's place is read from the file itself, counted from the start of the file:
             // 64 here, after the 20-byte header and a 44-byte directory. The record count is the
             // second 16-bit field, at +2.
             const std::size_t table =
                 Big_Endian_32(reinterpret_cast<const unsigned char*>(&b[kFirst_Name_Record + 8]));
             b.replace(table + 2, 2, Be16(0xFFFF));
         }},
        {"a name longer than the file",
         [](std::string& b) {
             const std::size_t table =
                 Big_Endian_32(reinterpret_cast<const unsigned char*>(&b[kFirst_Name_Record + 8]));
             // Records begin 6 bytes into the table, and the length is the fifth 16-bit field of a
             // record, at +8. This changes the first record, the Macintosh name.
             b.replace(table + 6 + 8, 2, Be16(0xFFFF));
         }},
        {"cut short inside the second font", [](std::string& b) { b.resize(b.size() - 8); }},
        {"cut short inside the header", [](std::string& b) { b.resize(10); }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // Damage is done in place, so each case starts from a fresh copy. The undamaged bytes give
        // two names in the test above, so an empty result here is due to the damage.
        std::string bytes = Two_Members();
        c.damage(bytes);
        EXPECT_TRUE(Names_Of(bytes).empty()) << c.what;
    }
}

TEST(CollectionNamesTest, TheFullNameOfOneNamingTable) {
    const std::string table = Name_Table({Macintosh_Name("Mac"), Windows_Name(u"Win")});
    // Four bytes stand before the table so that a reader counting from the start of the file, and
    // not from the table, would fail.
    const std::string bytes = "0123" + table;
    Memory_Font_Bytes file(bytes);
    EXPECT_EQ(Read_Full_Font_Name(file, 4).ToUtf8(), "Mac");
    // Only two bytes are left at this position, too few for the 6-byte table header, and the
    // answer is an empty name.
    EXPECT_EQ(Read_Full_Font_Name(file, bytes.size() - 2).ToUtf8(), "");
}

TEST(ShxHeaderTest, TheFirstLineSaysWhetherItIsABigFont) {
    struct Case {
        const char* what;
        std::string bytes;
        bool big_font;
    };
    // The limit is on the length of the first line: 7 + 247 = 254 characters are accepted, while 7
    // + 300 = 307 are not, even though the mark stands at the very beginning. A short line needs
    // no line feed to count, and the mark may stand anywhere in it, in any case.
    const Case cases[] = {
        {"a big font", Shx_Big_Font(), true},
        {"any case", "AUTOCAD-86 BIGFONT 1.0\n", true},
        {"a normal font", Shx_Font(), false},
        {"bigfont on the second line", "AutoCAD-86 shapes 1.0\nbigfont\n", false},
        {"a first line of 254 characters", "bigfont" + std::string(247, 'x') + "\n", true},
        {"a first line longer than 255 characters", "bigfont" + std::string(300, 'x') + "\n", false},
        {"a file of one line without a line feed", "AutoCAD-86 bigfont", true},
        {"GBK text before the mark", "\xB4\xF3\xD7\xD6\xCC\xE5 bigfont\n", true},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shx_First_Line_Is_Big_Font(c.bytes), c.big_font) << c.what;
}

TEST(ShxHeaderTest, FilesAreReadByTheirFirstLine) {
    const quorlin::test::Scratch_Folder scratch("quorlin-shx-header");
    // With an empty folder path the files below would be written into the current directory, so
    // the test stops here.
    ASSERT_FALSE(scratch.path().empty());
    const std::filesystem::path& folder = scratch.path();
    Write_File(folder / "big.shx", Shx_Big_Font());
    // One line of 1007 characters without a line feed: the mark is there, but the line is too long
    // to count.
    Write_File(folder / "long.shx", "bigfont" + std::string(1000, 'x'));
    EXPECT_TRUE(Shx_File_Is_Big_Font(CString::FromUtf8((folder / "big.shx").string())));
    EXPECT_FALSE(Shx_File_Is_Big_Font(CString::FromUtf8((folder / "long.shx").string())));
    // A file that cannot be opened is reported as not being a big font, so the answer alone does
    // not show that the file exists.
    EXPECT_FALSE(Shx_File_Is_Big_Font(CString::FromUtf8((folder / "missing.shx").string())));
}

} // namespace
