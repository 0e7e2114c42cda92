#include "host/os/shell_execute.h"

#include "host/os/environment.h"
#include "host/os/path.h"
#include "host/os/process.h"
#include "host/os/text_buffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cwctype>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using host::os::detail::FromWide;

// How long an opener still running is waited for before its file counts as opened.
constexpr DWORD kOpenerWaitMs = 15000;

struct OpenState {
    std::mutex mutex;
    bool consoleSet = false;
    bool console = false;
    host::os::OpenLogSink sink;
    // Counts the sinks set: a report of an opener started under another sink is dropped.
    unsigned sinkNumber = 0;
    DWORD openerWaitMs = kOpenerWaitMs;
    // The openers whose watcher has not reported yet, and the signal that one has.
    unsigned watched = 0;
    std::condition_variable answered;
};

// Kept to the end of the process: an opener's watcher may still report while it exits.
OpenState& State() {
    static OpenState* state = new OpenState;
    return *state;
}

bool HasDisplay() {
    return host::os::EnvironmentValue(CString("DISPLAY")) ||
           host::os::EnvironmentValue(CString("WAYLAND_DISPLAY"));
}

// Writes the line to the sink; `sinkNumber`, when given, names the sink it is meant for.
void Log(const CString& line, std::optional<unsigned> sinkNumber = std::nullopt) {
    host::os::OpenLogSink sink;
    {
        std::lock_guard lock(State().mutex);
        if (sinkNumber && *sinkNumber != State().sinkNumber)
            return;
        sink = State().sink;
    }
    if (sink)
        sink(line);
    else
        std::printf("%s\n", line.ToUtf8().c_str());
}

// An address with a scheme ("https://...", "mailto:..."): letters, digits, "+", "-" or "." after
// a letter, then ":"; one letter before the colon is not taken as a scheme.
bool IsAddress(const CString& target) {
    const int colon = target.Find(L':');
    if (colon < 2 || !iswalpha(static_cast<wint_t>(target.GetAt(0))))
        return false;
    for (int i = 1; i < colon; ++i) {
        const wchar_t c = target.GetAt(i);
        if (!iswalnum(static_cast<wint_t>(c)) && c != L'+' && c != L'-' && c != L'.')
            return false;
    }
    return true;
}

// The xdg-open program on the PATH, or empty.
CString FindOpener() {
    const CString path = host::os::EnvironmentValue(CString("PATH")).value_or(CString("/usr/bin:/bin"));
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(L':', start);
        if (end < 0)
            end = path.GetLength();
        const CString folder = path.Mid(start, end - start);
        if (!folder.IsEmpty()) {
            const CString candidate = host::os::PathJoin(folder, CString("xdg-open"));
            if (access(candidate.ToUtf8().c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return CString();
}

bool IsProgramFile(const CString& path) {
    struct stat info {};
    const std::string native = path.ToUtf8();
    return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(native.c_str(), X_OK) == 0;
}

bool IsKnownVerb(const CString& verb) {
    return verb.IsEmpty() || verb.CompareNoCase(CString("open")) == 0 ||
           verb.CompareNoCase(CString("explore")) == 0;
}

CString NotOpenedLine(const CString& target, const CString& reason) {
    return CString("打开: ") + target + CString("（未打开：") + reason + CString("）");
}

int NotOpened(const CString& target, const char* reason) {
    Log(NotOpenedLine(target, CString(reason)));
    return SE_ERR_NOASSOC;
}

// Why xdg-open ended without opening, from its exit status.
CString OpenerFailure(DWORD status) {
    const char* reason = status == 1   ? "xdg-open 的参数有误"
                         : status == 2 ? "文件不存在"
                         : status == 3 ? "没有能打开它的程序"
                         : status == 4 ? "打开它的程序失败了"
                                       : "xdg-open 失败了";
    CString text;
    text.Format(CString("%s，xdg-open 退出状态 %u"), CString(reason), static_cast<unsigned>(status));
    return text;
}

// Waits for the opener on a thread of its own, so that the window stays live, and logs what came of
// it: opened when it ended with status 0 or still runs after the wait (it runs the program it
// started, as the generic opener does), else the reason.
void WatchOpener(HANDLE opener, const CString& target) {
    unsigned sinkNumber = 0;
    DWORD waitMs = kOpenerWaitMs;
    {
        std::lock_guard lock(State().mutex);
        sinkNumber = State().sinkNumber;
        waitMs = State().openerWaitMs;
        ++State().watched;
    }
    std::thread([opener, target, sinkNumber, waitMs] {
        DWORD status = 0;
        const bool ended =
            WaitForSingleObject(opener, waitMs) == WAIT_OBJECT_0 && GetExitCodeProcess(opener, &status);
        CloseHandle(opener);
        Log(!ended || status == 0 ? CString("打开: ") + target : NotOpenedLine(target, OpenerFailure(status)),
            sinkNumber);
        std::lock_guard lock(State().mutex);
        --State().watched;
        State().answered.notify_all();
    }).detach();
}

// Opens the target; answers a ShellExecute result and, for a started program, its handle.
int Open(const SHELLEXECUTEINFO& info, HANDLE* process) {
    const CString file = FromWide(info.lpFile);
    const CString directory = FromWide(info.lpDirectory);
    if (file.IsEmpty())
        return SE_ERR_FNF;
    if (!IsKnownVerb(FromWide(info.lpVerb)))
        return SE_ERR_NOASSOC;
    const bool address = IsAddress(file);
    const CString target = address || host::os::IsAbsolutePath(file) || directory.IsEmpty()
                               ? file
                               : host::os::PathJoin(directory, file);
    struct stat status {};
    if (!address && stat(target.ToUtf8().c_str(), &status) != 0)
        return SE_ERR_FNF;

    if (!address && IsProgramFile(target)) {
        PROCESS_INFORMATION started{};
        const std::vector<CString> arguments = host::os::SplitCommandLine(FromWide(info.lpParameters));
        if (!CreateProcess(target, arguments, directory.IsEmpty() ? nullptr : info.lpDirectory, &started))
            return GetLastError() == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_ACCESSDENIED;
        if (process != nullptr)
            *process = started.hProcess;
        else
            CloseHandle(started.hProcess);
        return 33;
    }

    if (host::os::IsConsoleMode())
        return NotOpened(target, "控制台模式");
    const CString opener = FindOpener();
    if (opener.IsEmpty())
        return NotOpened(target, "没有 xdg-open");
    PROCESS_INFORMATION started{};
    if (!CreateProcess(opener, {target}, nullptr, &started))
        return NotOpened(target, "xdg-open 无法启动");
    WatchOpener(started.hProcess, target);
    return 33;
}

} // namespace

HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int show) {
    SHELLEXECUTEINFO info{sizeof(SHELLEXECUTEINFO),
                          SEE_MASK_DEFAULT,
                          owner,
                          verb,
                          file,
                          parameters,
                          directory,
                          show,
                          nullptr,
                          nullptr};
    ShellExecuteEx(&info);
    return info.hInstApp;
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    const bool keep = (info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0;
    const int result = Open(*info, keep ? &info->hProcess : nullptr);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(result));
    if (result > 32)
        return TRUE;
    SetLastError(result == SE_ERR_FNF       ? ERROR_FILE_NOT_FOUND
                 : result == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION
                                            : ERROR_ACCESS_DENIED);
    return FALSE;
}

namespace host::os {

void SetConsoleMode(bool console) {
    std::lock_guard lock(State().mutex);
    State().consoleSet = true;
    State().console = console;
}

bool IsConsoleMode() {
    {
        std::lock_guard lock(State().mutex);
        if (State().consoleSet)
            return State().console;
    }
    return !HasDisplay();
}

void SetOpenLog(OpenLogSink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
    ++State().sinkNumber;
}

void SetOpenerWait(DWORD milliseconds) {
    std::lock_guard lock(State().mutex);
    State().openerWaitMs = milliseconds;
}

bool WaitForOpenerAnswers(DWORD milliseconds) {
    std::unique_lock lock(State().mutex);
    return State().answered.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [] { return State().watched == 0; });
}

} // namespace host::os
