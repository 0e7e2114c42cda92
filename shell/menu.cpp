#include "shell/menu.h"

#include "shell/messages.h"

// The host offers no menu bar to a plug-in yet, so there is no pull-down to add.
void Ensure_Menu(bool force) {}

void Cmd_Reload_Menu_File() {
    Print_Not_Available(L"Zenkor_Load");
}
