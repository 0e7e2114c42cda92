#pragma once
// The profile file Zenkor.Ini in the per-user data folder: the host profiles under which the
// plug-in has been set up, two further lists kept as they are, and whether each of the two plot-scale
// proposals has once replaced the default scale. One value per line in the ANSI code page; its
// texts are written as they are.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

struct Profile_Lists {
    // Keys of the host profiles the plug-in has run under.
    CStringArray Set_Up_Profiles;
    CStringArray Second_List;
    CStringArray Third_List;
    int Scale_Proposal_Asked = 0;
    int Common_Scale_Proposal_Asked = 0;
};

// Most texts one list is read with.
inline constexpr int Max_Profile_List_Texts = 10000;

CString Profile_Ini_Path();
// Empties the lists and reads the file; the two integers keep their values when not read. Reading
// stops at the end of the file or at the first value that cannot be read; such a file is told once
// and kept beside as a copy (shell/stored_files.h).
void Read_Profile_Ini(Profile_Lists& lists);
// Records the current host profile when missing and writes the whole file; a failed write leaves
// the old file intact and is reported once per load. True when written.
bool Write_Profile_Ini(Profile_Lists& lists);
// Starts a load: the next failed write of the profile file is reported again.
void Begin_Profile_Write_Reports();
// Writes the file, then empties the lists.
bool Save_And_Free_Ini_Lists(Profile_Lists& lists);
// "year_profile" for the host's current profile (CPROFILE), without blanks or other white space, in
// upper case.
CString Profile_Key(int year);
// True when the set-up profiles hold the key, compared without regard to case.
bool Profile_Key_Known(const Profile_Lists& lists, const CString& key);
// True when the current host profile has not been set up yet.
bool Profile_Needs_Menubar(const Profile_Lists& lists);
