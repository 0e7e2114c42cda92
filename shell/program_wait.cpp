/*
 * Sleeps until the process ends, a message arrives or the time limit passes. Messages are
 * dispatched and the wait resumes; at the limit the user either grants another full period or has
 * the program terminated.
 */
#include "shell/program_wait.h"

#include "host/ed/command_line.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/os/clock.h"
#include "host/os/process.h"
#include "shell/messages.h"

DWORD g_Program_Wait_Limit = 10 * 60 * 1000;

namespace {

// Empties the thread's queue without blocking, since PeekMessage returns at once when nothing is
// left.
void Pump_Messages() {
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

} // namespace

bool Wait_For_Program(HANDLE process, const CString& name) {
    ULONGLONG started = GetTickCount64();
    while (true) {
        const ULONGLONG waited = GetTickCount64() - started;
        // Recomputed from the start time each round, so messages do not stretch the limit: after
        // 200000 of 600000 ms, 400000 remain. Past the limit it is 0, as the unsigned subtraction
        // would wrap to a huge wait.
        const DWORD left =
            waited >= g_Program_Wait_Limit ? 0 : static_cast<DWORD>(g_Program_Wait_Limit - waited);
        const DWORD result = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
        // With one handle, WAIT_OBJECT_0 means the process and the next value means waiting input.
        if (result == WAIT_OBJECT_0 + 1) {
            Pump_Messages();
            continue;
        }
        if (result != WAIT_TIMEOUT)
            return true; // ended, or no process to wait for
        CString text;
        text.Format(
            L"程序 %s 已运行 %d 秒仍未结束，可能已停止响应。\n\n是否继续等待？\n\n选“否”将停止该程序。",
            name.GetString(), static_cast<int>((GetTickCount64() - started) / 1000));
        const bool wait_on =
            Show_Message(text, CString(L"程序运行超时"), MB_YESNO | MB_ICONQUESTION) == IDYES;
        // The program may have ended while the box was open; that counts as ending by itself,
        // whatever the user answered.
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            return true;
        if (wait_on) {
            // Restarts the full limit, so the seconds in the next question count from this answer.
            started = GetTickCount64();
            continue;
        }
        TerminateProcess(process, 1);
        acutPrintf(L"\n程序 %s 未能结束，已被停止。", name.GetString());
        return false;
    }
}
