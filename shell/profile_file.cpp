/*
 * Keeps the profile lists in Zenkor.Ini as a version number, three counted lists and two integers;
 * reading and writing must follow the same order, as the values carry no labels. A host profile is
 * known by the key that Profile_Key builds from the year and CPROFILE. Profile_Needs_Menubar has
 * to be asked before Write_Profile_Ini, which adds the current key and so turns the answer to
 * false.
 */
#include "shell/profile_file.h"

#include "host/os/path.h"
#include "shell/checked_ofstream.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/stored_files.h"
#include "shell/string_utils.h"
#include "shell/token_file.h"

#include <locale>
#include <sstream>

namespace {

// Whether this load has already told the user that the profile file cannot be written.
bool g_Profile_Write_Reported = false;

// Reads a count and that many texts; false when the file ended or held something else.
bool Read_List(std::istream& in, CStringArray& list) {
    int count = 0;
    if (!Read_Int_Value(in, count))
        return false;
    // A count such as 10001 is refused before any text is read, and the stream is marked failed as
    // it would be by an unreadable value.
    if (count > Max_Profile_List_Texts) {
        in.setstate(std::ios::failbit);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        CString text;
        if (!Read_Ansi_Token(in, text))
            return false;
        // Texts read before a failure stay in the list.
        list.Add(text);
    }
    return true;
}

void Write_List(std::ostream& out, const CStringArray& list) {
    Write_Int_Value(out, static_cast<int>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        Write_Plain_Text_Value(out, list.GetAt(i));
}

} // namespace

CString Profile_Ini_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"Zenkor.Ini"));
}

void Read_Profile_Ini(Profile_Lists& lists) {
    lists.Set_Up_Profiles.RemoveAll();
    lists.Second_List.RemoveAll();
    lists.Third_List.RemoveAll();
    const CString path = Profile_Ini_Path();
    const CString what(L"配置文件");
    std::string bytes;
    const Stored_File_State state = Read_Stored_File(path, Max_Token_File_Bytes, bytes);
    // A missing file is no error: the lists stay empty and nothing is noted.
    if (state == Stored_File_State::Missing)
        return;
    if (state != Stored_File_State::Read) {
        Note_Unread_File(path, what, state);
        return;
    }
    std::istringstream in(bytes);
    // The classic locale keeps number parsing independent of the process's global locale.
    in.imbue(std::locale::classic());
    int version = 0;
    // The chain stops at the first failure. If the second list breaks off, the first stays
    // complete, the third stays empty and the two integers keep the caller's values.
    const bool whole = Read_Int_Value(in, version) && Read_List(in, lists.Set_Up_Profiles) &&
                       Read_List(in, lists.Second_List) && Read_List(in, lists.Third_List) &&
                       Read_Int_Value(in, lists.Scale_Proposal_Asked) &&
                       Read_Int_Value(in, lists.Common_Scale_Proposal_Asked);
    if (!whole)
        Note_Damaged_File(path, what, bytes);
}

bool Write_Profile_Ini(Profile_Lists& lists) {
    const CString key = Profile_Key(g_Host_Year);
    // The key joins the list before the write and stays there even when the write fails.
    if (!Profile_Key_Known(lists, key))
        lists.Set_Up_Profiles.Add(key);
    Checked_Ofstream file(Profile_Ini_Path());
    std::ostream& out = file.Stream();
    Write_Int_Value(out, g_Format_Version);
    Write_List(out, lists.Set_Up_Profiles);
    Write_List(out, lists.Second_List);
    Write_List(out, lists.Third_List);
    Write_Int_Value(out, lists.Scale_Proposal_Asked);
    Write_Int_Value(out, lists.Common_Scale_Proposal_Asked);
    // The flag passed is true only until a write has failed, so later failures in the same load
    // are not reported again.
    const bool written = Close_And_Verify_Write(file, !g_Profile_Write_Reported);
    if (!written)
        g_Profile_Write_Reported = true;
    return written;
}

void Begin_Profile_Write_Reports() {
    g_Profile_Write_Reported = false;
}

// The lists are emptied even when the write failed, so the result is the caller's only sign of the
// loss. The two integers are kept.
bool Save_And_Free_Ini_Lists(Profile_Lists& lists) {
    const bool written = Write_Profile_Ini(lists);
    lists.Set_Up_Profiles.RemoveAll();
    lists.Second_List.RemoveAll();
    lists.Third_List.RemoveAll();
    return written;
}

// Year 2024 with profile "My Profile" gives "2024_My Profile", then "2024_MyProfile", then
// "2024_MYPROFILE". Controls are blanked before spaces are removed, so that the blanks put in
// their place go too.
CString Profile_Key(int year) {
    CString profile;
    g_Db_Toolkit.Get_Text_Sysvar(CString(L"CPROFILE"), profile);
    CString key;
    key.Format(L"%d_%s", year, profile);
    key = Blank_Controls(key);
    Remove_Spaces(key);
    key.MakeUpper();
    return key;
}

bool Profile_Key_Known(const Profile_Lists& lists, const CString& key) {
    for (INT_PTR i = 0; i < lists.Set_Up_Profiles.GetSize(); ++i) {
        if (lists.Set_Up_Profiles.GetAt(i).CompareNoCase(key) == 0)
            return true;
    }
    return false;
}

bool Profile_Needs_Menubar(const Profile_Lists& lists) {
    return !Profile_Key_Known(lists, Profile_Key(g_Host_Year));
}
