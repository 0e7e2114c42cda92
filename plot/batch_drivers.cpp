#include "plot/batch_drivers.h"

#include "host/db/block_table.h"
#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "plot/batch_dialog_link.h"
#include "plot/batch_dialog_services.h"
#include "plot/batch_sheets.h"
#include "plot/pdf_merge.h"
#include "plot/plot_one_sheet.h"
#include "plot/plot_settings_context.h"
#include "plot/plotter_config_files.h"
#include "ranges/paper.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "signs/frame_stamp_run.h"

#include <optional>

CString g_Retry_Folder;
AcDbObjectId g_Retry_Space_Id;
std::vector<int> g_Retry_Sheet_Indices;

namespace {

constexpr int Pdf = 0;

const Dwg_Plot_Setting& Options() {
    return g_Active_Dwg_Plot_Setting != nullptr ? *g_Active_Dwg_Plot_Setting : g_BPlot_Config.Plot_Defaults;
}

Dwg_Plot_Setting& Mutable_Options() {
    return g_Active_Dwg_Plot_Setting != nullptr ? *g_Active_Dwg_Plot_Setting : g_BPlot_Config.Plot_Defaults;
}

bool Merging() {
    return Options().Output_Format == Pdf && g_Merge_Pdf;
}

void Set_Filedia(short value) {
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"FILEDIA"), value);
}

// The abort button was pressed: asks, and true when the user wants to stop.
bool Abort_Confirmed(Batch_Dialog_Hooks* dialog) {
    if (dialog == nullptr || !dialog->Abort_Requested)
        return false;
    dialog->Abort_Requested = false;
    return Show_Message(CString(L"是否中断打印 ？"), CString(L"Zenkor"), MB_YESNO | MB_ICONINFORMATION) ==
           IDYES;
}

const Config_Paper* Find_Config_Paper(const std::vector<Config_Paper>& papers, const CString& name) {
    for (const Config_Paper& paper : papers) {
        if (paper.Name.CompareNoCase(name) == 0)
            return &paper;
    }
    return nullptr;
}

// The output path of the sheet at `index` (0-based): the page number when merging.
CString Sheet_Path(const CString& folder, const Batch_Sheet& sheet, int index) {
    CString name = Sheet_File_Name(sheet.Output_Name, CString(L"_"));
    if (Merging())
        name.Format(L"%d", index + 1);
    return host::os::PathJoin(folder, name + Output_Extension(Options().Output_Format));
}

// Prepares the layout for the sheet, places its stamps when a frame-type run has them, and plots it;
// false when the device or the medium could not be set, the nested plot command failed or the file
// is missing afterwards.
bool Plot_Sheet(const Batch_Sheet_List& list, int index, const CString& folder, Frame_Stamp_Run* stamps) {
    const Batch_Sheet& sheet = list.Sheets[static_cast<std::size_t>(index)];
    if (!sheet.Space.isNull())
        Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
    const bool paper_space = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    const bool device = context.Set_Device(Pc3_File_Name(Options().Output_Format));
    const CString media = context.Set_Media(sheet.Paper_Name, sheet.Portrait);
    const bool media_set = context.Media_Set;
    context.Set_Style_By_Index(g_Plot_Style_Index);
    context.Set_Window(sheet.Min_Corner, sheet.Max_Corner, sheet.Plot_Scale);
    context.Reset_Rotation();
    const CString path = Sheet_Path(folder, sheet, index);
    g_File_Helper.Delete_File(path);
    context.Close_Layout();
    if (stamps != nullptr)
        stamps->Place(sheet.Stamp_Centres, sheet.Plot_Scale, sheet.Rotation);
    if (!device || !media_set)
        return false;
    const CString offset =
        Plot_Offset_Text(Find_Config_Paper(list.Papers, sheet.Paper_Name), sheet.Width, sheet.Height);
    return Plot_One_Sheet(paper_space, path, Options().Print_Signatures, sheet.Portrait, media, offset);
}

void Finish_Run(Batch_Dialog_Hooks* dialog) {
    if (dialog != nullptr) {
        dialog->Hide_Progress();
        dialog->Close_After_Plot();
    }
}

} // namespace

bool Plot_Sheets_To_Files(int kind, CString& folder, int count) {
    const bool merging = Merging();
    if (merging) {
        folder = g_File_Helper.Temp_Folder();
    } else {
        Dwg_Plot_Setting& options = Mutable_Options();
        folder = Output_Folder_Path(options.Output_Folder_Mode, options.Output_Format,
                                    options.Other_Output_Folder, CString());
    }
    CreateDirectory(folder.GetString());
    if (merging)
        g_File_Helper.Delete_Folder_Files(folder);
    Make_Output_Names_Unique(kind);
    const Batch_Sheet_List list = Batch_Sheets(kind);
    Batch_Dialog_Hooks* dialog = Open_Batch_Dialog(kind);
    std::optional<Frame_Stamp_Run> stamps;
    if (kind == 2) {
        stamps.emplace(Mutable_Options(), true);
        // A stamp that cannot be drawn: the user chooses before the first sheet, as an abort would.
        if (!stamps->Go_On_Without_Unreadable()) {
            Finish_Run(dialog);
            return false;
        }
    }
    // The generated device must offer exactly this batch's papers.
    Write_Plotter_Config_Files(Options().Output_Format, list.Papers);
    count = std::min(count, static_cast<int>(list.Sheets.size()));
    Set_Filedia(0);
    const AcDbObjectId remembered = Current_Space_Id();
    if (dialog != nullptr)
        dialog->Show_Progress(0, count);
    std::vector<int> failed;
    for (int w = 0; w < count; ++w) {
        if (Abort_Confirmed(dialog)) {
            Finish_Run(dialog);
            Toolkit_Spaces_Entities::Activate_Block_Layout(remembered);
            Set_Filedia(1);
            return false;
        }
        if (dialog != nullptr)
            dialog->Step_Progress();
        if (!Plot_Sheet(list, w, folder, stamps ? &*stamps : nullptr))
            failed.push_back(w);
    }
    if (failed.empty()) {
        Finish_Run(dialog);
        Toolkit_Spaces_Entities::Activate_Block_Layout(remembered);
        if (merging)
            Merge_Plotted_Pdfs(kind, folder);
    } else {
        g_Retry_Folder = folder;
        g_Retry_Space_Id = remembered;
        g_Retry_Sheet_Indices = failed;
        Queue_Internal_Command(CString(kind == 2 ? L"Plot_BaseFun2_Standby" : L"Plot_BaseFun1_Standby"));
    }
    Set_Filedia(1);
    return true;
}

void Retry_Failed_Sheets(int kind) {
    if (g_Retry_Sheet_Indices.empty())
        return;
    Set_Filedia(0);
    const Batch_Sheet_List list = Batch_Sheets(kind);
    std::optional<Frame_Stamp_Run> stamps;
    if (kind == 2)
        stamps.emplace(Mutable_Options(), false);
    Batch_Dialog_Hooks* dialog = Open_Batch_Dialog(kind);
    if (dialog != nullptr)
        dialog->Show_Progress(0, static_cast<int>(g_Retry_Sheet_Indices.size()));
    CString still_failed;
    for (const int index : g_Retry_Sheet_Indices) {
        if (dialog != nullptr)
            dialog->Step_Progress();
        if (index < 0 || index >= static_cast<int>(list.Sheets.size()))
            continue;
        if (!Plot_Sheet(list, index, g_Retry_Folder, stamps ? &*stamps : nullptr))
            still_failed += CString(L"\n") + list.Sheets[static_cast<std::size_t>(index)].Title;
    }
    g_Retry_Sheet_Indices.clear();
    Finish_Run(dialog);
    Toolkit_Spaces_Entities::Activate_Block_Layout(g_Retry_Space_Id);
    if (Merging())
        Merge_Plotted_Pdfs(kind, g_Retry_Folder);
    Set_Filedia(1);
    if (!still_failed.IsEmpty())
        Show_Message(CString(L"以下图纸重试后仍未打印成功：\n") + still_failed, CString(L"Zenkor打印"),
                     MB_OK | MB_ICONINFORMATION);
}

bool Plot_Sheets_To_Device(int count) {
    Dwg_Plot_Setting& options = Mutable_Options();
    const bool to_files = options.Paper_To_Plt_Files != 0;
    if (to_files)
        CreateDirectory(options.Plt_Folder.GetString());
    Set_Filedia(0);
    const AcDbObjectId remembered = Current_Space_Id();
    const Batch_Sheet_List list = Batch_Sheets(1);
    count = std::min(count, static_cast<int>(list.Sheets.size()));
    std::vector<int> queue;
    if (options.Paper_Collate == 0 || to_files) {
        for (int i = 0; i < count; ++i) {
            const int copies = to_files ? 1 : list.Sheets[static_cast<std::size_t>(i)].Copies;
            for (int c = 0; c < copies; ++c)
                queue.push_back(i);
        }
    } else {
        std::vector<int> remaining;
        for (int i = 0; i < count; ++i)
            remaining.push_back(list.Sheets[static_cast<std::size_t>(i)].Copies);
        for (bool added = true; added;) {
            added = false;
            for (int i = 0; i < count; ++i) {
                if (remaining[static_cast<std::size_t>(i)] > 0) {
                    --remaining[static_cast<std::size_t>(i)];
                    queue.push_back(i);
                    added = true;
                }
            }
        }
    }
    Batch_Dialog_Hooks* dialog = Open_Batch_Dialog(3);
    if (dialog != nullptr)
        dialog->Show_Progress(0, static_cast<int>(queue.size()));
    const CString name = Toolkit_Spaces_Entities::Current_Drawing_Name();
    for (std::size_t j = 0; j < queue.size(); ++j) {
        if (Abort_Confirmed(dialog)) {
            Finish_Run(dialog);
            Toolkit_Spaces_Entities::Activate_Block_Layout(remembered);
            Set_Filedia(1);
            return false;
        }
        if (dialog != nullptr)
            dialog->Step_Progress();
        const Batch_Sheet& sheet = list.Sheets[static_cast<std::size_t>(queue[j])];
        if (!sheet.Space.isNull())
            Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
        const bool paper_space = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        context.Set_Device(options.Paper_Printer_Name);
        context.Set_Canonical_Media(sheet.Paper_Name);
        context.Set_Style_By_Index(g_Plot_Style_Index);
        context.Set_Window(sheet.Min_Corner, sheet.Max_Corner, 0);
        CString path;
        if (to_files) {
            CString file = name;
            if (queue.size() != 1)
                file.Format(L"%s_%d", name.GetString(), static_cast<int>(j + 1));
            path = host::os::PathJoin(options.Plt_Folder, file + CString(L".plt"));
        }
        g_File_Helper.Delete_File(path);
        context.Close_Layout();
        Plot_To_Device(paper_space, path, options.Print_Signatures, sheet.Portrait);
    }
    Finish_Run(dialog);
    Toolkit_Spaces_Entities::Activate_Block_Layout(remembered);
    Set_Filedia(1);
    return true;
}
