// The authorisation command's work: persons sorted by their library entries, accepted terms
// written into the signatures as calendar periods, signatures of other persons and on locked
// layers left alone; calendar arithmetic; typed names cleaned; the cost bound of stored hashes.

#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "shell/token_file.h"
#include "signs/calendar_days.h"
#include "signs/library_names.h"
#include "signs/sign_authorisation.h"
#include "signs/sign_authorise.h"
#include "signs/sign_code_hash.h"
#include "signs/stamp_library.h"
#include "tests/signs/sign_test_host.h"

#include <sodium.h>

namespace {

// Tests the steps behind authorising signatures: persons are grouped by their library entries,
// accepted terms are written into placed signatures, and the results are read back. Entry fills
// the shared g_Sign_Library, Place puts a signature into the drawing, and State_Of reopens it by
// id to see what was stored. Separate tests cover the helpers this rests on: adding days to a
// date, cleaning typed names, renaming stamps and matching stored code hashes.
class SignAuthoriseTest : public SignTest {
protected:
    // A signature of the person in model space, on the layer when one is named.
    AcDbObjectId Place(int person, const wchar_t* layer = nullptr) {
        auto sign = Make_Signature(person);
        std::unique_ptr<AcDbEntity> entity(sign.release());
        const AcDbObjectId layer_id =
            layer != nullptr ? Db_Toolkit::Get_Layer(CString(layer)) : AcDbObjectId::kNull;
        return Db_Toolkit::Append_Entity(entity, 256, true, layer_id);
    }
    // The library keeps the same pointer that is returned, so a term set on the result afterwards
    // is also set on the library's entry.
    static ZK_Sign* Entry(int person, const char* name, int code) {
        auto* sign = new ZK_Sign;
        sign->person_number = person;
        sign->name = CString(name);
        sign->code = code;
        g_Sign_Library.entries.Add(sign);
        return sign;
    }
    struct State {
        bool has_code;
        int start;
        int end;
    };
    // The values are copied out so that the entity can be closed before they are compared; left
    // open for read, it could not be opened for write later. The id must be that of a signature,
    // because cast gives null for another class.
    static State State_Of(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        ZK_Sign_Class* sign = ZK_Sign_Class::cast(entity);
        const State state{sign->Has_Code(), sign->Start_Date(), sign->End_Date()};
        entity->close();
        return state;
    }
};

TEST_F(SignAuthoriseTest, PersonsAreSortedByTheirEntriesAndNames) {
    Entry(1, "王五", 11);
    Entry(2, "Bob", 0);
    Entry(3, "Ann", 22);
    Entry(4, "Amy", 0);
    AcArray<int> persons;
    CStringArray names;
    AcArray<int> days;
    // Only the first element names std::tuple; the list's type is deduced from it, and the braced
    // rest convert to that type. Persons 9 and 8 get no library entry and so belong to Missing.
    for (const auto& [person, name, left] : {std::tuple{1, "王五", 3},
                                             {2, "Bob", 0},
                                             {9, "无名", 0},
                                             {3, "Ann", 10},
                                             {4, "Amy", 0},
                                             {8, "旧人", 0}}) {
        persons.append(person);
        names.Add(CString(name));
        days.append(left);
    }
    Signature_Persons groups;
    Group_Signature_Persons(persons, names, days, g_Sign_Library, groups);
    // A code other than 0 puts a person in Needs_Code, code 0 in No_Code. Ann comes before 王五
    // although she was passed later and has more days, so the order is by name, and each person's
    // days move along with the name.
    ASSERT_EQ(groups.Needs_Code.GetSize(), 2);
    EXPECT_EQ(groups.Needs_Code.GetAt(0)->name, CString("Ann"));
    EXPECT_EQ(groups.Needs_Code.GetAt(0)->days, 10);
    EXPECT_EQ(groups.Needs_Code.GetAt(1)->name, CString("王五"));
    EXPECT_EQ(groups.Needs_Code.GetAt(1)->days, 3);
    ASSERT_EQ(groups.No_Code.GetSize(), 2);
    EXPECT_EQ(groups.No_Code.GetAt(0)->name, CString("Amy"));
    ASSERT_EQ(groups.Missing.GetSize(), 2);
    // Without a library entry the name can only come from the names passed in.
    EXPECT_EQ(groups.Missing.GetAt(0), CString("无名"));
    EXPECT_FALSE(groups.Empty());
}

struct Term_Case {
    int days;
    bool has_code;
    int start;
    int end;
};

class SignTermTest : public SignAuthoriseTest, public ::testing::WithParamInterface<Term_Case> {};

// Today is 2026-05-20.
TEST_P(SignTermTest, AnAcceptedTermBecomesACalendarPeriod) {
    const Term_Case& c = GetParam();
    ZK_Sign* entry = Entry(7, "张三", 123456);
    entry->days = c.days;
    const AcDbObjectId id = Place(7);
    AcDbObjectIdArray placed;
    placed.append(id);
    // The callback decides who is rewritten: it returns the entry whose term applies, or null to
    // leave that person's signatures alone.
    ASSERT_TRUE(
        Write_Sign_Authorisations(placed, [entry](int person) { return person == 7 ? entry : nullptr; }));
    const State state = State_Of(id);
    EXPECT_EQ(state.has_code, c.has_code);
    EXPECT_EQ(state.start, c.start);
    EXPECT_EQ(state.end, c.end);
    AcDbObjectIdArray ids;
    AcArray<int> persons;
    CStringArray names;
    AcArray<int> days;
    Collect_Drawing_Signatures(ids, persons, names, days);
    // Reading the drawing back gives the accepted term again, because the days left are counted
    // with both ends, just as the period was written.
    EXPECT_EQ(days[0], c.days);
}

// The first day counts, so the end is today plus days minus 1: 30 days from 20260520 add 29 and
// end on 20260618. One day ends on the day it starts. A term of 0 leaves the signature with no
// code and both dates 0.
INSTANTIATE_TEST_SUITE_P(Terms, SignTermTest,
                         ::testing::Values(Term_Case{30, true, 20260520, 20260618},
                                           Term_Case{1, true, 20260520, 20260520}, Term_Case{0, false, 0, 0},
                                           Term_Case{2000, true, 20260520, 20311109}));

TEST_F(SignAuthoriseTest, OnlyAcceptedPersonsAreRewrittenAndLockedLayersAreTold) {
    ZK_Sign* accepted = Entry(7, "张三", 111);
    accepted->days = 5;
    ZK_Sign* untouched = Entry(8, "李四", 222);
    untouched->days = 9;
    auto kept = Make_Signature(8);
    // Person 8 already has a period of their own, which must survive although their library entry
    // holds a term of 9 days.
    kept->Set_Authorisation(222, 20260501, 20260601);
    std::unique_ptr<AcDbEntity> entity(kept.release());
    const AcDbObjectId other = Db_Toolkit::Append_Entity(entity, 256, true, AcDbObjectId::kNull);
    const AcDbObjectId first = Place(7);
    Db_Toolkit::Get_Layer(CString("锁定"));
    const AcDbObjectId locked = Place(7, L"锁定");
    // The layer is locked only after the signature is on it, so that the lock is met by the write
    // of the authorisation and not by the setup.
    Db_Toolkit::Set_Layer_State_By_Name(CString("锁定"), kLayer_Locked, true);
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : {other, first, locked})
        ids.append(id);
    // False reports that an accepted signature could not be written, but the others are still
    // done: the first one gets 5 days and ends on 20260524.
    EXPECT_FALSE(
        Write_Sign_Authorisations(ids, [accepted](int person) { return person == 7 ? accepted : nullptr; }));
    EXPECT_EQ(State_Of(first).end, 20260524);
    EXPECT_FALSE(State_Of(locked).has_code);
    const State other_state = State_Of(other);
    EXPECT_TRUE(other_state.has_code);
    EXPECT_EQ(other_state.start, 20260501);
    EXPECT_EQ(other_state.end, 20260601);
}

struct Date_Case {
    int date;
    int days;
    int after;
};

class DateAfterDaysTest : public ::testing::TestWithParam<Date_Case> {};

// The count is a plain offset: 0 gives the same date, and a negative count goes back.
TEST_P(DateAfterDaysTest, CountsCalendarDays) {
    EXPECT_EQ(Date_After_Days(GetParam().date, GetParam().days), GetParam().after);
}

// The cases cross month ends, year ends and leap days. 2000 is divisible by 400 and so has a 29
// February, while 2025 has none.
INSTANTIATE_TEST_SUITE_P(Dates, DateAfterDaysTest,
                         ::testing::Values(Date_Case{20260101, 0, 20260101},
                                           Date_Case{20260101, 29, 20260130},
                                           Date_Case{20240228, 1, 20240229}, Date_Case{20250228, 1, 20250301},
                                           Date_Case{20261231, 1, 20270101},
                                           Date_Case{20000301, -1, 20000229},
                                           Date_Case{19700101, 1999, 19750623}));

struct Name_Case {
    const wchar_t* typed;
    const wchar_t* kept;
};

class LibraryNameTest : public ::testing::TestWithParam<Name_Case> {};

TEST_P(LibraryNameTest, IsTrimmedBlankedAndCut) {
    EXPECT_EQ(Clean_Library_Name(CString(GetParam().typed)), CString(GetParam().kept));
}

// Each control character becomes one blank and inner runs are not shortened, so the pair \r\n
// leaves two blanks. Trimming also covers blanks made this way, so a name of nothing but such
// characters ends up empty.
INSTANTIATE_TEST_SUITE_P(Names, LibraryNameTest,
                         ::testing::Values(Name_Case{L"  张 三  ", L"张 三"},
                                           Name_Case{L"a\tb\r\nc", L"a b  c"}, Name_Case{L" \t \n ", L""}));

TEST(LibraryNameLimitTest, ALongNameIsCutSoItsEscapedFormFitsTheEntity) {
    CString long_name;
    for (int i = 0; i < 200; ++i)
        long_name += CString(i % 2 == 0 ? L"签" : L" ");
    const CString kept = Clean_Library_Name(long_name);
    // The limit applies to the escaped form, which can be longer than the name itself. The lower
    // bound makes sure that no more is cut than needed.
    EXPECT_LE(Escape_Token(kept).GetLength(), Max_Escaped_Name_Units);
    EXPECT_GE(Escape_Token(kept).GetLength(), Max_Escaped_Name_Units - 3);
    // Every second character is a blank, so a cut can fall right after one; the end must be
    // trimmed again after cutting.
    EXPECT_NE(kept.GetAt(kept.GetLength() - 1), L' ');
    // A character outside the basic plane is never cut in half.
    CString wide;
    // U+20000 takes two UTF-16 units, so an odd length would mean that a surrogate pair was split.
    for (int i = 0; i < 60; ++i)
        wide += CString(u"\U00020000");
    const CString cut = Clean_Library_Name(wide);
    EXPECT_EQ(cut.GetLength() % 2, 0);
    EXPECT_LE(cut.GetLength(), Max_Escaped_Name_Units);
}

TEST(StampRenameTest, AnotherStampsNameIsRefused) {
    Stamp_Library library;
    for (const char* name : {"甲", "乙"}) {
        auto* stamp = new ZK_Stamp;
        stamp->name = CString(name);
        library.entries.Add(stamp);
    }
    // A refused rename leaves the old name in place. The stamp's own present name does not count
    // as taken, so renaming it to itself succeeds.
    EXPECT_FALSE(library.Rename(*library.entries.GetAt(1), CString("甲")));
    EXPECT_EQ(library.entries.GetAt(1)->name, CString("乙"));
    EXPECT_TRUE(library.Rename(*library.entries.GetAt(1), CString("乙")));
    EXPECT_TRUE(library.Rename(*library.entries.GetAt(1), CString("丙")));
    EXPECT_EQ(library.entries.GetAt(1)->name, CString("丙"));
    library.Remove_At(0);
    ASSERT_EQ(library.entries.GetSize(), 1);
    EXPECT_EQ(library.entries.GetAt(0)->name, CString("丙"));
}

TEST(SignCodeHashTest, AHashCostlierThanTheOnesWrittenNeverMatches) {
    // sodium_init returns 1 when the library is already initialised, so any value from 0 up is a
    // success.
    ASSERT_GE(sodium_init(), 0);
    const std::string input = "ZK_Sign_Class/7/123456/20260101/20260130";
    char costly[crypto_pwhash_STRBYTES];
    // Verifying a password hash costs the time and memory that the stored string itself names, so
    // a bound is needed before that work is done. This input holds the same person, code and dates
    // as the check below, and the hash must still be refused.
    ASSERT_EQ(crypto_pwhash_str(costly, input.data(), input.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    EXPECT_FALSE(Sign_Code_Matches(costly, 7, 123456, 20260101, 20260130));
    const std::string made = Hash_Sign_Code(7, 123456, 20260101, 20260130);
    EXPECT_TRUE(Sign_Code_Matches(made, 7, 123456, 20260101, 20260130));
    // One digit of the code differs from the hashed one.
    EXPECT_FALSE(Sign_Code_Matches(made, 7, 123457, 20260101, 20260130));
}

} // namespace
