#pragma once
// Starting programs and waiting for them. A program is started directly (posix_spawn), never
// through a shell, and its arguments are passed one by one, so no text in them can change what
// runs: quotes, ";", "|", "$(...)" and the like reach the program literally.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

#include <functional>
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
// The wake mask of MsgWaitForMultipleObjects for any input: this host tells no kinds apart.
inline constexpr DWORD QS_ALLINPUT = 0x04FF;

// Starts the program at `program` (a path; the PATH is not searched) with `arguments` after its
// own name, in `currentDirectory` (null: the current folder). The program leads a process group
// of its own, which TerminateProcess ends with it. On success `info` holds the process handle
// (close it with CloseHandle) and id; hThread is null. FALSE with ERROR_FILE_NOT_FOUND when
// there is no program file, ERROR_ACCESS_DENIED when it cannot be run.
BOOL CreateProcess(LPCTSTR program, const std::vector<CString>& arguments, LPCTSTR currentDirectory,
                   LPPROCESS_INFORMATION info);

// Waits for the process to end, at most `milliseconds` (INFINITE: without a limit).
DWORD WaitForSingleObject(HANDLE process, DWORD milliseconds);
// Waits until one of the processes ends (with `waitAll`, all of them), input waits for the thread
// (the window system's events, a console script's lines for a running command; see
// host::os::SetInputCheck), or `milliseconds` pass. WAIT_OBJECT_0 + the index of a process that
// ended (WAIT_OBJECT_0 with `waitAll`), WAIT_OBJECT_0 + `count` for input, WAIT_TIMEOUT, or
// WAIT_FAILED for a bad handle. A caller pumps its messages on input and waits again.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
// Ends the process and the programs it started (its process group): they are asked to stop
// (SIGTERM, so a program of this host removes its temporary files) and killed when they have not
// ended a second later. The exit code is then `exitCode`. FALSE for a bad handle.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// The exit status once the process has ended (128 + the signal's number when a signal ended it),
// STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Releases a process handle. A process still running goes on; it is reaped when it ends.
BOOL CloseHandle(HANDLE handle);

namespace host::os {

// Answers whether input waits for the thread; host/gui installs it. Without one no input ever
// waits.
void SetInputCheck(std::function<bool()> check);

// A parameter text cut into arguments by the Windows command-line rules: blanks separate,
// double quotes group (a doubled quote inside quotes is one quote), and backslashes are literal
// except before a quote, where each pair gives one backslash and an odd one escapes the quote.
std::vector<CString> SplitCommandLine(const CString& parameters);

} // namespace host::os
