#include "app/batch_commands.h"

#include "host/gui/message_box.h"
#include "plot/single_plot.h"

#include "host/db/work_budget.h"
#include "host/ed/command_line.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "plot/multi_drawing.h"
#include "plot/multi_drawing_batch.h"
#include "plot/plot_stamp.h"
#include "plot/plot_style_tables.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/frame_recognition.h"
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
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Which preparation steps a plot command takes.
struct Preparation {
    bool Printer_Folders = true;
    bool Pdf_Shx = true;
    bool Style_Tables = true;
    // The run whose record of page setups opens with the active layout, if any.
    std::optional<Page_Setup_Owner> Record_For = std::nullopt;
};

// The preparation the plot commands share: the folders killed runs left removed, printer folders
// checked, the view aligned to the UCS, host features that disturb batch plotting switched off, the
// style tables made sure of and, for the batches to files, the layout's page setup recorded in the
// run's own record so that the run can put it back.
void Prepare_Plot(const Preparation& steps) {
    g_File_Helper.Remove_Left_Run_Folders();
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
    if (steps.Record_For)
        g_Saved_Layout_Plot_Config.Record_Current(*steps.Record_For);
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

// The batch dialog's switches from the settings and its options: merge PDF, save DWG sheets as
// blocks, print signatures.
template <class Dialog> void Show_Switches(Dialog& dialog) {
    dialog.Merge_Pdf = g_BPlot_Config.Merge_Pdf;
    dialog.Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    dialog.Print_Signatures = dialog.Options.Print_Signatures;
    dialog.UpdateData(FALSE);
}

// A modeless batch command after its preparation: the command's dialog made again (the one open
// closed first) and created hidden, the drawing's options read into it and put in force, then
// `find` publishes its set, closes the other batch dialog and finds the sheets. With sheets found
// the plot stamp is applied, `fill` sets the dialog up, and it is placed and shown; without, the
// search leaves no marker layer behind.
template <class Dialog, class Find, class Fill>
void Open_Batch_Dialog(Dialog*& owner, UINT resource, double width, double height, Find find, Fill fill) {
    Close_Dialog(owner);
    CAcModuleResourceOverride resources;
    auto* dialog = new Dialog();
    owner = dialog;
    if (!dialog->Create(resource, CWnd::FromHandle(adsw_acadMainWnd()))) {
        Print_Failure_Line(CString(L"\n无法打开批打印对话框。"));
        return;
    }
    Put_Drawing_Options_In_Force(dialog->Options);
    // The whole search shares one work budget: its fences, looks into references and measuring.
    // What its end left unchecked was kept (a frame counts as holding something, a reference left
    // unmeasured as its own box) and is told once, with the frames kept unmeasured.
    bool found = false;
    {
        const std::uint64_t unmeasured = Frames_Kept_Unmeasured();
        host::WorkBudget search(host::kWorkBound, {});
        found = find(*dialog);
        const std::uint64_t kept = Frames_Kept_Unmeasured() - unmeasured;
        if (kept > 0)
            acutPrintf(
                L"\n查找图框的工作量已达上限（%llu 个单位），未能逐一检查的 %llu 个图框已按有内容保留。",
                static_cast<unsigned long long>(search.Size()), static_cast<unsigned long long>(kept));
        else if (search.Exhausted())
            acutPrintf(L"\n查找图框的工作量已达上限（%llu 个单位），未能逐一检查的图框已按有内容保留。",
                       static_cast<unsigned long long>(search.Size()));
    }
    if (!found) {
        if (dialog->IsWindowVisible())
            dialog->ShowWindow(SW_HIDE);
        Remove_Unused_Marker_Layer();
        // A search that found nothing, or that the user stopped, may have given the layout papers.
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
        return;
    }
    Apply_Plot_Stamp_Setting();
    fill(*dialog);
    Place_Dialog(*dialog, width, height);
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
    Prepare_Plot(Preparation{.Record_For = Page_Setup_Owner::Batch_Dialog});
    Open_Batch_Dialog(
        g_Dlg_BPlot1, IDD_DLG_BPLOT1, 660, 470,
        [](Dlg_BPlot1& dialog) {
            g_Plot_Range_Set = &dialog.Range_Set;
            Close_Dialog(g_Dlg_BPlot2);
            Close_Dialog(g_Dlg_BPlot3);
            Focus_Drawing_View();
            return dialog.Range_Set.Find_Ranges();
        },
        [](Dlg_BPlot1& dialog) {
            dialog.Range_Set.Filter_Small_Ranges();
            dialog.Range_Set.Propose_Common_Scale(true);
            Show_Switches(dialog);
            dialog.Init_Plot_Style_Combo();
            dialog.Fill_List(true);
            dialog.Init_Path_Mode();
            dialog.Init_Format();
            dialog.Init_Margin_Combo();
            dialog.Restore_Row_Papers();
        });
}

void Open_Frame_Type_Batch_Dialog() {
    Open_Batch_Dialog(
        g_Dlg_BPlot2, IDD_DLG_BPLOT2, 825, 471,
        [](Dlg_BPlot2& dialog) {
            g_Frame_Sheet_Set = &dialog.Sheet_Set;
            Close_Dialog(g_Dlg_BPlot1);
            Close_Dialog(g_Dlg_BPlot3);
            Focus_Drawing_View();
            return dialog.Sheet_Set.Find_Sheets();
        },
        [](Dlg_BPlot2& dialog) {
            dialog.Print_Stamps = dialog.Options.Print_Stamps;
            Show_Switches(dialog);
            bool present[4] = {false, false, false, false};
            dialog.Sheet_Set.Stamp_Ranges_Present(present[0], present[1], present[2], present[3]);
            dialog.Stamp_Ranges = present[0] || present[1] || present[2] || present[3];
            if (!dialog.Stamp_Ranges)
                dialog.Print_Stamps = 0;
            dialog.UpdateData(FALSE);
            dialog.Init_Plot_Style_Combo();
            dialog.Fill_List();
            dialog.Init_Path_Mode();
            dialog.Init_Format();
            dialog.Init_Margin_Combo();
        });
}

void Cmd_Batch_Plot_To_File_Frame_Type() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Record_For = Page_Setup_Owner::Batch_Dialog});
    Open_Frame_Type_Batch_Dialog();
}

void Cmd_Batch_Plot_To_Paper() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Pdf_Shx = false});
    Open_Batch_Dialog(
        g_Dlg_BPlot3, IDD_DLG_BPLOT3, 549, 509,
        [](Dlg_BPlot3& dialog) {
            g_Plot_Range_Set = &dialog.Range_Set;
            // The open batch dialog's run ends with its window: its layouts go back as it found them.
            const bool run_open = g_Dlg_BPlot1 != nullptr || g_Dlg_BPlot2 != nullptr;
            Close_Dialog(g_Dlg_BPlot1);
            Close_Dialog(g_Dlg_BPlot2);
            if (run_open)
                Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
            Focus_Drawing_View();
            return dialog.Range_Set.Find_Ranges();
        },
        [](Dlg_BPlot3& dialog) {
            dialog.Range_Set.Filter_Small_Ranges();
            dialog.Set_Up();
        });
}

void Cmd_Batch_Plot_To_Paper_Old() {
    Command_Frame frame;
    Put_Drawing_Options_In_Force(g_Dwg_Plot_Setting);
    Prepare_Plot(Preparation{.Printer_Folders = false, .Pdf_Shx = false, .Style_Tables = false});
    Run_Old_Batch_To_Paper();
}

namespace {

// The open drawing's page setups put back on every way out of the multi-drawing batch: its dialog
// reads the style list through the current layout, and a cancelled dialog plots nothing.
class Page_Setups_Put_Back {
public:
    Page_Setups_Put_Back() = default;
    ~Page_Setups_Put_Back() {
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Multi_Drawing);
    }
    Page_Setups_Put_Back(const Page_Setups_Put_Back&) = delete;
    Page_Setups_Put_Back& operator=(const Page_Setups_Put_Back&) = delete;
};

} // namespace

void Cmd_Multi_Drawing_Batch() {
    Command_Frame frame;
    Prepare_Plot(Preparation{.Record_For = Page_Setup_Owner::Multi_Drawing});
    const Page_Setups_Put_Back put_back;
    Put_Drawing_Options_In_Force(g_Dwg_Plot_Setting);
    // The copies of the drawings read for their frames go in a folder of this run's own.
    const Private_Folder copies(CString(L"multi-"));
    if (copies.Path.IsEmpty()) {
        Show_Failure_Message(CString(L"无法创建临时文件夹，打印退出 !\n\n") + g_File_Helper.Temp_Folder(),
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
    Apply_Plot_Stamp_Setting();
    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Multi_Drawing);
    Plot_Multi_Drawing_Run(*run);
    Write_Drawing_List_File(g_Multi_Drawing_List);
    g_Multi_Drawing_List.clear();
    g_Remembered_Drawing_List.clear();
}
