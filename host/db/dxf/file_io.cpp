#include "host/db/dxf/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::dxf {
namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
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
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace

FileResult ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const bool missing = errno == ENOENT;
        error = SystemError("cannot open", path);
        return missing ? FileResult::NotFound : FileResult::AccessError;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a readable file: '" + path + "'";
        return FileResult::AccessError;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxDxfFileSize) {
        error = "file too large: '" + path + "'";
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
            error = SystemError("cannot read", path);
            return FileResult::AccessError;
        }
        if (got == 0)
            break;
        if (contents.size() + static_cast<std::size_t>(got) > kMaxDxfFileSize) {
            error = "file too large: '" + path + "'";
            return FileResult::TooLarge;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return FileResult::Ok;
}

FileResult WriteFileReplacing(const std::string& path, std::string_view contents, std::string& error) {
    std::vector<char> tempName(path.begin(), path.end());
    const std::string_view suffix = ".tmpXXXXXX";
    tempName.insert(tempName.end(), suffix.begin(), suffix.end());
    tempName.push_back('\0');
    Descriptor fd(::mkstemp(tempName.data()));
    const std::string temp(tempName.data());
    if (fd.get() < 0) {
        error = SystemError("cannot create a temporary file beside", path);
        return FileResult::WriteError;
    }
    auto failWith = [&](const std::string& what) {
        error = SystemError(what, path);
        ::unlink(temp.c_str());
        return FileResult::WriteError;
    };
    ::fchmod(fd.get(), 0644);
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t wrote = ::write(fd.get(), contents.data() + done, contents.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return failWith("cannot write");
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::fsync(fd.get()) != 0)
        return failWith("cannot flush");
    if (::close(fd.release()) != 0)
        return failWith("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return failWith("cannot replace");
    return FileResult::Ok;
}

} // namespace host::dxf
