#pragma once
// The cause of a failed file operation, told in words: the host's file calls set the last error
// (GetLastError) when they fail, and messages name what happened (a full disk, a name too long, a
// folder, a pipe or a link in the file's place, a link another user planted on the way to it, no
// permission) instead of a guess.

#include "host/base/cstring.h"
#include "host/base/win_types.h"
#include "host/os/os_types.h"

// The cause of a failed write of the file at `path` with the Win32 error `error`, as a short
// sentence without a final stop ("磁盘已满"); empty when the error names no cause.
CString File_Error_Cause(const CString& path, DWORD error);

// When the last failure of a host file call was a named pipe, a device or a socket where a file was
// expected (ERROR_CANT_ACCESS_FILE), prints on the command line that the file was passed over and
// answers true. Callers clear the last error before the call whose failure they test.
bool Tell_If_Not_A_File(const CString& path);

// The first link on the way to the folder that another user planted in a shared sticky folder
// (which the host's writes refuse); empty when there is none.
CString Planted_Link_On_Path(const CString& folder);
