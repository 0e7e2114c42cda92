#include "plot/merge_list_lock.h"

#include "host/ed/command_line.h"
#include "host/gui/main_window.h"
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
    m_file = CreateFile(Merge_List_Lock_Path().GetString(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    bool told = false;
    while (!Lock(m_file, LOCKFILE_FAIL_IMMEDIATELY)) {
        if (GetLastError() != ERROR_LOCK_VIOLATION) {
            CloseHandle(m_file);
            m_file = INVALID_HANDLE_VALUE;
            return;
        }
        if (!told) {
            acutPrintf(L"\n另一个程序正在用 Kolder.exe 合并PDF，等待其完成…");
            told = true;
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, Retry_Milliseconds, QS_ALLINPUT) == WAIT_OBJECT_0)
            Pump_Messages();
    }
}

Merge_List_Lock::~Merge_List_Lock() {
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    OVERLAPPED whole{};
    UnlockFileEx(m_file, 0, 1, 0, &whole);
    CloseHandle(m_file);
}
