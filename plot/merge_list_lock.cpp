/*
 * Makes sessions take turns through an exclusive lock on the first byte of a file, held as long as
 * a Merge_List_Lock object lives. The constructor opens the file and tries the lock once; if
 * another holder has it, it polls until the lock is free, the user breaks or an error comes. The
 * handle stays valid only when the lock was taken, and both Held and the destructor go by that.
 */
#include "plot/merge_list_lock.h"

#include "host/ed/command_line.h"
#include "host/ed/user_break.h"
#include "host/gui/main_window.h"
#include "host/os/clock.h"
#include "host/os/file_lock.h"
#include "host/os/path.h"
#include "host/os/process.h"
#include "shell/file_helper.h"

namespace {

// How long one wait for the other session lasts before the lock is tried again.
constexpr DWORD Retry_Milliseconds = 100;

BOOL Lock(HANDLE file, DWORD flags) {
    OVERLAPPED whole{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &whole);
}

void Pump_Messages() {
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

} // namespace

CString Merge_List_Lock_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"plot2.tm.lock"));
}

Merge_List_Lock::Merge_List_Lock() {
    // Sharing read and write lets a second session open the file while the first has it open;
    // otherwise the open would fail and there would be no lock to wait for.
    m_file = CreateFile(Merge_List_Lock_Path().GetString(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        m_error = GetLastError();
        return;
    }
    if (Lock(m_file, LOCKFILE_FAIL_IMMEDIATELY))
        return;
    // Another holder shows as ERROR_LOCK_VIOLATION; a different error would not pass by waiting,
    // so it is recorded at once.
    if (GetLastError() != ERROR_LOCK_VIOLATION)
        m_error = GetLastError();
    else if (Wait_For_Other_Session())
        return;
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

bool Merge_List_Lock::Wait_For_Other_Session() {
    const ULONGLONG started = GetTickCount64();
    ULONGLONG last_told = started;
    acutPrintf(L"\n另一个程序正在用 Kolder.exe 合并PDF，等待其完成…（按 Esc 键停止等待）");
    while (true) {
        // With no handles given, WAIT_OBJECT_0 means that messages arrived. They are dispatched so
        // the window stays responsive, and the lock is tried again after a timeout too.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, Retry_Milliseconds, QS_ALLINPUT) == WAIT_OBJECT_0)
            Pump_Messages();
        // The user's break of the running command: an Esc pressed since it began, also one that
        // came before the wait (a script's key taken while the sheets plotted).
        if (acedUsrBrk() != 0) {
            m_wait_ended = true;
            acutPrintf(L"\n已按 Esc 键停止等待，本次PDF合并未能进行。");
            return false;
        }
        if (Lock(m_file, LOCKFILE_FAIL_IMMEDIATELY))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION) {
            m_error = GetLastError();
            return false;
        }
        const ULONGLONG now = GetTickCount64();
        if (now - last_told >= Merge_Lock_Wait_Report_Milliseconds) {
            last_told = now;
            acutPrintf(L"\n仍在等待另一个程序合并PDF，已等待 %d 秒…（按 Esc 键停止等待）",
                       static_cast<int>((now - started) / 1000));
        }
    }
}

Merge_List_Lock::~Merge_List_Lock() {
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    OVERLAPPED whole{};
    UnlockFileEx(m_file, 0, 1, 0, &whole);
    CloseHandle(m_file);
}
