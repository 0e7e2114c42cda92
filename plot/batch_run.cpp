/*
 * Keeps the one batch handed over in a file-level pointer, so that it outlives the dialog and can
 * span several queued commands. Hand_Over_Batch stores the run and queues its command,
 * Pending_Batch gives it out, and End_Batch destroys it. A Batch_Plotting scope raises the flag
 * that makes a second hand-over fail in the meantime.
 */
#include "plot/batch_run.h"

#include "host/os/files.h"
#include "plot/batch_dialog_services.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/file_helper.h"

#include <utility>

namespace {

std::unique_ptr<Batch_Run> g_Pending_Batch;
bool g_Plotting = false;

} // namespace

Batch_Progress::~Batch_Progress() {
    // The run holds a plain pointer to its window, so a window that dies first must clear it; the
    // window of another run changes nothing.
    if (g_Pending_Batch != nullptr && g_Pending_Batch->Progress == this)
        g_Pending_Batch->Progress = nullptr;
}

bool Merges_Pdf(const Dwg_Plot_Setting& options) {
    return options.Format() == Plot_Format::Pdf && g_BPlot_Config.Merge_Pdf != 0;
}

Batch_Run::Batch_Run(const Batch_Commands& commands, Batch_Sheet_List sheets, const Dwg_Plot_Setting& options)
    : Commands(commands), Sheets(std::move(sheets.Sheets)), Papers(std::move(sheets.Papers)),
      Options(options), Style_Index(g_Plot_Style_Index), Merge(Merges_Pdf(options)),
      Open_Merged(g_BPlot_Config.Open_Merged_Pdf != 0), Open_Folder(g_BPlot_Config.Open_Output_Folder != 0) {}

Batch_Run::~Batch_Run() {
    if (Page_Folder.IsEmpty())
        return;
    // The files go first, because RemoveDirectory removes only an empty folder.
    g_File_Helper.Delete_Folder_Files(Page_Folder);
    RemoveDirectory(Page_Folder.GetString());
}

std::unique_ptr<Batch_Run> Generic_Batch_Run(Plot_Range_Set& set, const Dwg_Plot_Setting& options) {
    return std::make_unique<Batch_Run>(Generic_Batch_Commands, Snapshot_Sheets(set), options);
}

std::unique_ptr<Batch_Run> Frame_Type_Batch_Run(Frame_Sheet_Set& set, const Dwg_Plot_Setting& options) {
    auto run = std::make_unique<Batch_Run>(Frame_Type_Batch_Commands, Snapshot_Sheets(set), options);
    run->Place_Stamps = true;
    return run;
}

bool Hand_Over_Batch(std::unique_ptr<Batch_Run> run) {
    if (g_Plotting)
        return false;
    // The command name is copied before the move leaves run null; the assignment then destroys an
    // earlier pending run.
    const CString command(run->Commands.Run);
    g_Pending_Batch = std::move(run);
    return Queue_Internal_Command(command);
}

Batch_Run* Pending_Batch() {
    return g_Pending_Batch.get();
}

Batch_Plotting::Batch_Plotting(Batch_Run& run) : m_in_force(run.Options) {
    g_Plotting = true;
}

Batch_Plotting::~Batch_Plotting() {
    g_Plotting = false;
}

void End_Batch() {
    g_Pending_Batch.reset();
}
