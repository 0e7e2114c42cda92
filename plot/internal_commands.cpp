#include "plot/internal_commands.h"

#include "host/gui/window_messages.h"
#include "host/os/shell_execute.h"
#include "plot/batch_drivers.h"
#include "plot/batch_run.h"
#include "shell/command_frame.h"
#include "shell/command_queue.h"
#include "shell/messages.h"

namespace {

// The output folder of an unmerged run that wrote files, when the settings ask for it.
void Open_Output_Folder(const Batch_Run& run) {
    if (run.Merge || !run.Open_Folder || run.Failed.size() >= run.Sheets.size())
        return;
    ShellExecute(nullptr, L"open", run.Folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Ends the pending run and queues its batch command again.
void End_Run(const Batch_Run& run) {
    const CString user_command(run.Commands.User);
    End_Batch();
    Queue_Command_Again(user_command);
}

// The driver's work on the pending run, with the run's copy of the options in force meanwhile;
// the run, or null when none is pending (nothing done). `completed` takes the driver's answer.
Batch_Run* Drive_Pending_Run(bool (*driver)(Batch_Run&), bool& completed) {
    completed = false;
    Batch_Run* run = Pending_Batch();
    if (run != nullptr) {
        Batch_Plotting plotting(*run);
        completed = driver(*run);
    }
    return run;
}

void Run_File_Batch() {
    Command_Frame frame;
    bool completed = false;
    Batch_Run* run = Drive_Pending_Run(Plot_Batch_To_Files, completed);
    if (run == nullptr)
        return;
    // Failed sheets keep the run for its retry, which the driver queued before this.
    if (completed && !run->Failed.empty() && run->Commands.Retry != nullptr) {
        Queue_Command_Again(CString(run->Commands.User));
        return;
    }
    if (completed)
        Open_Output_Folder(*run);
    End_Run(*run);
}

// The retry of the pending run's failed sheets ends the run.
void Retry_Run() {
    Command_Frame frame;
    bool completed = false;
    Batch_Run* run = Drive_Pending_Run(Retry_Failed_Sheets, completed);
    if (run == nullptr)
        return;
    Open_Output_Folder(*run);
    End_Batch();
}

} // namespace

void Run_Generic_Batch() {
    Run_File_Batch();
}

void Run_Frame_Type_Batch() {
    Run_File_Batch();
}

void Run_Batch_To_Device() {
    Command_Frame frame;
    bool completed = false;
    Batch_Run* run = Drive_Pending_Run(Plot_Batch_To_Device, completed);
    if (run == nullptr)
        return;
    // The PLT folder is opened only when some file went there.
    if (completed && run->Open_Folder && run->Options.Paper_To_Plt_Files == 1 &&
        run->Failed.size() < run->Sheets.size())
        ShellExecute(nullptr, L"open", run->Options.Plt_Folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    End_Run(*run);
}

void Retry_Generic_Sheets() {
    Retry_Run();
}

void Retry_Frame_Type_Sheets() {
    Retry_Run();
}
