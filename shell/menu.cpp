/*
 * Answers the menu reload command by printing that it is not available.
 */
#include "shell/menu.h"

#include "shell/messages.h"

void Ensure_Menu(bool force) {}

void Cmd_Reload_Menu_File() {
    Print_Not_Available(L"Zenkor_Load");
}
