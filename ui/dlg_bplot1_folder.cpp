// The folder picker of dialog 712's other folder (folder mode 2).
#include "ui/dlg_bplot1.h"
#include "ui/path_dialog.h"

void Dlg_BPlot1::Pick_Folder() {
    CPathDialog dialog(L"Zenkor批打印软件", L"请选择放置打印文件的目录：",
                       Options.Other_Output_Folder.GetString(), this);
    if (dialog.Browse() != 1)
        return;
    CString folder = dialog.Get_Path();
    if (folder.Right(1) == L"\\" || folder.Right(1) == L"/")
        folder = folder.Left(folder.GetLength() - 1);
    Options.Other_Output_Folder = folder;
    Show_Folder();
}
