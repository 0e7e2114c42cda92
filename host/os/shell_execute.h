#pragma once
// Opening a file, folder or address with its program (ShellExecute with the verb "open").
//
// - A program file (a file with execute permission) is started directly with the parameters cut
//   into arguments by host::os::SplitCommandLine, in the given folder; no shell is involved.
// - Anything else (a document, a folder, an address such as "https://..." or "mailto:...") is
//   handed to xdg-open when a display is present and xdg-open is on the PATH, and the call answers
//   at once. The open log gets the line once xdg-open has answered: "打开: <path>" when it ended
//   with status 0 or still runs 15 seconds later (it runs the program it started, as without a
//   desktop environment), else "打开: <path>（未打开：<reason>，xdg-open 退出状态 N）". So the user
//   reads where the file is, and whether anything opened it.
// - In console mode, or without a display or xdg-open, nothing is opened: the request is written
//   to the open log as the line "打开: <path>（未打开：<reason>）" and the call answers
//   SE_ERR_NOASSOC, so the caller knows nothing was opened.
// The results follow ShellExecute: above 32 on success, else an SE_ERR_ code.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

#include <functional>

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

inline constexpr ULONG SEE_MASK_DEFAULT = 0x0;
// ShellExecuteEx fills hProcess with the started program's handle (close it with CloseHandle).
// Documents opened through xdg-open give no handle.
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCTSTR lpVerb;
    LPCTSTR lpFile;
    LPCTSTR lpParameters;
    LPCTSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

// `verb` may be null, "open" or "explore"; a relative `file` is taken in `directory`.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int show);
// The same; the result code goes to hInstApp. TRUE on success.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);

namespace host::os {

// Console mode opens nothing with its program. It starts on when neither DISPLAY nor
// WAYLAND_DISPLAY is set; the host program sets it for --console.
void SetConsoleMode(bool console);
bool IsConsoleMode();

// Where the lines of requests go, opened or not; the host sends them to its command line.
// An empty function puts back the default, which prints each line to standard output. A line about
// xdg-open comes from a thread of its own, and only to the sink set when xdg-open was started.
using OpenLogSink = std::function<void(const CString& line)>;
void SetOpenLog(OpenLogSink sink);
// How long a running xdg-open is waited for before its file counts as opened (15000 ms; tests
// shorten it).
void SetOpenerWait(DWORD milliseconds);
// Waits, at most `milliseconds`, until what came of every xdg-open started has been reported (its
// line written, or dropped when the sink it was meant for has gone); false when some opener is
// still watched then.
bool WaitForOpenerAnswers(DWORD milliseconds);

} // namespace host::os
