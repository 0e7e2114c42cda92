#include "host/os/temporary_file.h"

#include "host/os/environment.h"
#include "host/os/safe_file.h"
#include "host/os/text_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

using host::os::detail::NativeOf;

namespace {

HRESULT Fail(DWORD error) {
    SetLastError(error);
    return HRESULT_FROM_WIN32(error);
}

DWORD ErrorOfSafeWrite(host::os::SafeWriteError error) {
    using host::os::SafeWriteError;
    switch (error) {
    case SafeWriteError::None:
        return ERROR_SUCCESS;
    case SafeWriteError::NoFileName:
        return ERROR_BAD_PATHNAME;
    case SafeWriteError::ReadOnly:
    case SafeWriteError::AccessDenied:
    case SafeWriteError::NotAFile:
    case SafeWriteError::UnsafeLink:
        return ERROR_ACCESS_DENIED;
    case SafeWriteError::NoFolder:
        return ERROR_PATH_NOT_FOUND;
    case SafeWriteError::DiskFull:
    case SafeWriteError::Failed:
        break;
    }
    return ERROR_WRITE_FAULT;
}

// The whole content of an open file from its start; false on a read error.
bool ReadAll(int fd, std::string& bytes) {
    if (lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char buffer[65536];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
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

void CAtlTemporaryFile::Discard() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.IsEmpty())
        unlink(m_temp.ToUtf8().c_str());
    m_temp.Empty();
}

HRESULT CAtlTemporaryFile::Create(LPCTSTR folder, DWORD) {
    Discard();
    std::string place = folder != nullptr ? NativeOf(folder) : host::os::TempFolder().ToUtf8();
    if (place.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    while (place.size() > 1 && place.back() == '/')
        place.pop_back();
    std::string pattern = place + "/.tmp-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : host::os::ErrorFromErrno(errno));
    m_fd = fd;
    m_temp = CString::FromUtf8(pattern);
    return S_OK;
}

HRESULT CAtlTemporaryFile::Write(LPCVOID buffer, DWORD size, DWORD* written) {
    if (written != nullptr)
        *written = 0;
    if (m_fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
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
            result = Fail(ErrorOfSafeWrite(error));
    }
    Discard();
    return result;
}
