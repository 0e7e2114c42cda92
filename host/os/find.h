#pragma once
// Finding files: FindFirstFile/FindNextFile/FindClose and MFC's CFileFind.
//
// A search pattern is a folder and a name pattern ("/data/*.DXF"). The name pattern is matched
// without regard to case, as Windows does: "*" stands for any run of characters, "?" for one,
// and a trailing ".*" also matches names without an extension ("*.*" matches every name). The
// folder's entries, "." and ".." included, come sorted by name without regard to case, the two
// dot entries first.

#include "host/base/cstring.h"
#include "host/os/files.h"
#include "host/os/os_types.h"

#include <optional>
#include <vector>

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// The first match, or INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (nothing matches) or
// ERROR_PATH_NOT_FOUND (the folder cannot be listed).
HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data);
// The next match; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE search);

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search ("*.*" in the current folder when `pattern` is null); FALSE when nothing
    // matches. FindNextFile must then be called before the first entry can be read.
    virtual BOOL FindFile(LPCTSTR pattern = nullptr, DWORD flags = 0);
    // Moves to the next entry; FALSE when that entry is the last one (it can still be read).
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    // The name without its extension.
    CString GetFileTitle() const;
    // The folder searched (the current folder when the pattern named none).
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    // "." or "..".
    BOOL IsDots() const;
    BOOL MatchesMask(DWORD mask) const;

private:
    const WIN32_FIND_DATA* Current() const;

    CString m_root;
    std::vector<WIN32_FIND_DATA> m_found;
    // The entry FindNextFile moved to; -1 before the first call.
    int m_index = -1;
};

namespace host::os {

// The Windows match of one name against a name pattern, described above.
bool MatchesWildcard(const CString& pattern, const CString& name);

// Every entry of the pattern's folder that matches, in the order described above; nullopt when
// the folder cannot be listed.
std::optional<std::vector<WIN32_FIND_DATA>> FindMatches(const CString& pattern);

} // namespace host::os
