/*
 * Pairs one open descriptor with the path of its temporary file. Create makes both, Write appends
 * through the descriptor, and Close with a name reads the content back and passes it to
 * WriteFileSafely for the target. Close, the destructor and a repeated Create all go through
 * Discard, so an object holds at most one temporary at a time.
 */
#include "host/os/temporary_file.h"

#include "host/os/environment.h"
#include "host/os/held_temporary.h"
#include "host/os/safe_file.h"
#include "host/os/text_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

using host::os::detail::NativeOf;

namespace {

// Sets the last error and returns the same code as an HRESULT, so the two agree: error 5 gives
// 0x80070005.
HRESULT Fail(DWORD error) {
    SetLastError(error);
    return HRESULT_FROM_WIN32(error);
}

// The whole content of an open file from its start; false on a read error.
bool ReadAll(int fd, std::string& bytes) {
    // Writing leaves the offset at the end of the file, so without this rewind the first read
    // would find nothing.
    if (lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char buffer[65536];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        // A signal arrived before any byte was read; the read is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

CAtlTemporaryFile::~CAtlTemporaryFile() {
    Discard();
}

// Leaves an empty path and -1, so a second call does nothing.
void CAtlTemporaryFile::Discard() {
    // Removed while still held, so no cleaner ever takes it for a stale one.
    if (!m_temp.IsEmpty())
        unlink(m_temp.ToUtf8().c_str());
    m_temp.Empty();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

HRESULT CAtlTemporaryFile::Create(LPCTSTR folder, DWORD) {
    Discard();
    std::string place = folder != nullptr ? NativeOf(folder) : host::os::TempFolder().ToUtf8();
    if (place.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // A lone root stays: "/tmp//" becomes "/tmp", while "/" is kept.
    while (place.size() > 1 && place.back() == '/')
        place.pop_back();
    if (!host::os::UnsafeLinkOnPath(place).empty())
        return Fail(ERROR_STOPPED_ON_SYMLINK);
    std::string path;
    const int fd = host::os::detail::CreateHeldTemporary(place, host::os::detail::WriteTemporaryPrefix, path);
    if (fd < 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : host::os::ErrorFromErrno(errno));
    m_fd = fd;
    m_temp = CString::FromUtf8(path);
    return S_OK;
}

HRESULT CAtlTemporaryFile::Write(LPCVOID buffer, DWORD size, DWORD* written) {
    if (written != nullptr)
        *written = 0;
    if (m_fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    // One write may take fewer bytes than asked, so the loop goes on from `done` until all are
    // out.
    while (done < size) {
        const ssize_t put = write(m_fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (written != nullptr)
                *written = done;
            return Fail(put < 0 ? host::os::ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
        }
        done += static_cast<DWORD>(put);
    }
    if (written != nullptr)
        *written = done;
    return S_OK;
}

HRESULT CAtlTemporaryFile::Close(LPCTSTR newName) {
    if (m_fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    HRESULT result = S_OK;
    if (newName != nullptr) {
        std::string bytes;
        host::os::SafeWriteError error = host::os::SafeWriteError::None;
        if (!ReadAll(m_fd, bytes))
            result = Fail(ERROR_WRITE_FAULT);
        else if (!host::os::WriteFileSafely(NativeOf(newName), bytes, &error))
            result = Fail(host::os::SafeWriteWin32Error(error));
    }
    // The target received its own copy of the bytes, so the temporary goes whether or not that
    // worked.
    Discard();
    return result;
}
