#pragma once
// The one way the host opens a file by name to read it. Only a regular file is opened: a folder,
// a named pipe, a device or a socket at the path is refused at once. The path is looked at before
// anything is opened (opening a pipe would wake a writer waiting on it), and the file is then
// opened without waiting and looked at again, so an entry swapped for a pipe in between is refused
// too: a read never hangs on a file that is not one.
//
// A failure also sets the thread's last error (GetLastError): ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (also for a folder, as Windows answers),
// ERROR_CANT_ACCESS_FILE (a pipe, device or socket), ERROR_FILENAME_EXCED_RANGE,
// ERROR_FILE_TOO_LARGE.

#include <cstddef>
#include <string>

namespace host::os {

enum class ReadError {
    None,
    NotFound,     // nothing at the path, or a folder on the way is missing
    AccessDenied, // no permission to read it
    IsFolder,     // a folder where a file is expected
    NotAFile,     // a named pipe, a device or a socket
    NameTooLong,  // the name or the path is longer than the system takes
    TooLarge,     // larger than the reader takes
    Failed        // another input/output error
};

// The error in words, in the host's language, naming the file.
std::string ReadErrorMessage(ReadError error, const std::string& path);

// A descriptor of the regular file at the native path (UTF-8, "/" between folders), opened for
// reading, blocking, closed on exec; -1 on failure, with `error` (when given) saying why.
int OpenFileForReading(const std::string& path, ReadError* error = nullptr);

// The whole file; a file larger than `maxBytes` gives TooLarge and no bytes.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   ReadError* error = nullptr);
// At most the first `maxBytes` bytes of the file; a larger file is not an error.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   ReadError* error = nullptr);

} // namespace host::os
