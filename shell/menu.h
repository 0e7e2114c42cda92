#pragma once
// The plug-in's pull-down menu and its menu source file.

// Makes sure the pull-down is in the host's menu bar; rebuilds its items when forced.
void Ensure_Menu(bool force);
// Handler of "Zenkor_Load": rewrites and reloads the menu source file.
void Cmd_Reload_Menu_File();
