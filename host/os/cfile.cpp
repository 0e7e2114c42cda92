/*
 * Reads files through a POSIX descriptor behind MFC's interface. The descriptor is the object's
 * only state: Open sets it, Close returns it to -1, and the other methods test it before making a
 * system call.
 */
#include "host/os/cfile.h"

#include "host/os/os_types.h"
#include "host/os/read_file.h"
#include "host/os/text_buffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// modeRead is 0 and cannot be tested as a bit, so Open looks for the write bits instead.
constexpr UINT AnyWriteMode = CFile::modeWrite | CFile::modeReadWrite | CFile::modeCreate;

} // namespace

CFile::~CFile() {
    Close();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags) {
    // Comes before the flag check, so a refused Open also leaves the object closed.
    Close();
    if ((openFlags & AnyWriteMode) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_fd = host::os::OpenFileForReading(host::os::detail::NativeOf(fileName));
    return m_fd >= 0 ? TRUE : FALSE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    UINT done = 0;
    // read may deliver less than asked or be interrupted by a signal. Looping until the end of the
    // file means a short, nonzero count tells the caller the end was reached.
    while (done < count) {
        const ssize_t got = read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastError(host::os::ErrorFromErrno(errno));
            return 0;
        }
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    // An origin other than current and end counts as begin.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t at = m_fd < 0 ? -1 : lseek(m_fd, static_cast<off_t>(offset), whence);
    if (at < 0) {
        SetLastError(m_fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return static_cast<ULONGLONG>(-1);
    }
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
    struct stat info {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0)
        return 0;
    return static_cast<ULONGLONG>(info.st_size);
}

ULONGLONG CFile::GetPosition() const {
    const off_t at = m_fd < 0 ? -1 : lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

void CFile::Close() {
    if (m_fd >= 0)
        close(m_fd);
    // Makes a second Close harmless, such as the destructor's after an explicit one.
    m_fd = -1;
}
