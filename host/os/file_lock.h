#pragma once
// A file opened by handle and a range of it locked, as the platform's CreateFile and LockFileEx do:
// what a lock file needs to keep two sessions (or a session and another program) from doing one
// thing at once. A lock belongs to its handle: it goes when the handle is closed (CloseHandle) or
// the process ends, so a session that is killed never leaves it held.

#include "host/os/os_types.h"
#include "host/os/temporary_file.h"

#include <cstdint>

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;

inline constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x1;
inline constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x2;

inline constexpr DWORD ERROR_LOCK_VIOLATION = 33;
inline constexpr DWORD ERROR_NOT_LOCKED = 158;

struct OVERLAPPED {
    std::uintptr_t Internal = 0;
    std::uintptr_t InternalHigh = 0;
    DWORD Offset = 0;
    DWORD OffsetHigh = 0;
    HANDLE hEvent = nullptr;
};
using LPOVERLAPPED = OVERLAPPED*;

// Opens a regular file: OPEN_EXISTING, OPEN_ALWAYS (created when missing), CREATE_ALWAYS (emptied)
// or CREATE_NEW (refused with ERROR_FILE_EXISTS when there). A symbolic link as the last component
// is refused (ERROR_STOPPED_ON_SYMLINK), a folder too (ERROR_ACCESS_DENIED), a named pipe, a device
// or a socket too (ERROR_CANT_ACCESS_FILE), and nothing blocks while opening.
// The share mode and the attributes are not enforced. INVALID_HANDLE_VALUE with the last error when
// the file cannot be opened; close the handle with CloseHandle.
HANDLE CreateFile(LPCTSTR path, DWORD desiredAccess, DWORD shareMode, LPVOID security, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);

// Locks `bytesLow` + 2^32 `bytesHigh` bytes from the overlapped's offset: exclusively with
// LOCKFILE_EXCLUSIVE_LOCK (the handle must be open for writing), else shared (open for reading).
// Another handle's lock on the range makes it wait until that lock goes, or, with
// LOCKFILE_FAIL_IMMEDIATELY, fail with ERROR_LOCK_VIOLATION. Handles of one process exclude each
// other as those of two processes do.
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytesLow, DWORD bytesHigh,
                LPOVERLAPPED overlapped);
// Releases a range this handle locked; ERROR_NOT_LOCKED when it held none there.
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped);
