// The folders and the host release found at load, and the host's driver and printer folder lists.

#include "host/ed/profile.h"
#include "host/ed/rx_app.h"
#include "host/gui/message_box.h"
#include "host/os/environment.h"
#include "host/os/files.h"
#include "host/os/known_folders.h"
#include "host/os/path.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/string_utils.h"

#include <cmath>
#include <vector>

// The folder values stay at "/" until Read_Host_Environment fills them, so code that runs earlier
// sees that and not an empty text.
CString g_Host_Exe_Folder = CString(L"/");
CString g_Plugin_Folder = CString(L"/");
CString g_User_Data_Folder = CString(L"/");
CString g_Documents_Folder = CString(L"/");
CString g_Host_Version_Text;
CString g_Local_Root_Prefix = CString(L"/");
CString g_Roamable_Root_Prefix = CString(L"/");
CString g_Driver_Folders = CString(L"/");
CString g_Printer_Config_Dirs = CString(L"/");
CString g_Printer_Desc_Dirs = CString(L"/");
CString g_Printer_Style_Dirs = CString(L"/");
CString g_Last_Browse_Folder;
BYTE g_Path_Label_Hover = 0;
CString g_Last_File_Folder;
// Keeps its value when the host's version cannot be read or is not listed in Releases.
int g_Host_Year = 2027;
double g_Host_Version = 18.0;

File_Helper g_File_Helper;

namespace {

constexpr size_t Environment_Buffer_Size = 2600;
const wchar_t* const Settings_Caption = L"CAD设置错误提醒";

struct Release {
    double version;
    int year;
};

constexpr Release Releases[] = {
    {17.0, 2007}, {17.1, 2008}, {17.2, 2009}, {18.0, 2010}, {18.1, 2011}, {18.2, 2012}, {19.0, 2013},
    {19.1, 2014}, {20.0, 2015}, {20.1, 2016}, {21.0, 2017}, {22.0, 2018}, {23.0, 2019}, {23.1, 2020},
    {24.0, 2021}, {24.1, 2022}, {24.2, 2023}, {24.3, 2024}, {25.0, 2025}, {25.1, 2026}, {26.0, 2027},
};

// Asks only whether the path has attributes, so a file counts as well as a folder.
bool Exists(const CString& path) {
    return !path.IsEmpty() && GetFileAttributes(path.GetString()) != INVALID_FILE_ATTRIBUTES;
}

// A host environment value, cut as the platform's environment buffer cuts it; empty when absent.
CString Host_Environment_Value(const wchar_t* name) {
    std::vector<wchar_t> buffer(Environment_Buffer_Size, L'\0');
    // A missing value becomes an empty list, which Keep_Existing_Folders then answers with false,
    // so the user gets the same warning as for folders that do not exist.
    if (acedGetEnv(name, buffer.data(), buffer.size()) != RTNORM)
        return CString();
    return CString(buffer.data());
}

// Replaces every occurrence of the token, matched without regard to case, by the replacement.
void Replace_No_Case(CString& text, const CString& token, const CString& replacement) {
    CString lower_token = token;
    lower_token.MakeLower();
    int from = 0;
    while (true) {
        // Lowered afresh on each pass because the text has changed. The position found here is
        // used in the original text, which relies on lowering keeping the length.
        CString lower = text;
        lower.MakeLower();
        const int at = lower.Find(lower_token, from);
        if (at < 0)
            return;
        text = text.Left(at) + replacement + text.Mid(at + token.GetLength());
        // Going on behind the inserted text keeps a replacement that itself contains the token
        // from being matched again without end.
        from = at + replacement.GetLength();
    }
}

void Expand_Root(CString& folders, const CString& token, const CString& prefix) {
    // A separator after the token is removed first, since the root put in below ends with one. The
    // token followed by "Plotters", with or without a separator between them, thus gives the
    // prefix, one separator and "Plotters".
    Replace_No_Case(folders, token + CString(host::os::PathSeparator), token);
    CString root = prefix;
    if (root.IsEmpty() || root.GetAt(root.GetLength() - 1) != host::os::PathSeparator)
        root += host::os::PathSeparator;
    Replace_No_Case(folders, token, root);
}

void Warn_Settings(const wchar_t* text) {
    Show_Message(CString(text), CString(Settings_Caption), MB_OK | MB_ICONINFORMATION);
}

// A printer folder list from the host environment, expanded and reduced to the existing folders.
bool Existing_Printer_Folders(const wchar_t* name, CString& expanded, CString& kept) {
    // The expanded list is handed back beside the reduced one because the reduced one is empty
    // when no folder exists, and Check_Printer_Folders may still need a folder to create.
    expanded = Host_Environment_Value(name);
    g_File_Helper.Expand_Root_Folders(expanded);
    kept = expanded;
    return g_File_Helper.Keep_Existing_Folders(kept);
}

} // namespace

std::vector<CString> Split_Folder_List(const CString& folders) {
    std::vector<CString> items;
    int start = 0;
    // The comparison includes the length, so "a;b;" gives "a", "b" and an empty item, and an empty
    // list gives one empty item. Both users of the result here skip empty items.
    while (start <= folders.GetLength()) {
        int end = folders.Find(L';', start);
        if (end < 0)
            end = folders.GetLength();
        items.push_back(folders.Mid(start, end - start));
        start = end + 1;
    }
    return items;
}

int Host_Year_Of_Version(double version) {
    for (const Release& release : Releases) {
        // Values such as 18.1 have no exact binary form, so they are compared with a tolerance.
        // Listed versions lie at least 0.1 apart, so no more than one can match.
        if (std::fabs(release.version - version) < 0.01)
            return release.year;
    }
    return 0;
}

// Fills the globals above, and the order counts: the two root prefixes must be read before the
// driver and printer lists, whose root tokens are replaced by them.
void File_Helper::Read_Host_Environment() const {
    g_Temp_Folder_Choice = -1;
    g_Unique_Name_Counter = 0;
    g_Last_Browse_Folder.Empty();
    g_Last_File_Folder.Empty();

    const CString program = host::os::ProgramPath();
    // A path without a separator has no folder part to take and is kept as it is.
    g_Host_Exe_Folder = program.Find(host::os::PathSeparator) < 0 ? program : host::os::FolderOf(program);

    // The running application's file; when no module is running (the plug-in linked into a test
    // program) the file that holds this code.
    CString plugin = acedGetAppName() != nullptr ? CString(acedGetAppName()) : CString();
    if (plugin.IsEmpty())
        plugin = host::os::ModulePathOf(reinterpret_cast<const void*>(&Host_Year_Of_Version));
    g_Plugin_Folder = plugin.Find(host::os::PathSeparator) < 0 ? plugin : host::os::FolderOf(plugin);

    const CString app_data = host::os::SpecialFolder(CSIDL_APPDATA);
    g_User_Data_Folder = host::os::PathJoin(app_data, CString(L"Zenkor"));
    g_File_Helper.Create_Folder(g_User_Data_Folder);

    g_Documents_Folder = host::os::SpecialFolder(CSIDL_PERSONAL);
    Drop_Trailing_Separator(g_Documents_Folder);

    CString version_text;
    if (g_Db_Toolkit.Get_Text_Sysvar(CString(L"ACADVER"), version_text) && version_text.GetLength() >= 4) {
        g_Host_Version_Text = version_text.Left(4);
        // A text starting "24.1" gives 24 from the first two characters and 1 from the fourth, so
        // 24.1 and the year 2022. This counts on a two-digit release with the point in third
        // place.
        g_Host_Version =
            Digits_To_Int(g_Host_Version_Text.Left(2)) + Digits_To_Int(g_Host_Version_Text.Mid(3, 1)) / 10.0;
        // A release missing from the table changes the version but leaves the year as it was.
        if (const int year = Host_Year_Of_Version(g_Host_Version); year != 0)
            g_Host_Year = year;
    } else {
        g_Host_Version_Text.Empty();
    }

    g_Db_Toolkit.Get_Text_Sysvar(CString(L"LOCALROOTPREFIX"), g_Local_Root_Prefix);
    Drop_Trailing_Separator(g_Local_Root_Prefix);
    g_Db_Toolkit.Get_Text_Sysvar(CString(L"ROAMABLEROOTPREFIX"), g_Roamable_Root_Prefix);
    Drop_Trailing_Separator(g_Roamable_Root_Prefix);

    g_Driver_Folders = Host_Environment_Value(L"ACADDRV");
    Expand_Root_Folders(g_Driver_Folders);
    if (!Keep_Existing_Folders(g_Driver_Folders))
        Warn_Settings(L"CAD驱动文件路径无效 !");

    Check_Printer_Folders();
}

void File_Helper::Check_Printer_Folders() const {
    CString expanded;
    if (!Existing_Printer_Folders(L"PrinterConfigDir", expanded, g_Printer_Config_Dirs))
        Warn_Settings(L"CAD打印机文件路径无效 !");

    if (!Existing_Printer_Folders(L"PrinterDescDir", expanded, g_Printer_Desc_Dirs)) {
        // The reduced list is empty at this point, so the full one is put back to find a folder to
        // create. Only this list is repaired; for the other two the user is just warned.
        g_Printer_Desc_Dirs = expanded;
        if (!Create_First_Folder(g_Printer_Desc_Dirs))
            Warn_Settings(L"CAD打印机配置文件路径无效 !");
    }

    if (!Existing_Printer_Folders(L"PrinterStyleSheetDir", expanded, g_Printer_Style_Dirs))
        Warn_Settings(L"CAD打印样式文件路径无效 !");
}

void File_Helper::Expand_Root_Folders(CString& folders) const {
    Expand_Root(folders, CString(L"%LocalRootFolder%"), g_Local_Root_Prefix);
    Expand_Root(folders, CString(L"%RoamableRootFolder%"), g_Roamable_Root_Prefix);
}

// Rewrites the list in place, keeping the order and any duplicates, without empty items and with
// one trailing separator dropped from each folder. False means that nothing was left and the list
// is now empty.
bool File_Helper::Keep_Existing_Folders(CString& folders) const {
    CString kept;
    for (CString item : Split_Folder_List(folders)) {
        if (item.IsEmpty())
            continue;
        Drop_Trailing_Separator(item);
        if (!Exists(item))
            continue;
        if (!kept.IsEmpty())
            kept += L';';
        kept += item;
    }
    folders = kept;
    return !folders.IsEmpty();
}

// Tries the first item that is not empty and none after it. On success the list shrinks to that
// one folder; on failure it is emptied.
bool File_Helper::Create_First_Folder(CString& folders) const {
    CString first;
    for (const CString& item : Split_Folder_List(folders)) {
        if (!item.IsEmpty()) {
            first = item;
            break;
        }
    }
    Drop_Trailing_Separator(first);
    if (!first.IsEmpty() && Create_Folder(first)) {
        folders = first;
        return true;
    }
    folders.Empty();
    return false;
}

void File_Helper::Drop_Trailing_Separator(CString& path) const {
    // An empty path gives -1 and a lone separator gives 0, and both are left alone, so the root
    // "/" is not turned into an empty path. Only one separator is dropped.
    const int last = path.GetLength() - 1;
    if (last > 0 && path.GetAt(last) == host::os::PathSeparator)
        path = path.Left(last);
}
