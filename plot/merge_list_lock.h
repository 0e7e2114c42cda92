#pragma once
// The fallback merge program takes its job from the list files plot2.tm and plot3.tm of the user's
// data folder and is started without arguments: every session of the user shares that one pair, so
// two sessions merging at once would each write over the other's list. The lock file
// "plot2.tm.lock" beside them is held from writing the list until the program has returned: the
// merges of two sessions take turns, and each program reads the list its own session wrote.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

// How often a wait for the lock says that it still waits, in milliseconds.
inline constexpr ULONGLONG Merge_Lock_Wait_Report_Milliseconds = 5000;

class Merge_List_Lock {
public:
    // Takes the lock, waiting (with the host's messages pumped) while another session holds it.
    // The wait is told on the command line when it begins and again every few seconds; the user's
    // break (acedUsrBrk: Esc pressed while the running command works, before the wait too) ends
    // it, and that is told too.
    Merge_List_Lock();
    // Releases the lock.
    ~Merge_List_Lock();
    Merge_List_Lock(const Merge_List_Lock&) = delete;
    Merge_List_Lock& operator=(const Merge_List_Lock&) = delete;

    // False when the lock file could not be opened or locked, or the user ended the wait (the merge
    // must not go on).
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    // True when the user ended the wait with Esc.
    bool Wait_Ended() const { return m_wait_ended; }
    // Why the lock file could not be opened or locked (the host's last error then).
    DWORD Error() const { return m_error; }

private:
    // Waits while another session holds the lock, as told above; true when it was taken.
    bool Wait_For_Other_Session();

    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_wait_ended = false;
    DWORD m_error = ERROR_SUCCESS;
};

// The lock file's path in the user-data folder.
CString Merge_List_Lock_Path();
