#pragma once
// CAtlTemporaryFile: a file written under a temporary name and, when closed with a name, put in
// place of that file. Putting it in place goes through the host's one safe write (safe_file.h): a
// read-only target is refused (ERROR_ACCESS_DENIED), the target's mode, owner and links are kept,
// and a failure leaves the target as it was. The temporary file never stays behind after Close.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

// The HRESULT of a Win32 error, as the platform's macro builds it.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0x0000FFFFu) | 0x80070000u);
}

class CAtlTemporaryFile {
public:
    CAtlTemporaryFile() = default;
    // A file still open is discarded.
    ~CAtlTemporaryFile();
    CAtlTemporaryFile(const CAtlTemporaryFile&) = delete;
    CAtlTemporaryFile& operator=(const CAtlTemporaryFile&) = delete;

    // Creates an empty temporary file in the folder (the system's temporary folder when null).
    HRESULT Create(LPCTSTR folder = nullptr, DWORD desiredAccess = GENERIC_WRITE);
    HRESULT Write(LPCVOID buffer, DWORD size, DWORD* written = nullptr);
    // Closes the file. With a name, its content replaces (or creates) that file; without one, the
    // temporary file is deleted. The last error tells why a replacement failed.
    HRESULT Close(LPCTSTR newName = nullptr);
    LPCTSTR TempFileName() const { return m_temp.GetString(); }

private:
    void Discard();

    CString m_temp;
    int m_fd = -1;
};
