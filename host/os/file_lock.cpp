/*
 * Opens regular files as handles and locks byte ranges of them with Linux open-file-description
 * locks. CreateFile wraps a descriptor in an Open_File and registers it as a handle; LockFileEx
 * and UnlockFileEx look that object up again, turn the 32-bit halves into a start and a length,
 * and send one fcntl request. The object remembers the ranges it locked, because an unlock must
 * name one of them exactly. Failures go through Fail or Refuse, which set the last error and give
 * the result the caller expects.
 */
#include "host/os/file_lock.h"

#include "host/os/handles.h"
#include "host/os/text_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using host::os::detail::NativeOf;

namespace {

// Owns the descriptor: it is closed when the last shared pointer to this object goes, and the
// kernel drops the locks with the open file description. `can_write` is kept so that LockFileEx
// can refuse an exclusive lock before asking the kernel.
struct Open_File : host::os::detail::HandleObject {
    explicit Open_File(int descriptor, bool writable) : fd(descriptor), can_write(writable) {}
    ~Open_File() override { close(fd); }
    const int fd;
    const bool can_write;
    // The ranges this handle locked, as (start, length), so that an unlock of another range fails.
    std::vector<std::pair<off_t, off_t>> locked;
};

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

off_t Range_Length(DWORD low, DWORD high) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301. A high half with its top bit set comes out negative, which LockFileEx
    // refuses as a length.
    return static_cast<off_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

off_t Range_Start(const OVERLAPPED* overlapped) {
    return overlapped == nullptr ? 0 : Range_Length(overlapped->Offset, overlapped->OffsetHigh);
}

// One open-file-description lock request (F_OFD_*: a lock of this handle, not of the process).
int Request(int fd, int command, short type, off_t start, off_t length) {
    // The braces zero the whole structure; F_OFD_* requests are rejected unless l_pid is 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    // A signal can interrupt a waiting F_OFD_SETLKW, so EINTR asks again instead of reporting a
    // failed lock.
    int rc = 0;
    do
        rc = fcntl(fd, command, &lock);
    while (rc < 0 && errno == EINTR);
    return rc;
}

} // namespace

HANDLE CreateFile(LPCTSTR path, DWORD desiredAccess, DWORD, LPVOID, DWORD disposition, DWORD, HANDLE) {
    if (path == nullptr || *path == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    const bool writable = (desiredAccess & GENERIC_WRITE) != 0;
    // O_NONBLOCK keeps the open from waiting for the other end of a named pipe, and O_NOCTTY keeps
    // a terminal from becoming the controlling one. Both matter because the file's type is only
    // known after the open.
    int flags = (writable ? ((desiredAccess & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY) : O_RDONLY) |
                O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (disposition) {
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
    case CREATE_ALWAYS:
        // CREATE_ALWAYS does not ask for O_TRUNC; emptying waits until fstat has shown a regular
        // file.
        flags |= O_CREAT;
        break;
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::string native = NativeOf(path);
    const int fd = open(native.c_str(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Fail(ERROR_FILE_EXISTS);
        // O_NOFOLLOW meets a link as the last component: the open stopped on it.
        return Fail(error == ELOOP ? ERROR_STOPPED_ON_SYMLINK : host::os::ErrorFromErrno(error));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        // A named pipe, a device or a socket where the file should be says so, as the host's
        // readers and writers do.
        return Fail(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
                            S_ISSOCK(info.st_mode)
                        ? ERROR_CANT_ACCESS_FILE
                        : ERROR_ACCESS_DENIED);
    }
    if (disposition == CREATE_ALWAYS && writable && ftruncate(fd, 0) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(fd);
        return Fail(host::os::ErrorFromErrno(error));
    }
    // Non-blocking mode was wanted only for the open itself, so it is taken off before the handle
    // is given out.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return host::os::detail::OpenHandle(std::make_shared<Open_File>(fd, writable));
}

BOOL LockFileEx(HANDLE file, DWORD flags, DWORD, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
    const auto open_file = host::os::detail::FindHandleOf<Open_File>(file);
    if (open_file == nullptr)
        return Refuse(ERROR_INVALID_HANDLE);
    const off_t length = Range_Length(bytesLow, bytesHigh);
    // fcntl reads a length of 0 as "to the end of the file, however far it grows", so an empty
    // range must not reach it.
    if (length <= 0)
        return Refuse(ERROR_INVALID_PARAMETER);
    const bool exclusive = (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0;
    if (exclusive && !open_file->can_write)
        return Refuse(ERROR_ACCESS_DENIED);
    const off_t start = Range_Start(overlapped);
    const int command = (flags & LOCKFILE_FAIL_IMMEDIATELY) != 0 ? F_OFD_SETLK : F_OFD_SETLKW;
    if (Request(open_file->fd, command, exclusive ? F_WRLCK : F_RDLCK, start, length) != 0)
        return Refuse(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION
                                                         : host::os::ErrorFromErrno(errno));
    open_file->locked.emplace_back(start, length);
    return TRUE;
}

BOOL UnlockFileEx(HANDLE file, DWORD, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
    const auto open_file = host::os::detail::FindHandleOf<Open_File>(file);
    if (open_file == nullptr)
        return Refuse(ERROR_INVALID_HANDLE);
    // Only an exact match counts: after locking 100 bytes from 0, unlocking 50 bytes from 0 gives
    // ERROR_NOT_LOCKED, although fcntl itself would split the range.
    const std::pair<off_t, off_t> range(Range_Start(overlapped), Range_Length(bytesLow, bytesHigh));
    const auto held = std::find(open_file->locked.begin(), open_file->locked.end(), range);
    if (held == open_file->locked.end())
        return Refuse(ERROR_NOT_LOCKED);
    if (Request(open_file->fd, F_OFD_SETLK, F_UNLCK, range.first, range.second) != 0)
        return Refuse(host::os::ErrorFromErrno(errno));
    // Forgotten only after the kernel released it, so a failed request leaves the range recorded
    // and the caller can try again.
    open_file->locked.erase(held);
    return TRUE;
}
