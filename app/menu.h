#pragma once
// The plug-in's pull-down menu and its menu source file.

// Makes sure the pull-down is in the host's menu bar; rebuilds its items when forced.
void Ensure_Menu(bool force);
// The work of the "Zenkor" command, run when that command ends: the menu bar is switched on
// and the pull-down put back.
void After_Menu_Command();
// Handler of "Zenkor_Load": rewrites and reloads the menu source file.
void Cmd_Reload_Menu_File();
