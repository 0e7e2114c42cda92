// The signature library file: its exact bytes, every field through a save and a load, and damaged
// files that keep their complete records.

#include "signs/library_files.h"
#include "signs/sign_library.h"
#include "signs/stored_code.h"
#include "tests/shell/shell_test_host.h"

#include <fstream>

namespace {

// A signature with one closed loop of three points. The result is a bare pointer that the tests
// pass straight to a library's entries. Code, dates and flags keep their defaults, so tests set
// only what they check.
ZK_Sign* Make_Sign(int person, const char* name) {
    auto* sign = new ZK_Sign;
    sign->person_number = person;
    sign->name = CString(name);
    AcGePoint3dArray outer;
    outer.append(AcGePoint3d(0, 0, 0));
    outer.append(AcGePoint3d(1.5, 2, 0));
    outer.append(AcGePoint3d(0, 0, 0));
    Append_Shape(outer, 1, sign->loops);
    sign->width = 1.5;
    sign->height = 2;
    return sign;
}

// The header ends with the library code and the entry count. A record holds its loop count, then
// for each loop the kind, the point count and the points with three spaces between x and y, then
// width, height, person, name, stored code, both dates, the reserved number and the enabled flag.
// A space in the name is written as a mark, and each line ends in CR LF.
const char* const Golden_One_Sign =
    "20260512\r\n0\r\n1\r\n"
    "20260512\r\n1\r\n"
    "20260512\r\n1\r\n3\r\n0   0\r\n1.5   2\r\n0   0\r\n"
    "1.5\r\n2\r\n7\r\nLi*?*Si\r\n369645267\r\n20260101\r\n20261231\r\n0\r\n1\r\n";

// Each test builds its own Sign_Library and leaves the global one alone; m_dir is the folder for
// its files.
class SignLibraryTest : public ShellTest {};

TEST_F(SignLibraryTest, WritesTheGoldenBytes) {
    Sign_Library library;
    ZK_Sign* sign = Make_Sign(7, "Li Si");
    sign->code = 123456;
    sign->start_date = 20260101;
    sign->end_date = 20261231;
    library.entries.Add(sign);
    const CString path((m_dir / "Sign.zklib1").string().c_str());
    ASSERT_TRUE(library.Write(path));
    // The whole file is compared, so any change of order, separator or number format fails here.
    EXPECT_EQ(Read_Bytes(m_dir / "Sign.zklib1"), Golden_One_Sign);
}

TEST_F(SignLibraryTest, ReadsTheGoldenBytesIntoEveryField) {
    Sign_Library library;
    // Reads the fixed text and not a file just written, so an error made alike in writing and
    // reading cannot hide.
    library.Read_Content(Golden_One_Sign);
    ASSERT_EQ(library.entries.GetSize(), 1);
    const ZK_Sign* sign = library.entries.GetAt(0);
    EXPECT_EQ(sign->person_number, 7);
    EXPECT_EQ(sign->name, CString("Li Si"));
    EXPECT_EQ(sign->code, 123456);
    EXPECT_EQ(sign->start_date, 20260101);
    EXPECT_EQ(sign->end_date, 20261231);
    EXPECT_EQ(sign->enabled, 1);
    ASSERT_EQ(sign->loops.GetSize(), 1);
    EXPECT_EQ(sign->loops.GetAt(0)->xs.length(), 3);
    EXPECT_DOUBLE_EQ(sign->loops.GetAt(0)->ys[1], 2.0);
}

TEST_F(SignLibraryTest, EveryFieldSurvivesASaveAndALoad) {
    Sign_Library library;
    library.library_code = 4321;
    // An empty name must keep its line in the record, or every field after it would be read one
    // line too early.
    ZK_Sign* sign = Make_Sign(12, "");
    // The highest code allowed, so the upper end of the range is part of the round trip.
    sign->code = 999999;
    sign->start_date = 20250301;
    sign->end_date = 20250331;
    // Values other than the defaults, so a field that was not written or read would show.
    sign->reserved = 5;
    sign->enabled = 0;
    AcGePoint3dArray hole;
    hole.append(AcGePoint3d(0.25, 0.5, 0));
    hole.append(AcGePoint3d(1.23456789, 0.75, 0));
    hole.append(AcGePoint3d(0.25, 0.5, 0));
    Append_Shape(hole, 0, sign->loops);
    library.entries.Add(sign);
    library.entries.Add(Make_Sign(3, "王 五"));

    Sign_Library read;
    // Goes from text to text without touching the disk.
    read.Read_Content(library.Content());
    EXPECT_EQ(read.library_code, 4321);
    ASSERT_EQ(read.entries.GetSize(), 2);
    const ZK_Sign* first = read.Find_By_Person(12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, CString(""));
    EXPECT_EQ(first->code, 999999);
    EXPECT_EQ(first->start_date, 20250301);
    EXPECT_EQ(first->end_date, 20250331);
    EXPECT_EQ(first->reserved, 5);
    EXPECT_EQ(first->enabled, 0);
    ASSERT_EQ(first->loops.GetSize(), 2);
    // Kind 0 marks a hole, kind 1 an outer loop.
    EXPECT_EQ(first->loops.GetAt(1)->kind, 0);
    // Six significant digits are kept.
    EXPECT_DOUBLE_EQ(first->loops.GetAt(1)->xs[1], 1.23457);
    EXPECT_EQ(read.Find_By_Person(3)->name, CString("王 五"));
}

// 0 means no code and must stay 0. No other code may be stored as 0, which would make a protected
// signature look open, nor as itself. As every code decodes back to its own value, no two share a
// stored form.
TEST_F(SignLibraryTest, StoredCodesKeepZeroAndRoundTripEveryValidCode) {
    EXPECT_EQ(Encode_Stored_Code(0), 0);
    EXPECT_EQ(Decode_Stored_Code(0), 0);
    for (int code = 1; code <= 999999; ++code) {
        const int stored = Encode_Stored_Code(code);
        ASSERT_NE(stored, 0);
        ASSERT_NE(stored, code);
        ASSERT_EQ(Decode_Stored_Code(stored), code);
    }
}

// A stored code that decodes outside 0..999999 leaves that signature out as a damaged entry.
TEST_F(SignLibraryTest, CodesOutsideTheirRangeAreDamagedEntries) {
    const std::string golden = Golden_One_Sign;
    // One value just above the range and one below zero. Both are encoded first, so the number in
    // the file looks like any other and only the decoded value gives it away.
    for (const int code : {1000000, -5}) {
        std::string content = golden;
        content.replace(content.find("369645267"), 9, std::to_string(Encode_Stored_Code(code)));
        Sign_Library read;
        EXPECT_FALSE(read.Read_Content(content)) << code;
        EXPECT_EQ(read.entries.GetSize(), 0) << code;
    }
    // The unchanged text is read as well, to show that the code alone caused the entries to be
    // left out.
    Sign_Library whole;
    EXPECT_TRUE(whole.Read_Content(golden));
    EXPECT_EQ(whole.entries.GetSize(), 1);
}

TEST_F(SignLibraryTest, FirstOfTwoEqualPersonNumbersWins) {
    Sign_Library library;
    library.entries.Add(Make_Sign(7, "A"));
    library.entries.Add(Make_Sign(7, "B"));
    Sign_Library read;
    // Both records are written; the second is dropped on reading, because its person number is
    // already taken.
    read.Read_Content(library.Content());
    ASSERT_EQ(read.entries.GetSize(), 1);
    EXPECT_EQ(read.entries.GetAt(0)->name, CString("A"));
}

TEST_F(SignLibraryTest, CountsAboveTheLimitReadNoRecord) {
    // 2000 is the last count accepted. With 2001 nothing is read, not even the first 2000. The
    // person numbers all differ, since a repeated one would be dropped and spoil the count.
    for (const int count : {2000, 2001}) {
        Sign_Library library;
        for (int i = 0; i < count; ++i)
            library.entries.Add(Make_Sign(i, "S"));
        Sign_Library read;
        read.Read_Content(library.Content());
        EXPECT_EQ(read.entries.GetSize(), count == 2000 ? 2000 : 0) << count;
    }
}

TEST_F(SignLibraryTest, SortsByCodeUnits) {
    Sign_Library library;
    library.entries.Add(Make_Sign(1, "apple"));
    library.entries.Add(Make_Sign(2, "Banana"));
    library.entries.Add(Make_Sign(3, "Apple"));
    // Capitals come before small letters: A is 65, B is 66 and a is 97, so "apple" goes last
    // although a dictionary would put it before "Banana".
    library.Sort_By_Name();
    EXPECT_EQ(library.entries.GetAt(0)->name, CString("Apple"));
    EXPECT_EQ(library.entries.GetAt(1)->name, CString("Banana"));
    EXPECT_EQ(library.entries.GetAt(2)->name, CString("apple"));
}

// One damaged text and the number of records that must survive it; `what` names the case in a
// failure message.
struct Damage {
    const char* what;
    std::string content;
    int kept;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }
};

class SignLibraryDamageTest : public ::testing::TestWithParam<Damage> {};

// Undamaged text of two records, the base from which most of the damaged cases are cut.
std::string Two_Signs() {
    Sign_Library library;
    library.entries.Add(Make_Sign(1, "A"));
    library.entries.Add(Make_Sign(2, "B"));
    return library.Content();
}

// Replaces one match only, after passing over `skip` earlier ones. With too few matches the text
// comes back unchanged.
std::string Replace_First(std::string text, const std::string& from, const std::string& to, int skip = 0) {
    std::size_t at = text.find(from);
    while (skip-- > 0 && at != std::string::npos)
        at = text.find(from, at + 1);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_P(SignLibraryDamageTest, KeepsTheCompleteRecords) {
    Sign_Library library;
    // The result of the read is not checked, only how many records are left: those before the
    // damage stay.
    library.Read_Content(GetParam().content);
    EXPECT_EQ(library.entries.GetSize(), GetParam().kept) << GetParam().what;
}

// The count of 1999 is under the limit, so reading goes on until the text ends and keeps both
// records. For the loop count two matches are passed over, the first record's loop count and its
// enabled flag before the second record, so the second record is hit. The point counts pass over
// one match for the same reason. The width is found by the person number 2 that follows the
// height, so again only the second record is damaged.
INSTANTIATE_TEST_SUITE_P(
    Files, SignLibraryDamageTest,
    ::testing::Values(
        Damage{"truncated in the second record", Two_Signs().substr(0, Two_Signs().size() - 20), 1},
        Damage{"empty", "", 0}, Damage{"header only", "20260512\r\n0\r\n", 0},
        Damage{"huge entry count", Replace_First(Two_Signs(), "\r\n2\r\n", "\r\n1999\r\n"), 2},
        Damage{"huge loop count",
               Replace_First(Two_Signs(), "\r\n1\r\n20260512", "\r\n2147483647\r\n20260512", 2), 1},
        Damage{"negative point count", Replace_First(Two_Signs(), "\r\n3\r\n0   0", "\r\n-3\r\n0   0", 1), 1},
        Damage{"point count past the end",
               Replace_First(Two_Signs(), "\r\n3\r\n0   0", "\r\n30000\r\n0   0", 1), 1},
        Damage{"text where a number belongs", Replace_First(Two_Signs(), "1.5\r\n2\r\n2", "x\r\n2\r\n2"), 1},
        Damage{"negative entry count", "20260512\r\n0\r\n-4\r\n", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SignLibraryTest, AFailedWriteIsReportedAndKeepsTheOldFileAndTheLibrary) {
    const std::filesystem::path file = m_dir / "Sign.zklib1";
    {
        std::ofstream out(file, std::ios::binary);
        out << Golden_One_Sign;
    }
    // Without write permission the save must fail; the old bytes and the entries in memory both
    // have to remain.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    Sign_Library library;
    library.entries.Add(Make_Sign(9, "New"));
    EXPECT_FALSE(library.Write(CString(file.string().c_str())));
    EXPECT_TRUE(Box_Shown("写入操作有误"));
    EXPECT_EQ(Read_Bytes(file), Golden_One_Sign);
    ASSERT_EQ(library.entries.GetSize(), 1);
    EXPECT_EQ(library.entries.GetAt(0)->name, CString("New"));
}

// A library that cannot be written for a known cause (a folder in the file's place) is told with
// the whole message and its advice, then the cause.
TEST_F(SignLibraryTest, AFailedWriteForAKnownCauseKeepsTheAdviceAndAddsTheCause) {
    const std::filesystem::path file = m_dir / "Sign.zklib1";
    // A folder under the file's own name makes the write fail for a cause that can be told
    // exactly.
    std::filesystem::create_directory(file);
    Sign_Library library;
    library.entries.Add(Make_Sign(9, "New"));
    EXPECT_FALSE(library.Write(CString::FromUtf8(file.string())));
    const std::string expected =
        "[Zenkor] 文件 < " + file.string() +
        " > 写入操作有误!\n\n\n可能原因如下：\n\n软件未获得文件的修改权限，造成无法对该文件进行修改。"
        "\n\n\n解决方法一：将软件重新安装至非系统目录下；\n\n解决方法二：请用管理员权限运行AutoCAD。"
        "\n\n\n原因：该位置是一个文件夹，不是文件，未能写入该文件，原文件保持不变。";
    EXPECT_TRUE(Box_Shown(expected)) << ::testing::PrintToString(m_boxes);
    // The failed write must not remove the folder to make room for the file.
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(SignLibraryTest, MergingAsksAndKeepsTheEntriesAlreadyThere) {
    const std::filesystem::path file = m_dir / "Sign.zklib1";
    {
        std::ofstream out(file, std::ios::binary);
        out << Golden_One_Sign;
    }
    Sign_Library library;
    library.entries.Add(Make_Sign(7, "Kept"));
    library.entries.Add(Make_Sign(8, "Other"));
    // The answer is queued beforehand, because the question is asked inside Read.
    m_answers.PushMessageBox(IDYES);
    library.Read(CString(file.string().c_str()), true);
    EXPECT_TRUE(Box_Shown("原签名库信息是否保留"));
    // Person 7 is in both, and the entry already there wins over the one from the file; person 8
    // is in the library only, so two remain.
    ASSERT_EQ(library.entries.GetSize(), 2);
    EXPECT_EQ(library.Find_By_Person(7)->name, CString("Kept"));

    // Answering no drops both entries left from the first read, and only the file's record is
    // there afterwards.
    m_answers.PushMessageBox(IDNO);
    library.Read(CString(file.string().c_str()), true);
    ASSERT_EQ(library.entries.GetSize(), 1);
    EXPECT_EQ(library.Find_By_Person(7)->name, CString("Li Si"));
}

// An import of a file that cannot be read whole is refused before the question whether to keep the
// signatures; the library stays as it was and nothing is written beside the file.
TEST_F(SignLibraryTest, AnImportThatCannotBeReadWholeIsRefusedBeforeTheQuestion) {
    const std::string golden = Golden_One_Sign;
    const std::filesystem::path folder = m_dir / "shared";
    // The first text lacks the last two fields of its record, the second breaks off just after the
    // record's loop count, and the third has no number at all.
    for (const std::string& content :
         {golden.substr(0, golden.size() - 6), golden.substr(0, 30), std::string("not a library")}) {
        // A new folder for each text, so the count of files at the end belongs to this one alone.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "别人的签名.zklib1";
        // The unnamed stream is destroyed at the end of the statement, so the text is written out
        // before Read opens the file.
        std::ofstream(file, std::ios::binary) << content;
        Sign_Library library;
        library.entries.Add(Make_Sign(8, "Mine"));
        // Messages from the round before would otherwise satisfy the check for the refusal.
        m_boxes.clear();
        m_answers.PushMessageBox(IDOK);
        library.Read(CString::FromUtf8(file.string()), true);
        EXPECT_TRUE(Box_Shown("签名库文件 < " + file.string() + " > 已损坏或不完整，未导入 !")) << content;
        EXPECT_FALSE(Box_Shown("原签名库信息是否保留"));
        ASSERT_EQ(library.entries.GetSize(), 1);
        EXPECT_EQ(library.entries.GetAt(0)->name, CString("Mine"));
        // The one entry is the damaged file itself, so no copy or temporary file was left next to
        // it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

} // namespace
