// Dialog 830 hands its batch over: OK with its checks (a printer chosen, the PLT folder asked for)
// hands the batch to "Plot_Temp3" as one run of the kept ranges and a copy of the options, Cancel
// keeps the switches in the drawing, and the progress of the run is shown here.
#include "host/gui/message_box.h"
#include "plot/batch_dialog_services.h"
#include "plot/output_paths.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "ui/batch_hand_over.h"
#include "ui/dlg_bplot3.h"
#include "ui/path_dialog.h"

namespace {

// The folder the PLT files go to; false when the user cancelled or chose no folder.
bool Ask_Plt_Folder(CWnd* owner, CString& folder) {
    if (g_File_Helper.Path_Kind(folder) != 2)
        folder = Drawing_Folder();
    CPathDialog dialog(L"Zenkor批打印软件", L"请选择放置PLT文件的目录：", folder.GetString(), owner);
    if (dialog.Browse() != 1)
        return false;
    const CString chosen = dialog.Get_Path();
    if (g_File_Helper.Path_Kind(chosen) != 2) {
        Show_Message(CString(L"所选文件夹有误 !"), CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
        return false;
    }
    folder = chosen;
    return true;
}

} // namespace

void Dlg_BPlot3::OnOK() {
    // The batch handed over plots on: Enter does not hand it over twice.
    if (Plotted || !UpdateData(TRUE))
        return;
    // No printer to print on: nothing the batch was asked for can be done.
    if (Device_Index < 0 || Device_Name.IsEmpty()) {
        Show_Failure_Message(CString(L"没有可用的打印机，无法打印 !"), CString(L"Zenkor打印"),
                             MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_Output.Accept();
    Take_Switches();
    if (Output_Kind == 1 && !Ask_Plt_Folder(this, Options.Plt_Folder))
        return;
    Store_And_Erase_Markers(true);
    auto run = std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(Range_Set), Options);
    run->Progress = this;
    Plotted = Hand_Over_Batch(std::move(run));
}

BOOL Dlg_BPlot3::PreTranslateMessage(MSG* message) {
    if (Plotted && Take_Key_While_Plotting(*this, *message, IDC_BP3_ABORT, *this))
        return TRUE;
    return CAcUiDialog::PreTranslateMessage(message);
}

void Dlg_BPlot3::Show_Progress(int low, int high) {
    m_Run_Panel.Show(low, high);
}

void Dlg_BPlot3::Step_Progress() {
    m_Run_Panel.Step();
}

void Dlg_BPlot3::Hide_Progress() {
    m_Run_Panel.Hide();
    Set_Output_Columns();
}

void Dlg_BPlot3::Close_After_Plot() {
    if (!Plotted)
        return;
    Plotted = false;
    Display_Papers.RemoveAll();
    Canonical_Papers.RemoveAll();
    ShowWindow(SW_HIDE);
}
