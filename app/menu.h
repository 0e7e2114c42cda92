#pragma once
// The plug-in's pull-down menu "Z-批打印", built through the host's automation objects and put back
// when the host's menus were reloaded, and its menu source file AZBP.mns (menu group "ZRudavUriz")
// with the same entries. Both show each command's alias after its text.

#include "host/base/cstring.h"

struct IAcadApplication;
struct IAcadMenuGroup;
struct IAcadPopupMenu;

// Makes sure the pull-down is in the host's menu bar; rebuilds its items when forced or when it
// had to be added. Nothing when the host offers no automation, menu bar or menu groups.
void Ensure_Menu(bool force);
// The work of the "Zenkor" command, run when that command ends: the menu bar is switched on, the
// pull-down put back, and the menu source file loaded when even that did not bring it.
void After_Menu_Command();
// Handler of "Zenkor_Load": unloads the menu group, writes the menu source file and loads it.
void Cmd_Reload_Menu_File();

IAcadApplication* Get_Host_Application();
// The first pull-down of the menu bar whose title begins with "Z-批打印" (a new reference), and the
// number of pull-downs in the bar.
bool Find_Menubar_Pulldown(IAcadPopupMenu** pulldown, long& count);
// The first menu group named "ACAD", "GCAD" or "ZWCAD" (any case), else the first group.
bool Find_Main_Menu_Group(IAcadMenuGroup** group);
// The main group's pop-up menu whose name begins with "Z-批打印", added to the group when missing.
bool Get_Group_Pulldown(IAcadPopupMenu** pulldown);
void Clear_Menu_Items(IAcadPopupMenu& pulldown);
void Build_Menu_Items(IAcadPopupMenu& pulldown);
void Rebuild_Menu_Items(IAcadPopupMenu& pulldown);
// An item labelled with the text (and "--" and the alias when the command has one; at most 199
// characters) that sends the macro.
void Add_Menu_Item(IAcadPopupMenu& pulldown, long index, int number, const CString& text,
                   const CString& macro);
void Add_Menu_Separator(IAcadPopupMenu& pulldown, long index);

// "<prefix>_<number>   [<text>]<macro>": one line of the menu source file.
CString Menu_Source_Line(const CString& prefix, int number, const CString& text, const CString& macro);
// The menu source file's lines, each ended by "\n".
CString Menu_Source_Text();
CString Menu_Source_Path();
// Writes AZBP.mns in the per-user data folder in the system code page, lines ended by carriage
// return and line feed, through a temporary file renamed over the old one; a failed write is told
// and leaves the old file. Returns the path either way.
CString Write_Menu_Source_File();
