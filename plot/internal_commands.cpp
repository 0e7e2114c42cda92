#include "plot/internal_commands.h"

#include "host/gui/window_messages.h"
#include "host/os/shell_execute.h"
#include "plot/batch_dialog_services.h"
#include "plot/batch_drivers.h"
#include "plot/batch_sheets.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/command_queue.h"
#include "shell/dwg_plot_setting.h"
#include "shell/messages.h"

namespace {

const Dwg_Plot_Setting& Options() {
    return g_Active_Dwg_Plot_Setting != nullptr ? *g_Active_Dwg_Plot_Setting : g_BPlot_Config.Plot_Defaults;
}

void Run_File_Batch(int kind, const wchar_t* user_command) {
    Command_Frame frame;
    CString folder;
    const int count = static_cast<int>(Batch_Sheets(kind).Sheets.size());
    const bool ok = Plot_Sheets_To_Files(kind, folder, count);
    const bool merged = Options().Output_Format == 0 && g_Merge_Pdf;
    if (ok && !merged && g_BPlot_Config.Open_Output_Folder != 0)
        ShellExecute(nullptr, L"open", folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    Queue_Command_Again(CString(user_command));
}

} // namespace

void Run_Generic_Batch() {
    Run_File_Batch(1, L"ZK_RudavUriz_2");
}

void Run_Frame_Type_Batch() {
    Run_File_Batch(2, L"ZK_RudavUriz_4");
}

void Run_Batch_To_Device() {
    Command_Frame frame;
    const Dwg_Plot_Setting& options = Options();
    const bool ok = Plot_Sheets_To_Device(static_cast<int>(Batch_Sheets(1).Sheets.size()));
    if (ok && g_BPlot_Config.Open_Output_Folder != 0 && options.Paper_To_Plt_Files == 1)
        ShellExecute(nullptr, L"open", options.Plt_Folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    Queue_Command_Again(CString(L"ZK_RudavUriz_5"));
}

void Retry_Generic_Sheets() {
    Command_Frame frame;
    Retry_Failed_Sheets(1);
}

void Retry_Frame_Type_Sheets() {
    Command_Frame frame;
    Retry_Failed_Sheets(2);
}
