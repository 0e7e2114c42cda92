#include "shell/small_commands.h"

#include "host/gui/message_box.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

void Cmd_Shortcut_Settings() {
    Print_Not_Available(L"快捷命令设置");
}

// Opening a file with its program needs the host's file services, which it does not offer yet.
void Cmd_Help() {
    Print_Not_Available(L"帮助...");
}

void Cmd_About() {
    Print_Not_Available(L"关于...");
}

void Cmd_Uninstall_Notice() {
    CString text;
    text.Format(L"本软件为绿色软件，关闭CAD后将以下安装文件夹删除即可：\n\n%s", g_Plugin_Folder);
    Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
}

void Cmd_Plot_Settings() {
    Print_Not_Available(L"打印设置");
}

void Cmd_Restore_Menu() {}
