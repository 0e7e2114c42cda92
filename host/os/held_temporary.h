#pragma once
// The temporary files the host writes beside their targets (".save-" of the safe write, ".tmp-" of
// CAtlTemporaryFile, ".copy-" of CopyFile), and the removal of those a killed run left behind.
//
// A temporary file is held by its writer: the writer keeps an exclusive advisory lock (flock) on it
// from its creation until it is renamed into place or removed, and the kernel drops the lock when
// the writer ends, however it ends. Its name is the kind's prefix, six random letters or digits and
// four more that check them, so a user's file that merely looks alike is not taken for one.
// Before a temporary file is made in a folder, the temporary files of this host there that no live
// process holds are removed: a name of that form with the right check, a regular file (not a link)
// of this user, whose lock can be taken. A live run's file is locked and stays; another user's
// file stays. Each folder is cleaned once per process.
// The previous version named these files by the prefix and six random characters (mkstemp's) and
// locked nothing: it kept the file open, at mode 0600, until it renamed or removed it. Such a file
// is removed too when it is provably one of those left behind: its name of that form with upper
// and lower case letters mixed, a regular file of this user with one name, mode 0600, unchanged
// for a minute and open in no process.

#include <string>

namespace host::os::detail {

inline constexpr const char* SaveTemporaryPrefix = ".save-";
inline constexpr const char* WriteTemporaryPrefix = ".tmp-";
inline constexpr const char* CopyTemporaryPrefix = ".copy-";

// A new temporary file in `folder` (mode 0600, open for reading and writing, closed on exec),
// locked by the returned descriptor; `path` receives its path. Stale temporary files of the folder
// are removed first. -1 with errno set when it cannot be made.
int CreateHeldTemporary(const std::string& folder, const char* prefix, std::string& path);

// Removes the stale temporary files of the folder now, whether or not it was cleaned before; the
// number removed.
int RemoveStaleTemporaries(const std::string& folder);

// True when the name (without folder) has the form of a temporary file of this host.
bool IsTemporaryName(const std::string& name);

} // namespace host::os::detail
