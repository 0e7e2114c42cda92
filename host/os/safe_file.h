#pragma once
// The one way the host writes a file that may already exist: the bytes go to a temporary file in
// the target's own folder, which is renamed over the target only once every byte is on disk, so
// a failed write never destroys the old file.
//
// The target is honoured:
// - a file without any write permission bit is read-only (the platform's read-only attribute)
//   and is refused, also for root;
// - the old file's mode, and its owner and group where the process may set them, are kept;
// - a symbolic link stays a link: the file it points to is the one replaced.
// A new file gets the usual permissions (0666 less the umask).

#include <cstdio>
#include <string>
#include <string_view>

namespace host::os {

enum class SafeWriteError {
    None,
    NoFileName,   // the path names no file
    ReadOnly,     // the target has no write permission bit
    AccessDenied, // the folder (or the target) may not be written by this process
    NoFolder,     // the target's folder does not exist
    NotAFile,     // the target is a folder or another non-file entry
    DiskFull,     // no space left (or quota exceeded)
    Failed        // another input/output error
};

// The error in words, in the host's language, naming the file.
std::string SafeWriteMessage(SafeWriteError error, const std::string& path);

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
    // close the stream; Commit does).
    std::FILE* Stream() const { return stream_; }
    const std::string& TempPath() const { return temp_; }
    bool Write(std::string_view bytes);
    // Flushes and syncs the temporary file, gives it the target's mode and owner and renames it
    // over the target.
    bool Commit();

    // The path really replaced (the end of a chain of links).
    const std::string& Target() const { return resolved_; }
    SafeWriteError Error() const { return error_; }
    // SafeWriteMessage of the error, naming the path the caller gave.
    std::string Message() const;

private:
    bool Fail(SafeWriteError error);

    std::string target_;
    std::string resolved_;
    std::string temp_;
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

} // namespace host::os
