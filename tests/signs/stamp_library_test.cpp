// The stamp library file: its exact bytes, every field through a save and a load, damaged files,
// pictures loaded from and saved to files.

#include "host/gui/window_messages.h"
#include "shell/stored_files.h"
#include "signs/stamp_library.h"
#include "signs/stored_code.h"
#include "tests/shell/shell_test_host.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

// Appends the value as four bytes, lowest first, whatever the byte order of the machine. Shifting
// it as unsigned gives negative values their two's complement bytes: -5 becomes FB FF FF FF.
void Int32(std::string& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// One stamp "A B" (a three-byte picture, 62.5 x 28 mm, code 42, kind 1) in a library with code 0.
std::string Golden_One_Stamp() {
    std::string out;
    // The header is three integers: this number, the library code and the count of stamps. The
    // same number opens each record as well.
    Int32(out, 20260512);
    Int32(out, 0);
    Int32(out, 1);
    Int32(out, 20260512);
    Int32(out, 3);
    out += std::string("\x89PN", 3);
    // Counts the stored 16-bit units, not bytes and not the letters of the name: the space in "A
    // B" is stored as "*?*", which makes five units in ten bytes.
    Int32(out, 5);
    out += std::string("A\0*\0?\0*\0B\0", 10);
    // The length is passed explicitly because the text holds zero bytes; without it the string
    // would end at the first one. The doubles are stored lowest byte first.
    out += std::string("\0\0\0\0\0\x40\x4F\x40", 8); // 62.5
    out += std::string("\0\0\0\0\0\0\x3C\x40", 8);   // 28.0
    Int32(out, -484180395);                          // 42 in stored form
    Int32(out, 20270101);
    Int32(out, 1);
    Int32(out, 1);
    return out;
}

// The caller owns the stamp until a library takes it. The picture is three bytes long, a size that
// the offsets in Second_Record count on.
ZK_Stamp* Make_Stamp(const char* name, int kind = 0) {
    auto* stamp = new ZK_Stamp;
    stamp->name = CString(name);
    stamp->kind = kind;
    stamp->picture = "pic";
    return stamp;
}

class StampLibraryTest : public ShellTest {};

TEST_F(StampLibraryTest, WritesTheGoldenBytes) {
    Stamp_Library library;
    ZK_Stamp* stamp = Make_Stamp("A B", 1);
    stamp->picture = std::string("\x89PN", 3);
    // The height is not set here or in Make_Stamp, so the 28.0 among the golden bytes checks the
    // default of a new stamp.
    stamp->width = 62.5;
    stamp->code = 42;
    stamp->validity_date = 20270101;
    library.entries.Add(stamp);
    EXPECT_EQ(library.Content(), Golden_One_Stamp());
    EXPECT_EQ(Encode_Stored_Code(42), -484180395);
}

TEST_F(StampLibraryTest, ReadsTheGoldenBytesIntoEveryField) {
    Stamp_Library library;
    library.Read_Content(Golden_One_Stamp());
    ASSERT_EQ(library.entries.GetSize(), 1);
    const ZK_Stamp* stamp = library.entries.GetAt(0);
    EXPECT_EQ(stamp->name, CString("A B"));
    EXPECT_EQ(stamp->picture, std::string("\x89PN", 3));
    EXPECT_DOUBLE_EQ(stamp->width, 62.5);
    EXPECT_DOUBLE_EQ(stamp->height, 28.0);
    EXPECT_EQ(stamp->code, 42);
    EXPECT_EQ(stamp->validity_date, 20270101);
    EXPECT_EQ(stamp->kind, 1);
    EXPECT_EQ(stamp->enabled, 1);
}

TEST_F(StampLibraryTest, EveryFieldSurvivesASaveAndALoad) {
    Stamp_Library library;
    library.library_code = 777;
    // An empty name is valid and has to be found again after loading. The other values include a
    // picture that begins with a zero byte, which a reader treating it as text would lose, and a
    // stamp that is not enabled.
    ZK_Stamp* stamp = Make_Stamp("");
    stamp->picture = std::string("\0\1\2\3", 4);
    stamp->width = 12.25;
    stamp->height = 7.125;
    stamp->code = 999999;
    stamp->validity_date = 20300228;
    stamp->kind = 7;
    stamp->enabled = 0;
    library.entries.Add(stamp);
    library.entries.Add(Make_Stamp("出图 章", 4));
    const std::filesystem::path file = m_dir / "Stamp.zklib2";
    ASSERT_TRUE(library.Write(CString(file.string().c_str())));

    Stamp_Library read;
    read.Read(CString(file.string().c_str()), false);
    EXPECT_EQ(read.library_code, 777);
    ASSERT_EQ(read.entries.GetSize(), 2);
    const ZK_Stamp* first = read.Find_By_Name(CString(""));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->picture, std::string("\0\1\2\3", 4));
    EXPECT_DOUBLE_EQ(first->width, 12.25);
    EXPECT_DOUBLE_EQ(first->height, 7.125);
    EXPECT_EQ(first->code, 999999);
    EXPECT_EQ(first->validity_date, 20300228);
    EXPECT_EQ(first->kind, 7);
    EXPECT_EQ(first->enabled, 0);
    EXPECT_EQ(read.Find_By_Name(CString("出图 章"))->kind, 4);
}

// Names are compared with case, so "Seal" and "seal" are two stamps, and the repeated "Seal" is
// dropped on reading: three added, two read.
TEST_F(StampLibraryTest, NamesDifferingInCaseAreBothKeptAndEqualNamesOnce) {
    Stamp_Library library;
    library.entries.Add(Make_Stamp("Seal"));
    library.entries.Add(Make_Stamp("seal"));
    library.entries.Add(Make_Stamp("Seal"));
    Stamp_Library read;
    read.Read_Content(library.Content());
    EXPECT_EQ(read.entries.GetSize(), 2);
    ZK_Stamp* again = Make_Stamp("seal");
    EXPECT_FALSE(read.Append(again));
    // A refused stamp stays with the caller, who has to delete it.
    delete again;
}

// The limit is 1000 records: a count of 1000 is read whole, while 1001 yields no stamp at all
// rather than the first 1000. The library code stands before the count in the header and is kept
// in both cases.
TEST_F(StampLibraryTest, CountsAboveTheLimitReadNoRecordButSetTheCode) {
    for (const int count : {1000, 1001}) {
        Stamp_Library library;
        library.library_code = 5;
        // Each stamp gets a name of its own, since equal names would be read only once and spoil
        // the count.
        for (int i = 0; i < count; ++i)
            library.entries.Add(Make_Stamp(std::to_string(i).c_str()));
        Stamp_Library read;
        read.Read_Content(library.Content());
        EXPECT_EQ(read.entries.GetSize(), count == 1000 ? 1000 : 0);
        EXPECT_EQ(read.library_code, 5);
    }
}

// Both names have one letter and both pictures three bytes, so each record takes 49 bytes and the
// content 12 + 98 = 110.
std::string Two_Stamps() {
    Stamp_Library library;
    library.entries.Add(Make_Stamp("A"));
    library.entries.Add(Make_Stamp("B"));
    return library.Content();
}

// The second record begins after the header (12 bytes) and the first record.
std::size_t Second_Record() {
    // After the header come the opening number, the picture size, the picture "pic", the name
    // length, one 16-bit letter, two doubles and four integers, so the second record starts at 61.
    // The sums in the tests below follow the same order and change with the format.
    return 12 + 4 + 4 + 3 + 4 + 2 + 16 + 16;
}

// Overwrites four bytes in place; the length and all other fields stay as written, so only the
// patched value can be at fault.
std::string Patched(std::size_t at, std::int32_t value) {
    std::string content = Two_Stamps();
    std::string bytes;
    Int32(bytes, value);
    content.replace(at, 4, bytes);
    return content;
}

// Content to read and the number of stamps that must remain from it.
struct Damage {
    const char* what;
    std::string content;
    int kept;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }
};

class StampLibraryDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(StampLibraryDamageTest, KeepsTheCompleteRecords) {
    Stamp_Library library;
    library.Read_Content(GetParam().content);
    EXPECT_EQ(library.entries.GetSize(), GetParam().kept) << GetParam().what;
}

std::string Negative_Width() {
    std::string content = Two_Stamps();
    // The bytes of the double -1.0, lowest first.
    const std::string minus_one("\0\0\0\0\0\0\xF0\xBF", 8);
    // The width follows the one-letter name, at 61 + 17 = 78.
    content.replace(Second_Record() + 4 + 4 + 3 + 4 + 2, 8, minus_one);
    return content;
}

// Reading keeps the records before the first damaged one. A count of 999 is within the limit, so
// both stamps are read before the content runs out, whereas a negative count reads none. The huge
// lengths also test the arithmetic: 0x40000000 letters of two bytes are 2^31 bytes, too many for a
// signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Files, StampLibraryDamageTest,
    ::testing::Values(Damage{"truncated", Two_Stamps().substr(0, Two_Stamps().size() - 3), 1},
                      Damage{"truncated in the header", Two_Stamps().substr(0, 10), 0},
                      Damage{"huge entry count", Patched(8, 999), 2},
                      Damage{"huge picture size", Patched(Second_Record() + 4, 0x7FFFFFFF), 1},
                      Damage{"negative picture size", Patched(Second_Record() + 4, -5), 1},
                      Damage{"huge name length", Patched(Second_Record() + 4 + 4 + 3, 0x40000000), 1},
                      Damage{"negative name length", Patched(Second_Record() + 4 + 4 + 3, -1), 1},
                      Damage{"negative width", Negative_Width(), 1},
                      Damage{"negative entry count", Patched(8, -1), 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A stored code that decodes outside 0..999999 was not written by the plug-in: that stamp is left
// out as a damaged entry while the others are read, and the file is told and kept beside.
TEST_F(StampLibraryTest, CodesOutsideTheirRangeAreDamagedEntries) {
    // The code is the first of the four integers that end a record, here at 61 + 33 = 94.
    const std::size_t second_code = Second_Record() + 4 + 4 + 3 + 4 + 2 + 16;
    // One above the range, one below it, and one far outside.
    for (const int code : {1000000, -1, 2000000000}) {
        Stamp_Library read;
        EXPECT_FALSE(read.Read_Content(Patched(second_code, Encode_Stored_Code(code)))) << code;
        ASSERT_EQ(read.entries.GetSize(), 1) << code;
        EXPECT_EQ(read.entries.GetAt(0)->name, CString("A")) << code;
    }
    Stamp_Library whole;
    // The highest valid code must pass, which fixes the upper bound as inclusive.
    EXPECT_TRUE(whole.Read_Content(Patched(second_code, Encode_Stored_Code(999999))));
    EXPECT_EQ(whole.entries.GetSize(), 2);

    const std::string content = Patched(second_code, Encode_Stored_Code(1000000));
    const std::filesystem::path file = m_dir / "Stamp.zklib2";
    std::ofstream(file, std::ios::binary) << content;
    Begin_Damaged_File_Reports();
    m_host->commandLine().Clear();
    Stamp_Library library;
    library.Read(CString(file.string().c_str()), false);
    EXPECT_EQ(library.entries.GetSize(), 1);
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("印章库文件 < " + file.string() + " > 已损坏"),
              std::string::npos);
    // The copy stands beside the file with a suffix before the extension, and it must hold the
    // damaged bytes unchanged.
    std::ifstream kept(m_dir / "Stamp_损坏备份.zklib2", std::ios::binary);
    std::ostringstream bytes;
    bytes << kept.rdbuf();
    EXPECT_EQ(bytes.str(), content);
}

// An import of a file that cannot be read whole is refused before the question whether to keep the
// stamps; the library stays as it was and nothing is written beside the file.
TEST_F(StampLibraryTest, AnImportThatCannotBeReadWholeIsRefusedBeforeTheQuestion) {
    const std::filesystem::path folder = m_dir / "shared";
    // Stricter than an ordinary reading: a count of 999 over two good records still gives two
    // stamps there, but an import is refused as incomplete.
    for (const std::string& content : {Two_Stamps().substr(0, Two_Stamps().size() - 3), Patched(8, 999),
                                       Patched(Second_Record() + 4, -5), std::string("not a library")}) {
        // Each round starts with an empty folder, so that the count of files at its end is its
        // own.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "别人的印章.zklib2";
        std::ofstream(file, std::ios::binary) << content;
        Stamp_Library library;
        library.entries.Add(Make_Stamp("Mine"));
        m_boxes.clear();
        // An answer stands ready for the message box that the refusal shows.
        m_answers.PushMessageBox(IDOK);
        library.Read(CString::FromUtf8(file.string()), true);
        EXPECT_TRUE(Box_Shown("印章库文件 < " + file.string() + " > 已损坏或不完整，未导入 !"));
        EXPECT_FALSE(Box_Shown("原印章库信息是否保留"));
        ASSERT_EQ(library.entries.GetSize(), 1);
        EXPECT_EQ(library.entries.GetAt(0)->name, CString("Mine"));
        // The one entry is the imported file itself; a backup copy beside it would make two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

TEST_F(StampLibraryTest, PicturesAreLoadedAndSavedByteForByte) {
    const std::filesystem::path source = m_dir / "seal.png";
    std::string bytes(5000, '\0');
    // Multiples of 7 run through all 256 byte values, zero and line ends among them, so a
    // text-mode or zero-terminated copy would differ.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    {
        // The inner block closes the stream, which puts all the bytes in the file before it is
        // loaded.
        std::ofstream out(source, std::ios::binary);
        out << bytes;
    }
    ZK_Stamp stamp;
    ASSERT_TRUE(stamp.Load_Picture(CString(source.string().c_str())));
    EXPECT_EQ(stamp.Picture_Size(), 5000);
    EXPECT_EQ(stamp.picture, bytes);
    const std::filesystem::path copy = m_dir / "copy";
    ASSERT_TRUE(stamp.Save_Picture(CString(copy.string().c_str())));
    std::ifstream in(copy, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), bytes);

    ZK_Stamp empty;
    // A stamp without a picture refuses to save and does not leave an empty file behind; loading
    // refuses an empty file just as it does a missing one.
    EXPECT_FALSE(empty.Save_Picture(CString((m_dir / "none").string().c_str())));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none"));
    { std::ofstream out(m_dir / "empty.png"); }
    EXPECT_FALSE(empty.Load_Picture(CString((m_dir / "empty.png").string().c_str())));
    EXPECT_FALSE(empty.Load_Picture(CString((m_dir / "missing.png").string().c_str())));
}

TEST_F(StampLibraryTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const std::filesystem::path file = m_dir / "Stamp.zklib2";
    {
        std::ofstream out(file, std::ios::binary);
        out << Golden_One_Stamp();
    }
    // Taking away the write permission makes the writing fail while the file can still be read
    // back below.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    Stamp_Library library;
    library.entries.Add(Make_Stamp("New"));
    EXPECT_FALSE(library.Write(CString(file.string().c_str())));
    EXPECT_TRUE(Box_Shown("写入操作有误"));
    // A second library reads the file, since the first still holds "New" in memory and would not
    // show what is on disk.
    Stamp_Library read;
    read.Read(CString(file.string().c_str()), false);
    ASSERT_EQ(read.entries.GetSize(), 1);
    EXPECT_EQ(read.entries.GetAt(0)->name, CString("A B"));
    // The failure leaves the stamps in memory alone, so they can still be written later.
    EXPECT_EQ(library.entries.GetSize(), 1);
}

} // namespace
