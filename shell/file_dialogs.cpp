// The file dialogs and the folder browser, with the folders they remember during a load.

#include "host/gui/common_dialogs.h"
#include "host/gui/file_nav_dialogs.h"
#include "host/os/path.h"
#include "shell/file_helper.h"

namespace {

// The folder of a path with its trailing separator; empty when the path names no folder.
CString Folder_With_Separator(const CString& path) {
    // With "/" as separator, "/jobs/a.dwg" has its last one at index 5, so Left(6) gives "/jobs/";
    // a bare "a.dwg" gives -1 and the empty text.
    const int slash = path.ReverseFind(host::os::PathSeparator);
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

// The text of a result buffer filled by a host file dialog, freed afterwards.
bool Take_Chosen_Path(int status, resbuf* chosen, CString& path) {
    // The status is tested first: a cancelled dialog can leave the buffer null or without a
    // string, and `path` is then not written.
    const bool ok = status == RTNORM && chosen != nullptr && chosen->restype == RTSTR &&
                    chosen->resval.rstring != nullptr;
    if (ok)
        path = CString(chosen->resval.rstring);
    // Released only after the string has been copied into `path`, and on failure too, so callers
    // must not touch `chosen` again.
    acutRelRb(chosen);
    return ok;
}

bool Open_Nav_Dialog(const CString& title, const CString& extension, const CString& start, CString& path) {
    resbuf* chosen = nullptr;
    const int status = acedGetFileNavDialog(title.GetString(), start.GetString(), extension.GetString(),
                                            nullptr, 0, &chosen);
    return Take_Chosen_Path(status, chosen, path);
}

bool Save_Dialog(const CString& title, const CString& start, const CString& extension, CString& path) {
    // Unlike the navigation dialog, which hands back its own buffer, acedGetFileD fills one
    // supplied by the caller; Take_Chosen_Path releases either kind.
    resbuf* chosen = acutNewRb(RTSTR);
    const int status =
        acedGetFileD(title.GetString(), start.GetString(), extension.GetString(), GETFILE_SAVE, chosen);
    return Take_Chosen_Path(status, chosen, path);
}

} // namespace

bool File_Helper::Browse_For_Folder(CWnd* owner, CString title, CString& folder) const {
    wchar_t name[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    info.pszDisplayName = name;
    info.lpszTitle = title.GetString();
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    // The structure holds bare pointers into `title`, `name` and the remembered folder, so these
    // must stay alive and unchanged until the browser returns.
    info.initialFolder = g_Last_Browse_Folder.IsEmpty() ? nullptr : g_Last_Browse_Folder.GetString();
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    if (chosen == nullptr)
        return false;
    wchar_t path[MAX_PATH] = {};
    const bool has_path = SHGetPathFromIDList(chosen, path) != FALSE;
    // The item list belongs to the caller; freeing it before the test covers both outcomes,
    // including a chosen item that has no file system path.
    CoTaskMemFree(chosen);
    if (!has_path)
        return false;
    folder = CString(path);
    g_Last_Browse_Folder = folder;
    return true;
}

bool File_Helper::Open_File_Dialog_At(CString title, CString extension, CString& path) const {
    // The start folder is a temporary computed from the old `path`, so overwriting `path` with the
    // choice cannot disturb it.
    return Open_Nav_Dialog(title, extension, Folder_With_Separator(path), path);
}

bool File_Helper::Open_File_Dialog(CString title, CString extension, CString& path) const {
    CString chosen;
    if (!Open_Nav_Dialog(title, extension, g_Last_File_Folder, chosen))
        return false;
    path = chosen;
    // Open_File_Dialog and Save_File_Dialog share this folder, so a choice in one moves the start
    // of the other.
    g_Last_File_Folder = Folder_With_Separator(chosen);
    return true;
}

bool File_Helper::Save_File_Dialog(CString title, CString default_name, CString extension,
                                   CString& path) const {
    CString start = default_name;
    // Without a remembered folder the bare name is proposed. Otherwise "/jobs/" and "a.dwg" give
    // "/jobs/a.dwg"; a folder stored without its final separator gets one from PathJoin.
    if (!g_Last_File_Folder.IsEmpty())
        start = host::os::HasTrailingSeparator(g_Last_File_Folder)
                    ? g_Last_File_Folder + default_name
                    : host::os::PathJoin(g_Last_File_Folder, default_name);
    CString chosen;
    if (!Save_Dialog(title, start, extension, chosen))
        return false;
    path = chosen;
    g_Last_File_Folder = Folder_With_Separator(chosen);
    return true;
}

bool File_Helper::Save_File_Dialog_At(CString title, CString& path, CString extension) const {
    // `path` is both proposal and result: Save_Dialog reads it before Take_Chosen_Path replaces
    // it, and that order must stay.
    return Save_Dialog(title, path, extension, path);
}

bool File_Helper::Select_Files(CString filter, CString default_extension, CStringArray& paths) const {
    paths.RemoveAll();
    CFileDialog dialog(TRUE, default_extension.IsEmpty() ? nullptr : default_extension.GetString(), nullptr,
                       OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter.GetString());
    if (dialog.DoModal() != IDOK)
        return false;
    // GetNextPathName also advances `position`, which becomes null after the last name and ends
    // the loop.
    for (POSITION position = dialog.GetStartPosition(); position != nullptr;) {
        const CString path = dialog.GetNextPathName(position);
        // Kind 1 is an existing file; folders and names with nothing behind them are dropped
        // without turning the result false.
        if (Path_Kind(path) == 1)
            paths.Add(path);
    }
    return true;
}

bool File_Helper::Select_Files_Nav(CString caption, CString extension, CNavDataArray& entries) const {
    entries.RemoveAll();
    CNavFilterArray filters;
    CString pattern;
    pattern.Format(L"*.%s", extension);
    filters.Add(pattern, pattern);
    CAcUiNavDialog dialog(entries, filters);
    dialog.SetMultiSelectAllowed(TRUE);
    dialog.SetDialogCaption(caption.GetString());
    if (dialog.DoModal() != IDOK)
        return false;
    CString wanted;
    wanted.Format(L".%s", extension);
    wanted.MakeUpper();
    // Walks from the end because RemoveAt shifts later entries down; going forward would skip the
    // one after each removal.
    for (INT_PTR i = entries.GetCount() - 1; i >= 0; --i) {
        CString text = entries.GetAt(i)->GetText();
        text.MakeUpper();
        // Both sides are upper case, so "Plan.dwg" matches extension "dwg": ".DWG" is found at 4.
        // The match may lie anywhere in the text.
        if (text.Find(wanted) < 0)
            entries.RemoveAt(i);
    }
    return entries.GetCount() > 0;
}
