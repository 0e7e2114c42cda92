#include "app/menu.h"

#include "shell/bplot_config.h"
#include "shell/messages.h"

void Ensure_Menu(bool force) {}

void After_Menu_Command() {
    g_BPlot_Config.Menubar_On_Pending = true;
    Ensure_Menu(false);
}

void Cmd_Reload_Menu_File() {
    Print_Not_Available(L"Zenkor_Load");
}
