/*
 * Reads regular files into memory and turns every failure into three matching answers: a
 * ReadError, the thread's last error and errno. Both public readers run through ReadUpTo, which
 * takes its descriptor from OpenFileForReading and closes it on each way out. Failures leave
 * through Fail, so a caller may check whichever of the three it knows.
 */
#include "host/os/read_file.h"

#include "host/os/os_types.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace host::os {

namespace {

ReadError ReadErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ReadError::NotFound;
    case EACCES:
    case EPERM:
        return ReadError::AccessDenied;
    case EISDIR:
        return ReadError::IsFolder;
    case ENAMETOOLONG:
        return ReadError::NameTooLong;
    case ENXIO:
    case ENODEV:
        return ReadError::NotAFile;
    case EFBIG:
    case EOVERFLOW:
        return ReadError::TooLarge;
    default:
        return ReadError::Failed;
    }
}

// Needs errno beside the ReadError because ReadErrorOf folds several errno values into one. For
// "a/b" where "a" is a file, ENOTDIR becomes ERROR_PATH_NOT_FOUND, while ENOENT becomes
// ERROR_FILE_NOT_FOUND.
DWORD Win32ErrorOf(ReadError error, int errnoValue) {
    switch (error) {
    case ReadError::None:
        return ERROR_SUCCESS;
    case ReadError::NotFound:
        return errnoValue == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ReadError::AccessDenied:
    case ReadError::IsFolder:
        return ERROR_ACCESS_DENIED;
    case ReadError::NotAFile:
        return ERROR_CANT_ACCESS_FILE;
    case ReadError::NameTooLong:
        return ERROR_FILENAME_EXCED_RANGE;
    case ReadError::TooLarge:
        return ERROR_FILE_TOO_LARGE;
    case ReadError::Failed:
        break;
    }
    return ErrorFromErrno(errnoValue);
}

// Returns -1 so that OpenFileForReading can pass it on as its descriptor. errno is set last, so
// nothing SetLastError does can change what the caller sees.
int Fail(ReadError why, int errnoValue, ReadError* error) {
    if (error)
        *error = why;
    SetLastError(Win32ErrorOf(why, errnoValue));
    errno = errnoValue;
    return -1;
}

// The error of a stat of what is not a regular file.
ReadError KindError(mode_t mode) {
    return S_ISDIR(mode) ? ReadError::IsFolder : ReadError::NotAFile;
}

// With `wholeOnly` a file beyond `maxBytes` is an error; without it the rest is left unread.
// `bytes` is empty after any failure, even one in the middle of reading.
bool ReadUpTo(const std::string& path, std::size_t maxBytes, bool wholeOnly, std::string& bytes,
              ReadError* error) {
    bytes.clear();
    const int fd = OpenFileForReading(path, error);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // Saved first, as close may overwrite errno.
        const int why = errno;
        close(fd);
        Fail(ReadErrorOf(why), why, error);
        return false;
    }
    if (wholeOnly && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        Fail(ReadError::TooLarge, EFBIG, error);
        return false;
    }
    // Only a hint that spares reallocations: the loop reads to the end whatever size was reported,
    // even 0.
    if (info.st_size > 0)
        bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes));
    char buffer[1 << 16];
    // A whole read goes on at exactly `maxBytes`, to tell the end from one byte too many. With a
    // limit of 10, a 10-byte file needs a second read that returns 0.
    while (bytes.size() < maxBytes || wholeOnly) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int why = errno;
            close(fd);
            bytes.clear();
            Fail(ReadErrorOf(why), why, error);
            return false;
        }
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (wholeOnly && bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            close(fd);
            bytes.clear();
            Fail(ReadError::TooLarge, EFBIG, error);
            return false;
        }
        // Cuts the last block of a bounded read: with a limit of 100000, the first full block
        // gives 65536 bytes and the second at most 34464. The size never exceeds `maxBytes` here,
        // so the subtraction cannot wrap.
        bytes.append(buffer, std::min(static_cast<std::size_t>(got), maxBytes - bytes.size()));
    }
    close(fd);
    if (error)
        *error = ReadError::None;
    return true;
}

} // namespace

std::string ReadErrorMessage(ReadError error, const std::string& path) {
    const std::string name = "“" + path + "”";
    switch (error) {
    case ReadError::None:
        return {};
    case ReadError::NotFound:
        return "文件" + name + "不存在。";
    case ReadError::AccessDenied:
        return "没有读取" + name + "的权限。";
    case ReadError::IsFolder:
        return name + "是文件夹，不是文件。";
    case ReadError::NotAFile:
        return name + "不是普通文件（是管道、设备或套接字），不能读取。";
    case ReadError::NameTooLong:
        return "文件名过长，不能读取" + name + "。";
    case ReadError::TooLarge:
        return "文件" + name + "太大，不能读取。";
    case ReadError::Failed:
        break;
    }
    return "读取" + name + "时出错。";
}

int OpenFileForReading(const std::string& path, ReadError* error) {
    if (path.empty())
        return Fail(ReadError::NotFound, ENOENT, error);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int why = errno;
        return Fail(ReadErrorOf(why), why, error);
    }
    if (!S_ISREG(info.st_mode))
        return Fail(KindError(info.st_mode), S_ISDIR(info.st_mode) ? EISDIR : ENXIO, error);
    // O_NOCTTY keeps a terminal swapped in at the path from becoming the process's controlling
    // terminal.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        return Fail(ReadErrorOf(why), why, error);
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        close(fd);
        return Fail(folder ? ReadError::IsFolder : ReadError::NotAFile, folder ? EISDIR : ENXIO, error);
    }
    // O_NONBLOCK served only the open; the caller is promised a blocking descriptor.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (error)
        *error = ReadError::None;
    return fd;
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes, ReadError* error) {
    return ReadUpTo(path, maxBytes, true, bytes, error);
}

// Success does not tell whether more follows: with a limit of 4, "abcd" and "abcdef" both give
// "abcd".
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes, ReadError* error) {
    return ReadUpTo(path, maxBytes, false, bytes, error);
}

} // namespace host::os
