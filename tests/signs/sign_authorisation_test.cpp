// The authorisation check of placed signatures, the days left in calendar days, and the two scans
// of a drawing.

#include "host/db/block_table.h"
#include "host/db/open.h"
#include "signs/calendar_days.h"
#include "signs/sign_authorisation.h"
#include "tests/signs/sign_test_host.h"

namespace {

// Tests how a signature's code and period are judged against the library entry of its person, and
// how two scans sum this up for a drawing. A test adds library entries, makes a signature for a
// person number and gives it a code with start and end dates written as yyyymmdd integers. After
// Check_Authorisation, Code_Ok and Period_Ok tell which part failed, and Days_Left counts both
// today and the end date. The scan tests first place signatures through Append, which can also put
// them into a given block definition.
class SignAuthorisationTest : public SignTest {
protected:
    AcDbObjectId Append(std::unique_ptr<ZK_Sign_Class> sign, AcDbObjectId owner = AcDbObjectId::kNull) {
        // Append_Entity works on a unique_ptr to the base class, which a unique_ptr to
        // ZK_Sign_Class cannot bind to as it stands, so ownership is moved over first.
        std::unique_ptr<AcDbEntity> entity(sign.release());
        return Db_Toolkit::Append_Entity(entity, 256, true, AcDbObjectId::kNull, owner);
    }
};

struct Check_Case {
    const char* what;
    int library_code; // -1: the person is not in the library
    int entity_code;
    int start;
    int end;
    bool authorised;
    bool code_ok;
    int days;
    // GoogleTest finds this friend by argument lookup and prints the case's description on a
    // failure instead of the raw bytes of the struct.
    friend void PrintTo(const Check_Case& c, std::ostream* out) { *out << c.what; }
};

class SignCheckCaseTest : public SignAuthorisationTest, public ::testing::WithParamInterface<Check_Case> {};

// Today is 2026-05-20.
TEST_P(SignCheckCaseTest, DecidesAsTheLibrarySays) {
    const Check_Case& c = GetParam();
    if (c.library_code >= 0)
        Add_Library_Sign(7, c.library_code);
    auto sign = Make_Signature(7);
    sign->Set_Authorisation(c.entity_code, c.start, c.end);
    // The check runs before the two getters, so that they are read for the library state and dates
    // of this case.
    EXPECT_EQ(sign->Check_Authorisation(), c.authorised);
    EXPECT_EQ(sign->Code_Ok(), c.code_ok);
    EXPECT_EQ(sign->Days_Left(), c.days);
}

// Valid days include both ends: 20260520 to 20260630 is 41 days apart and gives 42. A matching
// code with a failed period gives code_ok true but 0 days, and library code 0 authorises even a
// period of 1900, also with 0 days. The tests are named by index because GoogleTest allows only
// letters, digits and underscores in such names, which the descriptions would break.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignCheckCaseTest,
    ::testing::Values(
        Check_Case{"person missing from the library", -1, 5, 20260101, 20261231, false, false, 0},
        Check_Case{"library code 0 authorises anything", 0, 77, 19000101, 19000102, true, true, 0},
        Check_Case{"no code written", 5, 0, 20260101, 20261231, false, false, 0},
        Check_Case{"another code", 5, 6, 20260101, 20261231, false, false, 0},
        Check_Case{"today only", 5, 5, 20260520, 20260520, true, true, 1},
        Check_Case{"ended yesterday", 5, 5, 20260501, 20260519, false, true, 0},
        Check_Case{"starts tomorrow", 5, 5, 20260521, 20260530, false, true, 0},
        Check_Case{"to the end of June", 5, 5, 20260520, 20260630, true, true, 42},
        Check_Case{"end date not a calendar date", 5, 5, 20260520, 20260631, false, true, 0},
        Check_Case{"start date not a calendar date", 5, 5, 20261340, 20261231, false, true, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SignAuthorisationTest, TheDayAfterTheEndThePeriodFails) {
    Add_Library_Sign(7, 5);
    auto sign = Make_Signature(7);
    sign->Set_Authorisation(5, 20260520, 20260520);
    ASSERT_TRUE(sign->Check_Authorisation());
    EXPECT_EQ(sign->Days_Left(), 1);
    // One second past midnight is enough to end a period whose last day is the 20th. The same
    // object is checked again, so the result has to follow the clock.
    host::os::SetClock(host::os::FixedClock(CTime(2026, 5, 21, 0, 0, 1)));
    EXPECT_FALSE(sign->Check_Authorisation());
    EXPECT_TRUE(sign->Code_Ok());
    EXPECT_FALSE(sign->Period_Ok());
    EXPECT_EQ(sign->Days_Left(), 0);
}

TEST_F(SignAuthorisationTest, AWrongCodeKeepsThePreviousPeriodResult) {
    Add_Library_Sign(7, 5);
    auto sign = Make_Signature(7);
    sign->Set_Authorisation(5, 20260101, 20260102);
    EXPECT_FALSE(sign->Check_Authorisation());
    EXPECT_FALSE(sign->Period_Ok());
    // The pointer leads to the live library entry. The signature still carries code 5, so the next
    // check fails on the code, while the period result stays false from the check before.
    g_Sign_Library.Find_By_Person(7)->code = 6;
    EXPECT_FALSE(sign->Check_Authorisation());
    EXPECT_FALSE(sign->Code_Ok());
    EXPECT_FALSE(sign->Period_Ok());
}

TEST_F(SignAuthorisationTest, CalendarDays) {
    EXPECT_TRUE(Is_Calendar_Date(20240229));
    EXPECT_FALSE(Is_Calendar_Date(20250229));
    // Month 0 and day 1: the month is checked as well as the day.
    EXPECT_FALSE(Is_Calendar_Date(20250001));
    EXPECT_FALSE(Is_Calendar_Date(0));
    EXPECT_FALSE(Is_Calendar_Date(-20250101));
    EXPECT_EQ(Day_Number(19700101), 0);
    EXPECT_EQ(Day_Number(20250301) - Day_Number(20250228), 1);
    // 2024 is a leap year, so 29 February lies between these dates.
    EXPECT_EQ(Day_Number(20240301) - Day_Number(20240228), 2);
    EXPECT_EQ(Day_Number(20270101) - Day_Number(20260101), 365);
}

TEST_F(SignAuthorisationTest, AnUnauthorisedSignatureInsideABlockDefinitionIsFound) {
    Add_Library_Sign(7, 0);
    // Person 7's entry has code 0, which authorises the signature although no code was written
    // into it.
    Append(Make_Signature(7));
    EXPECT_FALSE(Drawing_Has_Unauthorised_Signature());

    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(L"SIGNED");
    AcDbObjectId block;
    ASSERT_EQ(table->add(block, record), Acad::eOk);
    // Both objects are closed before Append, which has to open the block record itself; a record
    // still open for write could not be opened again. The database owns the record once it is
    // added, so it is closed and not deleted.
    record->close();
    table->close();
    // Person 8 has no library entry. No reference to the block is inserted, so the scan has to
    // look into the definitions themselves.
    Append(Make_Signature(8), block);
    EXPECT_TRUE(Drawing_Has_Unauthorised_Signature());
}

TEST_F(SignAuthorisationTest, CollectsEachPersonOnceWithTheFewestDaysLeft) {
    Add_Library_Sign(7, 5);
    auto ten = Make_Signature(7);
    ten->Set_Authorisation(5, 20260520, 20260529);
    auto three = Make_Signature(7);
    three->Set_Authorisation(5, 20260520, 20260522);
    Append(std::move(ten));
    Append(std::move(three));
    Append(Make_Signature(9));

    AcDbObjectIdArray ids;
    AcArray<int> persons;
    CStringArray names;
    AcArray<int> days;
    // The ids list all three signatures, while persons, names and days are parallel arrays with
    // one place per person. Person 7 has 10 and 3 days left and is listed with 3; person 9 is not
    // in the library and gets 0.
    ASSERT_TRUE(Collect_Drawing_Signatures(ids, persons, names, days));
    EXPECT_EQ(ids.length(), 3);
    ASSERT_EQ(persons.length(), 2);
    EXPECT_EQ(persons[0], 7);
    EXPECT_EQ(days[0], 3);
    EXPECT_EQ(names.GetAt(0), CString("张 三"));
    EXPECT_EQ(persons[1], 9);
    EXPECT_EQ(days[1], 0);
}

TEST_F(SignAuthorisationTest, ADrawingWithoutSignaturesCollectsNothing) {
    AcDbObjectIdArray ids;
    AcArray<int> persons;
    CStringArray names;
    AcArray<int> days;
    // False here means that no signature was found. The other scan also answers false, since
    // nothing in the drawing is unauthorised.
    EXPECT_FALSE(Collect_Drawing_Signatures(ids, persons, names, days));
    EXPECT_FALSE(Drawing_Has_Unauthorised_Signature());
}

} // namespace
