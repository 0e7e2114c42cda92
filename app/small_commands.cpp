/*
 * Carries out the plug-in's simple commands, each a single step from the user's view: a dialog,
 * the PDF guide or a notice. Only the shortcut settings have follow-up work, done after OK.
 */
#include "app/small_commands.h"

#include "app/command_table.h"
#include "app/menu.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"

#include "host/ed/command_line.h"
#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "ui/dlg_about.h"
#include "ui/dlg_setting.h"
#include "ui/dlg_shortcut.h"

#include <cstdint>

void Cmd_Shortcut_Settings() {
    // The override makes the plug-in's own resources current, so it must stand before the dialog
    // and last until the dialog is gone.
    CAcModuleResourceOverride resources;
    Dlg_ShortCut dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    if (dialog.DoModal() != IDOK)
        return;
    // Reached only after OK; a cancelled dialog leaves the menu, the saved configuration and the
    // registered commands alone.
    Ensure_Menu(true);
    Save_BPlot_Config(g_BPlot_Config, true);
    Register_Commands();
}

CString User_Guide_Path() {
    return host::os::PathJoin(g_Plugin_Folder, CString(L"BPHelp.pdf"));
}

// Opens the user guide in the plug-in folder with its program; says so when that cannot be done.
void Cmd_Help() {
    const CString path = User_Guide_Path();
    if (g_File_Helper.Path_Kind(path) != 1) {
        acutPrintf(L"\n帮助文件 %s 不存在，无法打开。", path);
        return;
    }
    // ShellExecute reports success by a value above 32; its handle type is historical, hence the
    // cast to an integer.
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecute(nullptr, L"open", path.GetString(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        acutPrintf(L"\n无法打开帮助文件 %s，请用PDF阅读程序直接打开它。", path);
}

void Cmd_About() {
    CAcModuleResourceOverride resources;
    Dlg_About dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.DoModal();
}

void Cmd_Uninstall_Notice() {
    CString text;
    text.Format(L"本软件为绿色软件，关闭CAD后将以下安装文件夹删除即可：\n\n%s", g_Plugin_Folder);
    Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
}

void Cmd_Plot_Settings() {
    CAcModuleResourceOverride resources;
    Dlg_Setting dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.DoModal();
}

void Cmd_Restore_Menu() {}
