#include "plot/batch_drivers.h"

#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "plot/batch_run.h"
#include "plot/failed_sheets_report.h"
#include "plot/output_paths.h"
#include "plot/pdf_merge.h"
#include "plot/plot_command.h"
#include "plot/plot_offset.h"
#include "plot/plot_one_sheet.h"
#include "plot/plot_settings_context.h"
#include "plot/plotter_config_files.h"
#include "plot/stopped_batch_report.h"
#include "ranges/paper.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "signs/frame_stamp_run.h"

#include <algorithm>
#include <optional>

namespace {

void Set_Filedia(short value) {
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"FILEDIA"), value);
}

// A sheet the user stopped with Esc while it plotted asks, as the abort button does, whether to stop.
void Note_Stopped_Plot(Batch_Progress* progress) {
    if (progress != nullptr && Last_Plot_Stopped())
        progress->Abort_Requested = true;
}

// The abort button was pressed: asks, and true when the user wants to stop.
bool Abort_Confirmed(Batch_Progress* progress) {
    if (progress == nullptr || !progress->Abort_Requested)
        return false;
    progress->Abort_Requested = false;
    return Show_Message(CString(L"是否中断打印 ？"), CString(L"Zenkor"), MB_YESNO | MB_ICONINFORMATION) ==
           IDYES;
}

// The output path of the sheet at `index` (0-based): the page number when merging.
CString Sheet_Path(const Batch_Run& run, int index) {
    CString name = Sheet_File_Name(run.Sheets[static_cast<std::size_t>(index)].Output_Name, CString(L"_"));
    if (run.Merge)
        name.Format(L"%d", index + 1);
    return host::os::PathJoin(run.Folder, name + Format_Extension(run.Options.Format()));
}

// What a file run that stops leaves the user: its files, or nothing of a merged run.
Stopped_Output File_Run_Output(const Batch_Run& run) {
    return run.Merge ? Stopped_Output::Merged_Pages : Stopped_Output::Files;
}

// Prepares the layout for the sheet, places its stamps when the run has them, and plots it; a sheet
// plotted without part of its content is noted for the run's last word. The file of an unmerged run
// reaches the user at once; a merged run's pages only with the merged file.
bool Plot_Sheet(Batch_Run& run, int index, Frame_Stamp_Run* stamps) {
    const Batch_Sheet& sheet = run.Sheets[static_cast<std::size_t>(index)];
    if (!sheet.Space.isNull())
        Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
    const bool plotted = Plot_Sheet_To_File(
        sheet, Sheet_Plot{run.Options, run.Papers, run.Style_Index, run.Options.Print_Signatures,
                          Toolkit_Spaces_Entities::Is_Paper_Space_Active(), Sheet_Path(run, index), stamps});
    if (!plotted) {
        Note_Stopped_Plot(run.Progress);
        return false;
    }
    run.Left_Out.Note_Last_Plot(sheet.Title);
    if (!run.Merge)
        run.Outcome.Note_Delivered();
    return true;
}

// Joins a merged run's pages into its target: the sheets plotted reach the user with it.
void Merge_Pages(Batch_Run& run) {
    if (Merge_Plotted_Pdfs(run))
        run.Outcome.Note_Delivered(static_cast<int>(run.Sheets.size() - run.Failed.size()));
}

// What a pass of a run changes, put back on every way out of it: FILEDIA, off while the sheets
// plot; the space current when the run began, made current again; the progress, hidden, and the
// window closed after the plot. A pass that leaves failed sheets to the retry keeps the window
// open and the space as it is: the retry's own pass puts them back.
class Run_Scope {
public:
    explicit Run_Scope(Batch_Run& run) : m_run(run) {}
    Run_Scope(const Run_Scope&) = delete;
    Run_Scope& operator=(const Run_Scope&) = delete;
    ~Run_Scope() {
        Finish();
        if (m_plotting)
            Set_Filedia(1);
    }

    // The run begins plotting here: FILEDIA off and the current space noted as its start space.
    void Begin_Run() {
        Set_Filedia(0);
        m_plotting = true;
        m_run.Start_Space = Current_Space_Id();
    }
    // The retry of the run's failed sheets begins: FILEDIA off; the start space is the run's.
    void Begin_Retry() {
        Set_Filedia(0);
        m_plotting = true;
    }
    // The progress hidden and the window closed, and, once plotting began, the start space current
    // again; done once, here or when the scope ends.
    void Finish() {
        if (m_finished)
            return;
        m_finished = true;
        if (m_run.Progress != nullptr) {
            m_run.Progress->Hide_Progress();
            m_run.Progress->Close_After_Plot();
        }
        if (m_plotting)
            Toolkit_Spaces_Entities::Activate_Block_Layout(m_run.Start_Space);
    }
    // The retry finishes the run: the window stays open, the space as it is.
    void Leave_To_Retry() { m_finished = true; }

private:
    Batch_Run& m_run;
    bool m_plotting = false;
    bool m_finished = false;
};

// The output folder of the run made when missing, or the page folder of a merged run: a new one of
// the run's own in the temporary folder, so that two runs at once never share their page files.
// False, with a message naming the folder, when it cannot be made.
bool Prepare_Folder(Batch_Run& run) {
    if (run.Merge) {
        run.Page_Folder = g_File_Helper.Private_Temp_Folder(CString(L"pages-"));
        run.Folder = run.Page_Folder;
        if (!run.Page_Folder.IsEmpty())
            return true;
        Show_Message(CString(L"无法创建临时文件夹，打印退出 !\n\n") + g_File_Helper.Temp_Folder(),
                     CString(L"Zenkor打印"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    run.Folder = Output_Folder_Path(run.Options.Output_Folder_Mode, run.Options.Output_Format,
                                    run.Options.Other_Output_Folder, CString());
    return Make_Output_Folder(run.Folder, CString(L"Zenkor打印"));
}

} // namespace

bool Plot_Sheet_To_File(const Batch_Sheet& sheet, const Sheet_Plot& plot) {
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    const bool device = context.Set_Device(Pc3_File_Name(plot.Options.Output_Format));
    const CString media = context.Set_Media(sheet.Paper_Name, sheet.Portrait);
    const bool media_set = context.Media_Set;
    context.Set_Style_By_Index(plot.Style_Index);
    context.Set_Window(sheet.Min_Corner, sheet.Max_Corner, sheet.Plot_Scale);
    context.Reset_Rotation();
    context.Close_Layout();
    if (plot.Stamps != nullptr)
        plot.Stamps->Place(sheet.Stamp_Centres, sheet.Plot_Scale, sheet.Rotation);
    if (!device || !media_set)
        return false;
    const Config_Paper* paper = nullptr;
    for (const Config_Paper& listed : plot.Papers) {
        if (listed.Name.CompareNoCase(sheet.Paper_Name) == 0) {
            paper = &listed;
            break;
        }
    }
    const CString offset = Plot_Offset_Text(paper, sheet.Width, sheet.Height);
    return Plot_One_Sheet(plot.Paper_Space, plot.Path, plot.Signatures, sheet.Portrait, media, offset);
}

bool Plot_Batch_To_Files(Batch_Run& run) {
    // The stamps placed stay until the run's pass has been put back.
    std::optional<Frame_Stamp_Run> stamps;
    Run_Scope scope(run);
    const int count = static_cast<int>(run.Sheets.size());
    run.Outcome.Set_Out(count);
    if (!Prepare_Folder(run))
        return false;
    if (run.Place_Stamps) {
        stamps.emplace(run.Options, true);
        // A stamp that cannot be drawn: the user chooses before the first sheet, as an abort would.
        if (!stamps->Go_On_Without_Unreadable()) {
            Report_Stopped_Batch(run.Outcome, File_Run_Output(run));
            return false;
        }
    }
    // The generated device must offer exactly this batch's papers.
    Write_Plotter_Config_Files(run.Options.Output_Format, run.Papers);
    scope.Begin_Run();
    if (run.Progress != nullptr)
        run.Progress->Show_Progress(0, count);
    run.Failed.clear();
    for (int w = 0; w < count; ++w) {
        if (Abort_Confirmed(run.Progress)) {
            Report_Stopped_Batch(run.Outcome, File_Run_Output(run));
            return false;
        }
        if (run.Progress != nullptr)
            run.Progress->Step_Progress();
        if (!Plot_Sheet(run, w, stamps ? &*stamps : nullptr))
            run.Failed.push_back(w);
    }
    // The last sheet stopped (or the abort button pressed meanwhile) asks before the retry.
    if (!run.Failed.empty() && Abort_Confirmed(run.Progress)) {
        Report_Stopped_Batch(run.Outcome, File_Run_Output(run));
        return false;
    }
    if (run.Failed.empty()) {
        scope.Finish();
        if (run.Merge)
            Merge_Pages(run);
        Report_Left_Out_Sheets(run.Left_Out, CString(L"Zenkor打印"));
    } else {
        scope.Leave_To_Retry();
        if (run.Commands.Retry != nullptr)
            Queue_Internal_Command(CString(run.Commands.Retry));
    }
    return true;
}

bool Retry_Failed_Sheets(Batch_Run& run) {
    if (run.Failed.empty())
        return true;
    std::vector<int> still_failed;
    std::optional<Frame_Stamp_Run> stamps;
    run.Outcome.Go_On();
    {
        Run_Scope scope(run);
        scope.Begin_Retry();
        if (run.Place_Stamps)
            stamps.emplace(run.Options, false);
        // The generated device again: another run of the plug-in that closed meanwhile removes the
        // files this batch plots through, and every sheet after that fails for want of them.
        Write_Plotter_Config_Files(run.Options.Output_Format, run.Papers);
        if (run.Progress != nullptr)
            run.Progress->Show_Progress(0, static_cast<int>(run.Failed.size()));
        for (const int index : run.Failed) {
            if (run.Progress != nullptr)
                run.Progress->Step_Progress();
            if (index >= 0 && index < static_cast<int>(run.Sheets.size()) &&
                !Plot_Sheet(run, index, stamps ? &*stamps : nullptr))
                still_failed.push_back(index);
        }
        run.Failed = still_failed;
        scope.Finish();
        if (run.Merge)
            Merge_Pages(run);
    }
    Report_Left_Out_Sheets(run.Left_Out, CString(L"Zenkor打印"));
    if (still_failed.empty())
        return true;
    CString names;
    for (const int index : still_failed)
        names += CString(L"\n") + run.Sheets[static_cast<std::size_t>(index)].Title;
    Show_Message(CString(L"以下图纸重试后仍未打印成功：\n") + names, CString(L"Zenkor打印"),
                 MB_OK | MB_ICONINFORMATION);
    return false;
}

namespace {

// Plots the run's sheets on its printer, or to PLT files; false when the user aborted. Why PLT files
// could not be written goes to `causes`, each once: the printer and its papers are not the cause then.
bool Plot_Device_Sheets(Batch_Run& run, CStringArray& causes) {
    const Dwg_Plot_Setting& options = run.Options;
    const bool to_files = options.Paper_To_Plt_Files != 0;
    if (to_files)
        CreateDirectory(options.Plt_Folder.GetString());
    Run_Scope scope(run);
    scope.Begin_Run();
    const int count = static_cast<int>(run.Sheets.size());
    std::vector<int> queue;
    if (options.Paper_Collate == 0 || to_files) {
        for (int i = 0; i < count; ++i) {
            const int copies = to_files ? 1 : run.Sheets[static_cast<std::size_t>(i)].Copies;
            for (int c = 0; c < copies; ++c)
                queue.push_back(i);
        }
    } else {
        std::vector<int> remaining;
        for (int i = 0; i < count; ++i)
            remaining.push_back(run.Sheets[static_cast<std::size_t>(i)].Copies);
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
    run.Outcome.Set_Out(static_cast<int>(queue.size()));
    if (run.Progress != nullptr)
        run.Progress->Show_Progress(0, static_cast<int>(queue.size()));
    const CString name = Toolkit_Spaces_Entities::Current_Drawing_Name();
    run.Failed.clear();
    for (std::size_t j = 0; j < queue.size(); ++j) {
        if (Abort_Confirmed(run.Progress)) {
            Report_Stopped_Batch(run.Outcome, to_files ? Stopped_Output::Files : Stopped_Output::Paper);
            return false;
        }
        if (run.Progress != nullptr)
            run.Progress->Step_Progress();
        const Batch_Sheet& sheet = run.Sheets[static_cast<std::size_t>(queue[j])];
        if (!sheet.Space.isNull())
            Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
        const bool paper_space = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        const bool device = context.Set_Device(options.Paper_Printer_Name);
        context.Set_Canonical_Media(sheet.Paper_Name);
        context.Set_Style_By_Index(run.Style_Index);
        context.Set_Window(sheet.Min_Corner, sheet.Max_Corner, 0);
        CString path;
        if (to_files) {
            CString tail;
            if (queue.size() != 1)
                tail.Format(L"_%d", static_cast<int>(j + 1));
            path = host::os::PathJoin(options.Plt_Folder,
                                      File_Name_With_Tail(name, tail + Format_Extension(Plot_Format::Plt)));
        }
        context.Close_Layout();
        // A printer that cannot be set would send the sheet to whatever device the layout had.
        SetLastError(ERROR_SUCCESS);
        const bool printed =
            device && Plot_To_Device(paper_space, path, options.Print_Signatures, sheet.Portrait);
        if (printed) {
            run.Left_Out.Note_Last_Plot(sheet.Title);
            run.Outcome.Note_Delivered();
            continue;
        }
        Note_Stopped_Plot(run.Progress);
        if (std::find(run.Failed.begin(), run.Failed.end(), queue[j]) == run.Failed.end())
            run.Failed.push_back(queue[j]);
        const CString cause = to_files && device ? File_Error_Cause(path, GetLastError()) : CString();
        if (!cause.IsEmpty() && Find_In_String_Array(causes, cause) < 0)
            causes.Add(cause);
    }
    if (!run.Failed.empty() && Abort_Confirmed(run.Progress)) {
        Report_Stopped_Batch(run.Outcome, to_files ? Stopped_Output::Files : Stopped_Output::Paper);
        return false;
    }
    return true;
}

} // namespace

bool Plot_Batch_To_Device(Batch_Run& run) {
    CStringArray causes;
    if (!Plot_Device_Sheets(run, causes))
        return false;
    // Each sheet that failed is named once, by its row number, however many copies it had.
    std::vector<int> numbers;
    for (const int index : run.Failed)
        numbers.push_back(index + 1);
    std::sort(numbers.begin(), numbers.end());
    Report_Left_Out_Sheets(run.Left_Out, CString(L"Zenkor打印"));
    Report_Failed_Sheets(numbers, CString(L"Zenkor打印"), causes);
    return true;
}
