// Dialog 712 hands its batch over: the preview of single sheets (stepping from sheet to sheet), OK
// with its checks (DWG exported at once, other formats queued as "Plot_Temp1"), Cancel, and the
// hooks through which the plot driver shows its progress here.
#include "host/gui/ac_extension_module.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "plot/batch_dialog_services.h"
#include "plot/dwg_export.h"
#include "plot/plot_one_sheet.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"
#include "signs/sign_authorisation.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_progress.h"
#include "ui/sheet_preview.h"

namespace {

constexpr int Pdf = 0, Dwf = 1, Dwg = 6;

// The buttons the abort button replaces, and the folder row the progress bar lies over.
const int kHidden_While_Plotting[] = {
    IDOK,          IDCANCEL, IDC_BP1_SCALE_FILTER, IDC_BP1_NAMING, IDC_BP1_FOLDER_LABEL, IDC_BP1_FOLDER_MODE,
    IDC_BP1_FOLDER};

// The controls that sleep while a batch plots: only the abort button and painting stay live.
const int kLive_While_Idle[] = {
    IDC_BP1_LIST,        IDC_BP1_STYLE,     IDC_BP1_STYLE_EDITOR,  IDC_BP1_MARGIN,     IDC_BP1_FORMAT,
    IDC_BP1_FOLDER_MODE, IDC_BP1_MERGE_PDF, IDC_BP1_SAVE_AS_BLOCK, IDC_BP1_SIGNATURES, IDC_BP1_FOLDER};

bool Too_Large(const MyPaper& paper) {
    return paper.Long_Side > 5080 || paper.Short_Side > 5080;
}

bool Too_Small(const MyPaper& paper) {
    return paper.Long_Side < 50 || paper.Short_Side < 50;
}

} // namespace

void Dlg_BPlot1::Preview_Row(int row) {
    UpdateData(TRUE);
    Take_Controls();
    int next = row;
    while (next >= 0)
        next = Preview_One(next);
    g_Preview_Dialog_Kind = 0;
    g_Preview_Next_Row = -1;
    ShowWindow(SW_SHOW);
}

int Dlg_BPlot1::Preview_One(int row) {
    if (row < 0 || row >= Range_Set.Kept_Ranges.GetSize())
        return -1;
    Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(row);
    const MyPaper* paper = Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name);
    if (paper != nullptr && Too_Large(*paper)) {
        Show_Message(
            CString(
                L"纸张尺寸过大，已超过 5080 mm (即200英寸)。\n\n请检查是否打印比例有误。\n\n打印预览退出 !"),
            CString(L"Zenkor打印预览"), MB_OK | MB_ICONQUESTION);
        return -1;
    }
    {
        // The lock and the layout's plot settings are held for this sheet only.
        Current_Document_Lock lock;
        ShowWindow(SW_HIDE);
        Preview_Batch_Sheet({range->Owner_Space, range->Paper_Name, range->Portrait,
                             AcGePoint3d(range->Min_X, range->Min_Y, 0),
                             AcGePoint3d(range->Max_X, range->Max_Y, 0), range->Plot_Scale},
                            Options, m_Output.Style_Choice() - 1, Print_Signatures, 1, row);
        range->Redraw_Marker();
    }
    if (g_Preview_Dialog_Kind == 1 && g_Preview_Next_Row >= 0 && g_Preview_Next_Row != row)
        return g_Preview_Next_Row;
    return -1;
}

void Dlg_BPlot1::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const bool dwg = Format_Choice == Dwg;
    if (!dwg) {
        for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
            const MyPaper* paper =
                Find_Paper_By_Name(Range_Set.Papers, Range_Set.Kept_Ranges.GetAt(i)->Paper_Name);
            if (paper == nullptr || !Too_Small(*paper))
                continue;
            if (Show_Message(CString(L"有纸张尺寸过小，小于 50 x 50 "
                                     L"mm。\n\n可能打印比例有误，或者选择的打印范围有误。\n\n是否继续 ?"),
                             CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            break;
        }
        if (Format_Choice != Dwf)
            for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
                const MyPaper* paper =
                    Find_Paper_By_Name(Range_Set.Papers, Range_Set.Kept_Ranges.GetAt(i)->Paper_Name);
                if (paper != nullptr && Too_Large(*paper)) {
                    Show_Message(CString(L"有纸张尺寸过大，已超过 5080 mm "
                                         L"(即200英寸)。\n\n请检查是否打印比例有误。\n\n打印退出 !"),
                                 CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
                    return;
                }
            }
        if (Print_Signatures != 0 && Drawing_Has_Unauthorised_Signature() &&
            Show_Message(CString(L"文件中存在未授权的签名 !\n\n未经授权的签名将无法打印，是否继续打印 ?"),
                         CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_Output.Accept();
    Take_Controls();
    if (dwg) {
        CString folder;
        bool exported = false;
        {
            Current_Document_Lock lock;
            exported = Export_Ranges_To_Dwg(folder);
            if (!exported)
                Show_Message(CString(L"DWG文件输出失败，部分图纸未能写出 !"), CString(L"Zenkor打印"),
                             MB_OK | MB_ICONEXCLAMATION);
            else if (g_BPlot_Config.Open_Output_Folder != 0)
                ShellExecute(nullptr, L"open", folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
            Write_Dwg_Plot_Setting(Options);
            Range_Set.Erase_All_Markers();
            Restore_Plot_State(g_Saved_Layout_Plot_Config);
        }
        ShowWindow(SW_HIDE);
        return;
    }
    g_Merge_Pdf = Options.Output_Format == Pdf && g_BPlot_Config.Merge_Pdf != 0;
    g_Merge_Target_Path.Empty();
    if (g_Merge_Pdf) {
        CString other = Options.Other_Output_Folder;
        const CString folder =
            Output_Folder_Path(Options.Output_Folder_Mode, Options.Output_Format, other, CString());
        Options.Other_Output_Folder = other;
        CreateDirectory(folder.GetString());
        CString path;
        path.Format(L"%s\\%s.pdf", folder.GetString(),
                    Toolkit_Spaces_Entities::Current_Drawing_Name().GetString());
        if (!g_File_Helper.Save_File_Dialog_At(CString(L"合并后的PDF文件保存为..."), path, CString(L"pdf")))
            return;
        g_Merge_Target_Path = path;
    }
    Queue_Internal_Command(CString(L"Plot_Temp1"));
    Current_Document_Lock lock;
    Save_Frame_Papers();
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
    Plotted = true;
}

void Dlg_BPlot1::OnCancel() {
    UpdateData(TRUE);
    Take_Controls();
    Current_Document_Lock lock;
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    ShowWindow(SW_HIDE);
}

void Dlg_BPlot1::OnAbort() {
    Abort_Requested = true;
}

void Dlg_BPlot1::Show_Progress(int low, int high) {
    m_Plot_Running = true;
    for (const int id : kLive_While_Idle)
        GetDlgItem(id)->EnableWindow(FALSE);
    for (const int id : kHidden_While_Plotting)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_SHOW);
    m_Progress.Set_Range(low, high);
    m_Progress.Set_Step(1);
    m_Progress.Set_Position(0);
}

void Dlg_BPlot1::Step_Progress() {
    Pump_Messages();
    m_Progress.Step_Bar();
}

void Dlg_BPlot1::Hide_Progress() {
    m_Plot_Running = false;
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_HIDE);
    for (const int id : kHidden_While_Plotting)
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    for (const int id : kLive_While_Idle)
        GetDlgItem(id)->EnableWindow(TRUE);
    Apply_Format(false, false);
    Apply_Pending_Deletions();
}

void Dlg_BPlot1::Close_After_Plot() {
    if (!Plotted)
        return;
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    Plotted = false;
    ShowWindow(SW_HIDE);
}
