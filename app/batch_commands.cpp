#include "app/batch_commands.h"

#include "host/gui/message_box.h"
#include "plot/single_plot.h"

#include "host/ed/command_line.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "plot/multi_drawing.h"
#include "plot/multi_drawing_batch.h"
#include "plot/plot_style_tables.h"
#include "plot/saved_layout_plot_config.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/db_toolkit.h"
#include "shell/extension_module.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/private_folder.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/window_placement.h"
#include "ui/dlg_bplot.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot2.h"
#include "ui/dlg_bplot3.h"
#include "ui/dlg_multi_files.h"

#include <cmath>
#include <memory>

namespace {

// Which preparation steps a plot command takes.
struct Preparation {
    bool Printer_Folders = true;
    bool Pdf_Shx = true;
    bool Style_Tables = true;
    bool Record_Layout = false;
};

// The preparation the plot commands share: printer folders checked, the view aligned to the UCS,
// host features that disturb batch plotting switched off, the style tables made sure of and, for
// the batches to files, the layout's device and media recorded so that the run can put them back.
void Prepare_Plot(const Preparation& steps) {
    if (steps.Printer_Folders)
        g_File_Helper.Check_Printer_Folders();
    Align_View_To_Ucs(g_Ucs_Transform, true);
    if (steps.Pdf_Shx) {
        g_Db_Toolkit.Set_Int_Sysvar(CString(L"PDFSHX"), 0);
        g_Db_Toolkit.Set_Int_Sysvar(CString(L"EPDFSHX"), 0);
    }
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"BACKGROUNDPLOT"), 0);
    acedSetEnv(L"AutomaticPlotLog", L"0");
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    if (steps.Style_Tables)
        Ensure_Style_Tables();
    if (steps.Record_Layout)
        g_Saved_Layout_Plot_Config.Record_Current();
}

template <class Window> void Close_Dialog(Window*& window) {
    if (window == nullptr)
        return;
    window->DestroyWindow();
    delete window;
    window = nullptr;
}

// Moves the dialog onto the cursor's monitor at its default size when its rectangle is unusable.
void Place_Dialog(CWnd& dialog, double default_width, double default_height) {
    RECT rect;
    dialog.GetWindowRect(&rect);
    Fit_Rect_To_Monitor(rect.left, rect.top, rect.right, rect.bottom);
    Repair_Window_Rect(default_width, default_height, rect.left, rect.top, rect.right, rect.bottom);
    dialog.MoveWindow(&rect, TRUE);
    dialog.ShowWindow(SW_SHOW);
}

// The main window holds the drawing view; the document window is no window of its own here.
void Focus_Drawing_View() {
    if (CWnd* frame = CWnd::FromHandle(adsw_acadMainWnd()))
        frame->SetFocus();
}

// The host's plot stamp as the settings want it, before a found batch is shown.
void Apply_Plot_Stamp() {
    acedCommandS(RTSTR, L"-plotstamp", RTSTR, g_BPlot_Config.Plot_Stamp_On != 0 ? L"O" : L"OFF", RTSTR, L"",
                 RTNONE);
}

} // namespace

void Check_View_Direction() {
    if (Toolkit_Spaces_Entities::Is_Paper_Space_Active())
        return;
    short world_ucs = 0;
    if (!g_Db_Toolkit.Get_Int_Sysvar(CString(L"WORLDUCS"), world_ucs) || world_ucs != 1)
        return;
    double x = 0, y = 0, z = 1;
    if (g_Db_Toolkit.Get_Point_Sysvar(CString(L"VIEWDIR"), x, y, z) != RTNORM)
        return;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0 || std::abs(z / length - 1) <= 1e-5)
        return;
    if (Show_Message(
            CString(
                L"本文件的模型视角非标准俯视视角，可能造成打印偏位或空白 ！\n\n是否调整为标准俯视视角 ？"),
            CString(L"打印"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        acedCommandS(RTSTR, L"-view", RTSTR, L"_top", RTNONE);
}

void Cmd_Single_Plot_To_File() {
    Command_Frame frame;
    Check_View_Direction();
    Prepare_Plot(Preparation{});
    Focus_Drawing_View();
    if (g_BPlot_Config.Single_Plot_Pick_Objects != 0)
        Single_Plot_By_Object();
    else
        Single_Plot_By_Window();
}

void Cmd_Batch_Plot_To_File_Generic() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Record_Layout = true});
    Close_Dialog(g_Dlg_BPlot1);
    CAcModuleResourceOverride resources;
    auto* dialog = new Dlg_BPlot1();
    g_Dlg_BPlot1 = dialog;
    if (!dialog->Create(IDD_DLG_BPLOT1, CWnd::FromHandle(adsw_acadMainWnd()))) {
        acutPrintf(L"\n无法打开批打印对话框。");
        return;
    }
    Read_Dwg_Plot_Setting(dialog->Options);
    g_Active_Dwg_Plot_Setting = &dialog->Options;
    g_Plot_Range_Set = &dialog->Range_Set;
    Close_Dialog(g_Dlg_BPlot2);
    Close_Dialog(g_Dlg_BPlot3);
    Focus_Drawing_View();
    if (!dialog->Range_Set.Find_Ranges()) {
        if (dialog->IsWindowVisible())
            dialog->ShowWindow(SW_HIDE);
        return;
    }
    Apply_Plot_Stamp();
    dialog->Range_Set.Filter_Small_Ranges();
    dialog->Range_Set.Propose_Common_Scale(true);
    dialog->Merge_Pdf = g_BPlot_Config.Merge_Pdf;
    dialog->Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    dialog->Print_Signatures = dialog->Options.Print_Signatures;
    dialog->UpdateData(FALSE);
    dialog->Init_Plot_Style_Combo();
    dialog->Fill_List(true);
    dialog->Init_Path_Mode();
    dialog->Init_Format();
    dialog->Init_Margin_Combo();
    dialog->Restore_Row_Papers();
    Place_Dialog(*dialog, 660, 470);
}

void Open_Frame_Type_Batch_Dialog() {
    CAcModuleResourceOverride resources;
    auto* dialog = new Dlg_BPlot2(CWnd::FromHandle(adsw_acadMainWnd()));
    g_Dlg_BPlot2 = dialog;
    if (!dialog->Create(IDD_DLG_BPLOT2, CWnd::FromHandle(adsw_acadMainWnd()))) {
        acutPrintf(L"\n无法打开批打印对话框。");
        return;
    }
    Read_Dwg_Plot_Setting(dialog->Options);
    g_Active_Dwg_Plot_Setting = &dialog->Options;
    g_Frame_Sheet_Set = &dialog->Sheet_Set;
    Close_Dialog(g_Dlg_BPlot1);
    Close_Dialog(g_Dlg_BPlot3);
    Focus_Drawing_View();
    if (!dialog->Sheet_Set.Find_Sheets()) {
        if (dialog->IsWindowVisible())
            dialog->ShowWindow(SW_HIDE);
        return;
    }
    Apply_Plot_Stamp();
    dialog->Merge_Pdf = g_BPlot_Config.Merge_Pdf;
    dialog->Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    dialog->Print_Signatures = dialog->Options.Print_Signatures;
    dialog->Print_Stamps = dialog->Options.Print_Stamps;
    dialog->UpdateData(FALSE);
    bool present[4] = {false, false, false, false};
    dialog->Sheet_Set.Stamp_Ranges_Present(present[0], present[1], present[2], present[3]);
    dialog->Stamp_Ranges = present[0] || present[1] || present[2] || present[3];
    if (!dialog->Stamp_Ranges)
        dialog->Print_Stamps = 0;
    dialog->UpdateData(FALSE);
    dialog->Init_Plot_Style_Combo();
    dialog->Fill_List();
    dialog->Init_Path_Mode();
    dialog->Init_Format();
    dialog->Init_Margin_Combo();
    Place_Dialog(*dialog, 825, 471);
}

void Cmd_Batch_Plot_To_File_Frame_Type() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Record_Layout = true});
    Close_Dialog(g_Dlg_BPlot2);
    Open_Frame_Type_Batch_Dialog();
}

void Cmd_Batch_Plot_To_Paper() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Pdf_Shx = false});
    Close_Dialog(g_Dlg_BPlot3);
    CAcModuleResourceOverride resources;
    auto* dialog = new Dlg_BPlot3();
    g_Dlg_BPlot3 = dialog;
    if (!dialog->Create(IDD_DLG_BPLOT3, CWnd::FromHandle(adsw_acadMainWnd()))) {
        acutPrintf(L"\n无法打开批打印对话框。");
        return;
    }
    Read_Dwg_Plot_Setting(dialog->Options);
    g_Active_Dwg_Plot_Setting = &dialog->Options;
    g_Plot_Range_Set = &dialog->Range_Set;
    Close_Dialog(g_Dlg_BPlot1);
    Close_Dialog(g_Dlg_BPlot2);
    Focus_Drawing_View();
    if (!dialog->Range_Set.Find_Ranges()) {
        if (dialog->IsWindowVisible())
            dialog->ShowWindow(SW_HIDE);
        return;
    }
    Apply_Plot_Stamp();
    dialog->Range_Set.Filter_Small_Ranges();
    dialog->Set_Up();
    Place_Dialog(*dialog, 549, 509);
}

void Cmd_Batch_Plot_To_Paper_Old() {
    Command_Frame frame;
    Read_Dwg_Plot_Setting(g_Dwg_Plot_Setting);
    g_Active_Dwg_Plot_Setting = &g_Dwg_Plot_Setting;
    Prepare_Plot(Preparation{.Printer_Folders = false, .Pdf_Shx = false, .Style_Tables = false});
    Run_Old_Batch_To_Paper();
}

void Cmd_Multi_Drawing_Batch() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Record_Layout = true});
    Read_Dwg_Plot_Setting(g_Dwg_Plot_Setting);
    g_Active_Dwg_Plot_Setting = &g_Dwg_Plot_Setting;
    // The copies of the drawings read for their frames go in a folder of this run's own.
    const Private_Folder copies(CString(L"multi-"));
    if (copies.Path.IsEmpty()) {
        Show_Message(CString(L"无法创建临时文件夹，打印退出 !\n\n") + g_File_Helper.Temp_Folder(),
                     CString(L"Zenkor多文件打印"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    g_Multi_Drawing_List.clear();
    CStringArray paths;
    Read_Drawing_List_File(paths);
    std::unique_ptr<Multi_Drawing_Run> run;
    {
        CAcModuleResourceOverride resources;
        Dlg_MultiFiles dialog(CWnd::FromHandle(adsw_acadMainWnd()), g_Dwg_Plot_Setting, copies.Path);
        dialog.Add_Drawing_Files(paths);
        if (dialog.DoModal() != IDOK || dialog.Run == nullptr) {
            g_Multi_Drawing_List.clear();
            g_Remembered_Drawing_List.clear();
            return;
        }
        run = std::move(dialog.Run);
    }
    Write_Dwg_Plot_Setting(g_Dwg_Plot_Setting);
    Save_BPlot_Config(g_BPlot_Config, true);
    Apply_Plot_Stamp();
    g_Saved_Layout_Plot_Config.Record_Current();
    Plot_Multi_Drawing_Run(*run);
    Write_Drawing_List_File(g_Multi_Drawing_List);
    g_Multi_Drawing_List.clear();
    g_Remembered_Drawing_List.clear();
}
