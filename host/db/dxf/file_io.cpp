#include "host/db/dxf/file_io.h"

#include "host/os/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::dxf {
namespace {

std::string Quoted(const std::string& path) {
    return "“" + path + "”";
}

// The reason of a failed open or read, in words.
std::string ReadError(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "文件" + Quoted(path) + "不存在。";
    case EACCES:
    case EPERM:
        return "没有读取" + Quoted(path) + "的权限。";
    case EISDIR:
        return Quoted(path) + "是文件夹，不是图形文件。";
    default:
        return "读取" + Quoted(path) + "时出错（" + std::strerror(error) + "）。";
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileResult ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
    // A pipe, a device or a socket is refused without waiting on it.
    host::os::ReadError refused = host::os::ReadError::None;
    Descriptor fd(host::os::OpenFileForReading(path, &refused));
    if (fd.get() < 0) {
        const int why = errno;
        error = refused == host::os::ReadError::NotAFile ? Quoted(path) + "不是可以读取的文件。"
                                                         : ReadError(why, path);
        return refused == host::os::ReadError::NotFound ? FileResult::NotFound : FileResult::AccessError;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = ReadError(errno, path);
        return FileResult::AccessError;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxDxfFileSize) {
        error = "文件" + Quoted(path) + "太大（超过 2 GB），不能读取。";
        return FileResult::TooLarge;
    }
    contents.clear();
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = ReadError(errno, path);
            return FileResult::AccessError;
        }
        if (got == 0)
            break;
        if (contents.size() + static_cast<std::size_t>(got) > kMaxDxfFileSize) {
            error = "文件" + Quoted(path) + "太大（超过 2 GB），不能读取。";
            return FileResult::TooLarge;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return FileResult::Ok;
}

} // namespace host::dxf
