#include "plot/multi_drawing_batch.h"

#include "host/db/database.h"
#include "host/db/layout.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "plot/batch_drivers.h"
#include "plot/output_paths.h"
#include "plot/pdf_merge.h"
#include "plot/plotter_config_files.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/paper.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/private_folder.h"
#include "shell/side_database.h"

#include <algorithm>

namespace {

const CString Caption(L"Zenkor多文件打印");

// The private folder of the run's PDF pages, removed with its files when the run ends; the pages
// are numbered in the order they are plotted.
class Page_Folder : public Private_Folder {
public:
    Page_Folder() : Private_Folder(CString(L"pages-")) {}

    CString Next_Page() {
        CString name;
        name.Format(L"%d.pdf", ++m_pages);
        return host::os::PathJoin(Path, name);
    }

private:
    int m_pages = 0;
};

// The folder the drawing's files of the format go to: the options' folder with the drawing's own
// folder as base.
CString Drawing_Output_Folder(const Multi_Drawing_Run& run, const Drawing_Snapshot& drawing, int format) {
    return Output_Folder_Path(run.Options.Output_Folder_Mode, format, run.Options.Other_Output_Folder,
                              drawing.Folder);
}

// Makes the output folder of every drawing whose files go beside it before anything is plotted;
// false, told with its cause as the batches to files tell it, when one cannot be made.
bool Make_Drawing_Folders(const Multi_Drawing_Run& run) {
    if (run.Merges() && run.Merge == Multi_Merge_Mode::One_File)
        return true;
    for (const Drawing_Snapshot& drawing : run.Drawings) {
        if (!drawing.Frames.empty() &&
            !Make_Output_Folder(Drawing_Output_Folder(run, drawing, run.Options.Output_Format), Caption))
            return false;
    }
    return true;
}

// Prepares the layout of the frame's space in the side database and plots the frame to `path`;
// false when the layout, the device or the medium could not be set, or no file came.
bool Plot_Frame(const Multi_Drawing_Run& run, const Drawing_Snapshot& drawing, const Drawing_Frame& frame,
                AcDbDatabase& db, const CStringArray& layouts, const CString& path) {
    if (frame.Space_Index < 0 || frame.Space_Index >= layouts.GetSize() ||
        acdbLayoutManager()->setCurrentLayout(layouts[frame.Space_Index].GetString(), &db) != Acad::eOk)
        return false;
    return Plot_Sheet_To_File(frame.Sheet, Sheet_Plot{run.Options, run.Papers, drawing.Style_Index,
                                                      drawing.Signatures, frame.Space_Index > 0, path});
}

CString Frame_Name(const Drawing_Snapshot& drawing, const Drawing_Frame& frame) {
    return drawing.Base_Name + CString(L" : ") + frame.Sheet.Output_Name;
}

void Note_Failed(Multi_Drawing_Run& run, const Drawing_Snapshot& drawing, const Drawing_Frame& frame) {
    run.Failed.push_back(Frame_Name(drawing, frame));
}

// Plots the drawing's frames: to their own files, or as pages of `pages` (`merge` receives them).
void Plot_Drawing(Multi_Drawing_Run& run, const Drawing_Snapshot& drawing, Page_Folder* pages,
                  Merge_Job& merge) {
    Side_Database side(drawing.Copy_Path, drawing.Path);
    if (!side.Is_Open()) {
        for (const Drawing_Frame& frame : drawing.Frames)
            Note_Failed(run, drawing, frame);
        return;
    }
    const CString folder =
        pages == nullptr ? Drawing_Output_Folder(run, drawing, run.Options.Output_Format) : CString();
    CStringArray layouts;
    Layout_Space_Ids(*side.Database(), &layouts);
    const CString extension = Format_Extension(run.Options.Format());
    for (const Drawing_Frame& frame : drawing.Frames) {
        const CString path = pages != nullptr ? pages->Next_Page()
                                              : Unused_Output_Path(run.Written, folder, drawing.Base_Name,
                                                                   extension, frame.Number);
        if (!Plot_Frame(run, drawing, frame, *side.Database(), layouts, path)) {
            Note_Failed(run, drawing, frame);
            continue;
        }
        run.Left_Out.Note_Last_Plot(Frame_Name(drawing, frame));
        if (pages != nullptr)
            merge.Pages.push_back({path, frame.Sheet.Title});
        else
            run.Outcome.Note_Delivered();
    }
}

// Joins the pages into the target, where they reach the user; the job's output goes beside the
// pages. False when the merge was told to have failed.
bool Merge_Pages(Multi_Drawing_Run& run, Merge_Job& job, const Page_Folder& pages, const CString& target) {
    if (job.Pages.empty())
        return true;
    job.Output = host::os::PathJoin(pages.Path, CString(L"merged.pdf"));
    g_File_Helper.Delete_File(job.Output);
    const bool merged = Merge_Into(job, target);
    if (merged)
        run.Outcome.Note_Delivered(static_cast<int>(job.Pages.size()));
    job.Pages.clear();
    return merged;
}

// Plots every frame of every drawing and makes the merges; false when a frame or a merge failed.
bool Plot_Frames(Multi_Drawing_Run& run) {
    Options_In_Force_Scope in_force(run.Options);
    File_Dialogs_Off file_dialogs;
    if (!Make_Drawing_Folders(run)) {
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Multi_Drawing);
        return false;
    }
    Write_Plotter_Config_Files(run.Options.Output_Format, run.Papers);
    std::unique_ptr<Page_Folder> pages;
    bool merged = true;
    if (run.Merges()) {
        pages = std::make_unique<Page_Folder>();
        if (pages->Path.IsEmpty()) {
            Show_Message(CString(L"无法创建临时文件夹，打印退出 !\n\n") + g_File_Helper.Temp_Folder(),
                         Caption, MB_OK | MB_ICONINFORMATION);
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Multi_Drawing);
            return false;
        }
    }
    Merge_Job job;
    for (const Drawing_Snapshot& drawing : run.Drawings) {
        Plot_Drawing(run, drawing, pages.get(), job);
        if (run.Merge != Multi_Merge_Mode::Per_Drawing || pages == nullptr || job.Pages.empty())
            continue;
        const CString folder = Drawing_Output_Folder(run, drawing, static_cast<int>(Plot_Format::Pdf));
        const CString target = Unused_Output_Path(run.Written, folder, drawing.Base_Name, CString(L".pdf"));
        merged = Merge_Pages(run, job, *pages, target) && merged;
    }
    if (run.Merge == Multi_Merge_Mode::One_File && pages != nullptr && !job.Pages.empty()) {
        run.Written.push_back(run.Merge_Target);
        merged = Merge_Pages(run, job, *pages, run.Merge_Target);
        if (merged && run.Open_Merged)
            ShellExecute(nullptr, nullptr, run.Merge_Target.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Multi_Drawing);
    Report_Left_Out_Sheets(run.Left_Out, Caption);
    if (!run.Failed.empty()) {
        CString names;
        for (const CString& name : run.Failed)
            names += CString(L"\n") + name;
        Show_Message(CString(L"以下图纸未能打印成功：\n") + names, Caption, MB_OK | MB_ICONINFORMATION);
    }
    return run.Failed.empty() && merged;
}

} // namespace

bool Multi_Drawing_Run::Merges() const {
    return Options.Format() == Plot_Format::Pdf && Merge != Multi_Merge_Mode::None;
}

CString Unused_Output_Path(std::vector<CString>& used, const CString& folder, const CString& name,
                           const CString& extension, const CString& number) {
    const auto taken = [&used](const CString& path) {
        for (const CString& other : used) {
            if (other.CompareNoCase(path) == 0)
                return true;
        }
        return false;
    };
    CString path = host::os::PathJoin(folder, File_Name_With_Tail(name, number + extension));
    for (int n = 2; taken(path); ++n) {
        CString clash;
        clash.Format(L" (%d)", n);
        path = host::os::PathJoin(folder, File_Name_With_Tail(name, number + clash + extension));
    }
    used.push_back(path);
    return path;
}

std::unique_ptr<Multi_Drawing_Run> Make_Multi_Drawing_Run(Drawing_List& drawings,
                                                          const Dwg_Plot_Setting& options,
                                                          Multi_Merge_Mode merge,
                                                          const CString& merge_target) {
    auto run = std::make_unique<Multi_Drawing_Run>();
    run->Options = options;
    run->Merge = merge;
    run->Merge_Target = merge_target;
    run->Open_Merged = g_BPlot_Config.Open_Merged_Pdf != 0;
    Paper_List papers;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        Single_Dwg& record = *drawings[i];
        record.Sequence_Number = static_cast<int>(i + 1);
        record.Filter_Frames();
        record.Sort_Frames();
        record.Assign_Papers(papers);
        Drawing_Snapshot drawing;
        drawing.Path = record.Path;
        drawing.Copy_Path = record.Copy_Path;
        drawing.Folder = record.Folder();
        drawing.Base_Name = record.Base_Name();
        drawing.Style_Index = record.Style_Index;
        drawing.Signatures = record.Plot_Signatures;
        const INT_PTR count = record.Kept_Frames.GetSize();
        for (INT_PTR k = 0; k < count; ++k) {
            const Plot_Drawing1& frame = *record.Kept_Frames[k];
            CString number;
            if (count >= 2)
                number.Format(L"_%d", frame.Selection_Order);
            Batch_Sheet sheet = Sheet_Of(frame);
            // The frame's space belongs to the copy read on the side: its index names it.
            sheet.Space = AcDbObjectId::kNull;
            sheet.Output_Name = drawing.Base_Name + number;
            sheet.Title = sheet.Output_Name;
            drawing.Frames.push_back({frame.Working_Integer, sheet, number});
        }
        run->Drawings.push_back(std::move(drawing));
    }
    run->Papers = Config_Papers(papers);
    Delete_Array_Elements(papers);
    return run;
}

bool Plot_Multi_Drawing_Run(Multi_Drawing_Run& run) {
    // Every drawing dropped from the list, or none with a frame kept: nothing to plot, as when a
    // batch finds no frame.
    const bool any_frame =
        std::any_of(run.Drawings.begin(), run.Drawings.end(),
                    [](const Drawing_Snapshot& drawing) { return !drawing.Frames.empty(); });
    if (!any_frame) {
        Show_Failure_Message(CString(L"无图纸可打印 !"), Caption, MB_OK | MB_ICONINFORMATION);
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Multi_Drawing);
        return false;
    }
    int frames = 0;
    for (const Drawing_Snapshot& drawing : run.Drawings)
        frames += static_cast<int>(drawing.Frames.size());
    run.Outcome.Set_Out(frames);
    const bool plotted = Plot_Frames(run);
    run.Outcome.End();
    return plotted;
}
