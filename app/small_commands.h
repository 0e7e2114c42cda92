#pragma once
// The commands that only open a dialog, a file or a message.

#include "host/base/cstring.h"

// The user guide in the plug-in folder: what command 10 opens, and the help the host's F1 opens
// for the plug-in's commands.
CString User_Guide_Path();

void Cmd_Shortcut_Settings();
void Cmd_Help();
void Cmd_About();
void Cmd_Uninstall_Notice();
void Cmd_Plot_Settings();
// "Zenkor": does nothing itself; the editor reactor repairs the menu when it ends.
void Cmd_Restore_Menu();
