#pragma once
// Starting programs and waiting for them. A program is started directly (posix_spawn), never
// through a shell, and its arguments are passed one by one, so no text in them can change what
// runs: quotes, ";", "|", "$(...)" and the like reach the program literally.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

#include <vector>

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;

// Starts the program at `program` (a path; the PATH is not searched) with `arguments` after its
// own name, in `currentDirectory` (null: the current folder). On success `info` holds the process
// handle (close it with CloseHandle) and id; hThread is null. FALSE with ERROR_FILE_NOT_FOUND when
// there is no program file, ERROR_ACCESS_DENIED when it cannot be run.
BOOL CreateProcess(LPCTSTR program, const std::vector<CString>& arguments, LPCTSTR currentDirectory,
                   LPPROCESS_INFORMATION info);

// Waits for the process to end, at most `milliseconds` (INFINITE: without a limit).
DWORD WaitForSingleObject(HANDLE process, DWORD milliseconds);
// The exit status once the process has ended (128 + the signal's number when a signal ended it),
// STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Releases a process handle. A process still running goes on; it is reaped when it ends.
BOOL CloseHandle(HANDLE handle);

namespace host::os {

// A parameter text cut into arguments by the Windows command-line rules: blanks separate,
// double quotes group (a doubled quote inside quotes is one quote), and backslashes are literal
// except before a quote, where each pair gives one backslash and an odd one escapes the quote.
std::vector<CString> SplitCommandLine(const CString& parameters);

} // namespace host::os
