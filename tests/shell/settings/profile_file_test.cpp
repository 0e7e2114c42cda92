// The profile file: its bytes, the profile key, reading damaged files and reporting a failed write.

#include "shell/profile_file.h"
#include "tests/shell/settings/settings_test_host.h"

namespace {

using ProfileFileTest = SettingsTest;

// The test puts no key into Set_Up_Profiles itself; the write supplies the current profile's key,
// so the first list comes back with one entry.
TEST_F(ProfileFileTest, TheFileHasTheseBytes) {
    Set_Profile("<<未命名配置>> x");
    Profile_Lists lists;
    lists.Second_List.Add(CString("b"));
    lists.Third_List.Add(CString("c1"));
    lists.Third_List.Add(CString("c2"));
    lists.Common_Scale_Proposal_Asked = 1;
    ASSERT_TRUE(Write_Profile_Ini(lists));
    // Each list is stored as its count and then that many lines: 1, b for the second and 2, c1, c2
    // for the third. The two flags follow as 0 and 1. The five Chinese characters of the key take
    // two bytes each in the ANSI code page.
    EXPECT_EQ(Read_Bytes(Profile_File()),
              Crlf_Lines({"20260512", "1", "2026_<<\xCE\xB4\xC3\xFC\xC3\xFB\xC5\xE4\xD6\xC3>>X", "1", "b",
                          "2", "c1", "c2", "0", "1"}));

    Profile_Lists read;
    // Starts from 5, so the 0 expected below can only come from the file.
    read.Scale_Proposal_Asked = 5;
    Read_Profile_Ini(read);
    EXPECT_EQ(read.Set_Up_Profiles.GetAt(0).ToUtf8(), "2026_<<未命名配置>>X");
    EXPECT_EQ(read.Third_List.GetAt(1).ToUtf8(), "c2");
    EXPECT_EQ(read.Scale_Proposal_Asked, 0);
    EXPECT_EQ(read.Common_Scale_Proposal_Asked, 1);
    EXPECT_FALSE(Profile_Needs_Menubar(read));
}

// Blanks inside the name go as well as those around it, and so do tabs. An empty profile name
// leaves just the year and the underscore. The year comes from the argument, not from the host
// year 2026 that SetUp stores.
TEST_F(ProfileFileTest, KeysJoinYearAndProfileWithoutBlanksInUpperCase) {
    const struct {
        int year;
        const char* profile;
        const char* key;
    } cases[] = {
        {2027, "Drafting Setup", "2027_DRAFTINGSETUP"},
        {2026, " Drafting  Setup ", "2026_DRAFTINGSETUP"},
        {2026, "a\tb", "2026_AB"},
        {2010, "", "2010_"},
    };
    for (const auto& c : cases) {
        Set_Profile(c.profile);
        EXPECT_EQ(Profile_Key(c.year).ToUtf8(), c.key) << c.profile;
    }
    // The lookup ignores case, but the year is part of the key: an entry for 2027 does not make
    // the same profile known for 2026.
    Profile_Lists lists;
    lists.Set_Up_Profiles.Add(CString("2027_draftingsetup"));
    EXPECT_TRUE(Profile_Key_Known(lists, CString("2027_DRAFTINGSETUP")));
    EXPECT_FALSE(Profile_Key_Known(lists, CString("2026_DRAFTINGSETUP")));
}

TEST_F(ProfileFileTest, DamagedFilesReadWhatTheyHold) {
    const struct {
        const char* name;
        const char* bytes;
        int first_list;
        int asked;
    } cases[] = {
        {"a list longer than the file", "20260512\r\n3\r\nA\r\nB\r\n", 2, 7},
        {"a huge count", "20260512\r\n2000000000\r\nA\r\n0\r\n0\r\n1\r\n1\r\n", 0, 7},
        {"a text where a count belongs", "20260512\r\n1\r\nA\r\nx\r\n0\r\n1\r\n1\r\n", 1, 7},
        {"whole", "20260512\r\n1\r\nA\r\n0\r\n0\r\n1\r\n1\r\n", 1, 1},
    };
    for (const auto& c : cases) {
        Write_Bytes(Profile_File(), c.bytes);
        Profile_Lists lists;
        // None of the files holds a 7, so a 7 afterwards means the reading stopped before this
        // value. With a count of 3 and only A and B present, both entries are kept and the file
        // ends there. The huge count adds no entry at all, not even the A that follows it. With x
        // as the second count, the first list keeps its A and everything later stays as it was.
        lists.Scale_Proposal_Asked = 7;
        Read_Profile_Ini(lists);
        EXPECT_EQ(lists.Set_Up_Profiles.GetSize(), c.first_list) << c.name;
        EXPECT_EQ(lists.Scale_Proposal_Asked, c.asked) << c.name;
    }
}

TEST_F(ProfileFileTest, AFailedWriteIsReported) {
    // A folder that cannot be made: a file stands where its parent should.
    Write_Bytes(m_dir / "plain", "not a folder");
    g_User_Data_Folder = CString::FromUtf8((m_dir / "plain" / "missing").string());
    Profile_Lists lists;
    EXPECT_FALSE(Write_Profile_Ini(lists));
    // The user is told as well as the caller; the box is matched by a part of its text that names
    // the file.
    EXPECT_TRUE(Box_Shown("Zenkor.Ini > 写入操作有误!"));
}

} // namespace
