#pragma once
// Waiting for a program the plug-in started (the fallback merge program, the plot-style editor)
// without freezing the host: while it runs, the host's messages are pumped, so its windows paint
// and take input. A program still running after the limit is reported, and the user chooses to
// wait on or to stop it.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

// How long a program may run before the user is asked, in milliseconds (tests shorten it).
extern DWORD g_Program_Wait_Limit;

// True when the program ended by itself; false when it was stopped at the user's word.
bool Wait_For_Program(HANDLE process, const CString& name);
