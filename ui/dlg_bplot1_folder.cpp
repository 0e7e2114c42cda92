// The folder picker of dialog 712's other folder (folder mode 2).
#include "host/gui/common_dialogs.h"
#include "ui/dlg_bplot1.h"

// Starts the shell's picker at the present folder and stores the new one. Cancelling, or picking
// an item without a file-system path, keeps the old folder.
void Dlg_BPlot1::Pick_Folder() {
    wchar_t name[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = GetSafeHwnd();
    info.pszDisplayName = name;
    info.lpszTitle = L"请选择放置打印文件的目录：";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.initialFolder = Options.Other_Output_Folder.GetString();
    PIDLIST_ABSOLUTE item = SHBrowseForFolder(&info);
    if (item == nullptr)
        return;
    wchar_t path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDList(item, path);
    // The caller owns the returned item, so it is freed before the result is tested.
    CoTaskMemFree(item);
    if (!found)
        return;
    CString folder(path);
    if (folder.Right(1) == L"\\" || folder.Right(1) == L"/")
        folder = folder.Left(folder.GetLength() - 1);
    Options.Other_Output_Folder = folder;
    Show_Folder();
}
