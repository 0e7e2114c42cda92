/*
 * Covers the steps around a batch plot: settling the merged file's path, turning down oversized
 * papers, exporting to DWG and filtering keys during the run. The return values point different
 * ways: true from a Refuse function means stop, true from Ask_Merge_Target means go on. A stop by
 * key travels only through the Abort_Requested flag of the run, which the plotting side has to
 * read.
 */
#include "ui/batch_hand_over.h"

#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "plot/batch_run.h"
#include "plot/dwg_export.h"
#include "plot/output_paths.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"

CString Merge_Target_Proposal(const Dwg_Plot_Setting& options) {
    const CString folder = Output_Folder_Path(options.Output_Folder_Mode, options.Output_Format,
                                              options.Other_Output_Folder, CString());
    return host::os::PathJoin(folder, Toolkit_Spaces_Entities::Current_Drawing_Name() + CString(L".pdf"));
}

bool Ask_Merge_Target(const Dwg_Plot_Setting& options, CString& target) {
    const CString proposal = Merge_Target_Proposal(options);
    CString chosen = proposal;
    if (!g_File_Helper.Save_File_Dialog_At(CString(L"合并后的PDF文件保存为..."), chosen, CString(L"pdf")))
        return false;
    // A bare "set.pdf" is joined to the proposal's folder. This comes before the folder is
    // created, because that folder is taken from the finished path.
    if (!host::os::IsAbsolutePath(chosen))
        chosen = host::os::PathJoin(host::os::FolderOf(proposal), chosen);
    g_File_Helper.Create_Folder(host::os::FolderOf(chosen));
    // Written only after OK, so Cancel leaves the caller's target as it was.
    target = chosen;
    return true;
}

void Export_Run_To_Dwg(Batch_Run& run) {
    // A failed export is reported and the folder stays closed, even when Open_Folder is set.
    if (!Export_Batch_To_Dwg(run))
        Report_Unwritten_Dwg_Sheets(run);
    else if (run.Open_Folder)
        ShellExecute(nullptr, L"open", run.Folder.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool Refuse_Too_Large_Papers(const std::vector<const MyPaper*>& papers) {
    for (const MyPaper* paper : papers) {
        // Null entries are skipped, and the first oversized paper ends the search, so the user
        // sees one message however many sheets are too large.
        if (paper == nullptr || !Paper_Too_Large(*paper))
            continue;
        Show_Message(
            CString(
                L"有纸张尺寸过大，已超过 5080 mm (即200英寸)。\n\n请检查是否打印比例有误。\n\n打印退出 !"),
            CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
        return true;
    }
    return false;
}

bool Refuse_Too_Large_Preview(const MyPaper* paper) {
    if (paper == nullptr || !Paper_Too_Large(*paper))
        return false;
    Show_Message(
        CString(L"纸张尺寸过大，已超过 5080 mm (即200英寸)。\n\n请检查是否打印比例有误。\n\n打印预览退出 !"),
        CString(L"Zenkor打印预览"), MB_OK | MB_ICONQUESTION);
    return true;
}

bool Take_Key_While_Plotting(const CWnd& dialog, const MSG& message, int abort_button, Batch_Progress& run) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const CWnd* button = dialog.GetDlgItem(abort_button);
    // Without the button on_abort is false, and Enter and Space are dropped like other keys.
    const bool on_abort = button != nullptr && message.hwnd == button->m_hWnd;
    if (message.wParam == VK_ESCAPE) {
        // Only the key press asks for the stop, but the release is taken as well.
        if (message.message == WM_KEYDOWN)
            run.Abort_Requested = true;
        return true;
    }
    // False lets Enter or Space travel on to the focused abort button; Tab, for example, gives
    // true and goes no further.
    return !(on_abort && (message.wParam == VK_RETURN || message.wParam == VK_SPACE));
}
