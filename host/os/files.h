#pragma once
// Files and folders with the Win32 calls' names and results (TRUE/FALSE, GetLastError).
//
// Attributes map onto the file system:
// - FILE_ATTRIBUTE_READONLY: the entry has no write bit. Setting it removes every write bit;
//   clearing it gives the owner the write bit back. Folders ignore it when set, as on Windows,
//   where a read-only folder still takes new files.
// - FILE_ATTRIBUTE_HIDDEN: the name starts with a dot. The name cannot be changed by an
//   attribute, so SetFileAttributes leaves hidden as it is, whether asked to set or clear it,
//   and still applies the other attributes.
// - FILE_ATTRIBUTE_DIRECTORY: the entry is a folder. FILE_ATTRIBUTE_NORMAL: a file with none of
//   the others.
// As on Windows, a read-only file cannot be deleted or overwritten until the attribute is cleared.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// Set by the file search (not by GetFileAttributes) on an entry that is a symbolic link, as the
// platform marks links and junctions.
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

// INVALID_FILE_ATTRIBUTES when nothing is at the path.
DWORD GetFileAttributes(LPCTSTR path);
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

// One folder; its parent must exist. An existing entry gives FALSE with ERROR_ALREADY_EXISTS.
BOOL CreateDirectory(LPCTSTR path, LPVOID security = nullptr);
// An empty folder.
BOOL RemoveDirectory(LPCTSTR path);
// A file (not a folder).
BOOL DeleteFile(LPCTSTR path);
// Moves or renames a file or folder; an existing target is replaced only with
// MOVEFILE_REPLACE_EXISTING (files only), and a file goes to another file system only with
// MOVEFILE_COPY_ALLOWED.
BOOL MoveFileEx(LPCTSTR from, LPCTSTR to, DWORD flags);
// MoveFileEx with MOVEFILE_COPY_ALLOWED: never replaces, crosses file systems.
BOOL MoveFile(LPCTSTR from, LPCTSTR to);
// Copies a file's bytes and permissions through a temporary file in the target's folder renamed
// into place, so a failed copy leaves an old target intact. With `failIfExists` an existing
// target gives FALSE with ERROR_FILE_EXISTS. A named pipe, a device or a socket in the target's
// place is refused (ERROR_CANT_ACCESS_FILE), as the safe write refuses it.
BOOL CopyFile(LPCTSTR from, LPCTSTR to, BOOL failIfExists);

namespace host::os {

// A new folder in `parent` that only this user may use (mode 0700), named `prefix`, six random
// characters and four that check them. It is made afresh, never taken over: nobody can have made
// it, or a link of that name, first. It is held by this process (an advisory lock that goes with
// the process, however it ends) until RemoveDirectory removes it. Empty, with the last error set,
// when it cannot be made.
CString CreatePrivateFolder(const CString& parent, const CString& prefix);
// A new folder in `parent` that only this user may use (mode 0700), named `prefix` and six random
// characters, made afresh like a private folder but not held: what it holds was handed to the user
// (a book open in a desktop program) and outlives the run, so no sweep removes it. Empty, with the
// last error set, when it cannot be made.
CString CreateKeptPrivateFolder(const CString& parent, const CString& prefix);
// Removes from `parent`, with everything in them, the private folders whose process no longer
// lives (held_folder.h): this user's folders of that name whose hold nobody has. A live run's
// folder, another user's, a link and a folder that merely looks alike stay; so does every folder
// when an unsafe link leads to `parent` (safe_file.h). The number removed.
int RemoveStalePrivateFolders(const CString& parent);
// True when the path is a folder (not a link) of this user that nobody else may use.
bool IsPrivateFolder(const CString& path);

} // namespace host::os
