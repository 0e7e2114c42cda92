#pragma once
// The plug-in's command group: the fixed and internal commands, the numbered commands and the
// users' aliases of them. A numbered command (and its alias) runs a dispatcher that finds the
// handler by number and, for the commands that work on the drawing, runs it inside the command
// prologue and epilogue.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/ed/command_stack.h"
#include "shell/command_aliases.h"

inline constexpr const wchar_t* Command_Group_Name = L"ZK_Soft_RudavUriz";
inline constexpr int Numbered_Command_Count = 22;
// The multi-drawing batch is a group of its own, beside the numbered commands, the menu and the
// shortcut rows.
inline constexpr const wchar_t* Multi_Drawing_Group_Name = L"ZK_Soft_RudavUriz_Multi";
inline constexpr const wchar_t* Multi_Drawing_Command_Name = L"ZK_RudavUriz_Multi";

// Adds the command to the group under one global and local name; true when the host took it.
bool Register_Command(Adesk::Int32 flags, const CString& name, AcRxFunctionPtr handler);
// Removes the groups, then registers the fixed commands, the numbered commands, the multi-drawing
// batch's group and the aliases.
void Register_Commands();
// Removes both groups from the host.
void Remove_Commands();

// The handler of command n (1..22); false and nothing stored for any other number.
bool Command_Handler_By_Number(int n, AcRxFunctionPtr& handler);
// True for the numbered commands that run inside the command prologue and epilogue.
bool Command_Uses_Frame(int n);
