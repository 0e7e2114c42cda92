#pragma once
// The one way the host writes a file that may already exist: the bytes go to a temporary file in
// the target's own folder, which is renamed over the target only once every byte is on disk, so
// a failed write never destroys the old file.
//
// The target is honoured:
// - a file without any write permission bit is read-only (the platform's read-only attribute)
//   and is refused, also for root;
// - the old file's mode, and its owner and group where the process may set them, are kept;
// - a symbolic link stays a link: the file it points to is the one replaced;
// - a link anywhere on the way (the file's own name or any folder of its path) that lies in a
//   folder everybody may write to that keeps others' entries (the sticky bit, as /tmp) and belongs
//   neither to this process's user nor to the folder's owner may have been planted by another
//   user to send the write elsewhere: the write is refused, as the kernel's protected links refuse
//   such a link;
// - every byte is checked: whatever writes into the file (Write, or a library writing into
//   Stream()), a failed write makes Commit fail, and the target stays as it was.
// A new file gets the usual permissions (0666 less the umask). The temporary file is held while it
// is written, and stale ones that killed runs left in the folder are removed first
// (held_temporary.h). A failure also sets the thread's last error (SafeWriteWin32Error).

#include "host/os/os_types.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host::os {

enum class SafeWriteError {
    None,
    NoFileName,   // the path names no file
    ReadOnly,     // the target has no write permission bit
    AccessDenied, // the folder (or the target) may not be written by this process
    ReadOnlyDisk, // the target's file system is mounted read-only
    NoFolder,     // the target's folder does not exist
    NotAFile,     // the target is a folder or another non-file entry
    DiskFull,     // no space left (or quota exceeded)
    NameTooLong,  // the name or the path is longer than the system takes
    UnsafeLink,   // a link on the way, in a shared sticky folder, that another user owns
    Failed        // another input/output error
};

// The error in words, in the host's language, naming the file.
std::string SafeWriteMessage(SafeWriteError error, const std::string& path);
// The Win32 error of the failure: ERROR_ACCESS_DENIED (read-only, no permission),
// ERROR_WRITE_PROTECT (a read-only file system), ERROR_CANT_ACCESS_FILE (a folder, pipe or device in the
// file's place), ERROR_PATH_NOT_FOUND, ERROR_DISK_FULL, ERROR_FILENAME_EXCED_RANGE, ERROR_STOPPED_ON_SYMLINK
// (an unsafe link), ERROR_BAD_PATHNAME (no file name), ERROR_WRITE_FAULT (anything else).
DWORD SafeWriteWin32Error(SafeWriteError error);

// The first link on the way to `path` (a native path; its folders and its own name, following
// every link as the kernel would) that the rule above refuses; empty when there is none. A writer
// that makes folders or files of its own checks their path with it.
std::string UnsafeLinkOnPath(const std::string& path);

class SafeFile {
public:
    // `target` is a native path (UTF-8, "/" between folders).
    explicit SafeFile(std::string target);
    // A file opened and not committed is discarded; the target stays as it was.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Checks the target and creates the temporary file beside it.
    bool Open();
    // The temporary file, for writers that need a stream or a path of their own (they must not
    // close the stream; Commit does). A write into the stream that fails is remembered.
    std::FILE* Stream() const { return stream_; }
    const std::string& TempPath() const { return temp_; }
    bool Write(std::string_view bytes);
    // Flushes and syncs the temporary file, gives it the target's mode and owner and renames it
    // over the target; false, with the target untouched and the temporary file gone, when any
    // write into the file failed.
    bool Commit();

    // The path really replaced (the end of a chain of links).
    const std::string& Target() const { return resolved_; }
    SafeWriteError Error() const { return error_; }
    // SafeWriteMessage of the error, naming the path the caller gave.
    std::string Message() const;

private:
    bool Fail(SafeWriteError error);
    bool Place();
    // Closes and removes the temporary file.
    void Discard();
    static ssize_t WriteThrough(void* self, const char* data, std::size_t size);

    std::string target_;
    std::string resolved_;
    std::string temp_;
    int slot_ = -1; // where the temporary's name is kept for RemoveTemporariesWhenStopped
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    SafeWriteError error_ = SafeWriteError::None;
    bool hadTarget_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
};

// The whole file in one call; on failure `error` (when given) says why.
bool WriteFileSafely(const std::string& path, std::string_view bytes, SafeWriteError* error = nullptr);

// The error of an errno value from a write, a create or a rename.
SafeWriteError SafeWriteErrorFromErrno(int error);

// For programs of this host that another program may stop (TerminateProcess): a request to stop
// (SIGTERM) removes the temporary files of the safe writes in progress before the program ends.
void RemoveTemporariesWhenStopped();

// For tests: from now on the safe writes of this process may put at most `bytes` more bytes on
// disk; a write beyond fails as on a full disk. nullopt lifts the limit.
void LimitSafeWriteSpace(std::optional<std::size_t> bytes);

} // namespace host::os
