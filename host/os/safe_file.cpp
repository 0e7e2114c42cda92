#include "host/os/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace host::os {

namespace {

constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
// Links followed before the chain counts as a loop, as the kernel's own limit.
constexpr int MaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows a chain of symbolic links to the path of the file they name (which may not exist
// yet); false for a loop or an unreadable link.
bool ResolveLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(resolved.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
            return false;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        resolved = !link.empty() && link[0] == '/' ? link : FolderOf(resolved) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

SafeWriteError SafeWriteErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return SafeWriteError::None;
    case EACCES:
    case EPERM:
    case EROFS:
        return SafeWriteError::AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return SafeWriteError::NoFolder;
    case EISDIR:
        return SafeWriteError::NotAFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SafeWriteError::DiskFull;
    default:
        return SafeWriteError::Failed;
    }
}

std::string SafeWriteMessage(SafeWriteError error, const std::string& path) {
    const std::string name = "“" + path + "”";
    switch (error) {
    case SafeWriteError::None:
        return {};
    case SafeWriteError::NoFileName:
        return "没有给出文件名：" + name;
    case SafeWriteError::ReadOnly:
        return "文件" + name + "是只读的，不能写入。";
    case SafeWriteError::AccessDenied:
        return "没有写入" + name + "的权限。";
    case SafeWriteError::NoFolder:
        return "文件夹不存在，不能写入" + name + "。";
    case SafeWriteError::NotAFile:
        return name + "不是文件，不能写入。";
    case SafeWriteError::DiskFull:
        return "磁盘已满，不能写入" + name + "。";
    case SafeWriteError::Failed:
        break;
    }
    return "写入" + name + "时出错。";
}

SafeFile::SafeFile(std::string target) : target_(std::move(target)) {}

SafeFile::~SafeFile() {
    if (stream_)
        std::fclose(stream_);
    if (!temp_.empty())
        unlink(temp_.c_str());
}

bool SafeFile::Fail(SafeWriteError error) {
    if (error_ == SafeWriteError::None)
        error_ = error;
    return false;
}

std::string SafeFile::Message() const {
    return SafeWriteMessage(error_, target_);
}

bool SafeFile::Open() {
    if (target_.empty() || target_.back() == '/')
        return Fail(SafeWriteError::NoFileName);
    if (!ResolveLinks(target_, resolved_))
        return Fail(SafeWriteErrorFromErrno(errno == ELOOP ? EIO : errno));
    struct stat info {};
    if (stat(resolved_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return Fail(SafeWriteError::NotAFile);
        if ((info.st_mode & AnyWrite) == 0)
            return Fail(SafeWriteError::ReadOnly);
        if (access(resolved_.c_str(), W_OK) != 0)
            return Fail(SafeWriteError::AccessDenied);
        hadTarget_ = true;
        mode_ = info.st_mode & 07777;
        owner_ = info.st_uid;
        group_ = info.st_gid;
    } else if (errno != ENOENT) {
        return Fail(SafeWriteErrorFromErrno(errno));
    }
    const std::string folder = FolderOf(resolved_);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return Fail(SafeWriteError::NoFolder);
    std::string pattern = folder + "/.save-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(SafeWriteErrorFromErrno(errno));
    temp_ = pattern;
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        close(fd);
        return Fail(SafeWriteError::Failed);
    }
    return true;
}

bool SafeFile::Write(std::string_view bytes) {
    if (!stream_ || error_ != SafeWriteError::None)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        return Fail(SafeWriteErrorFromErrno(errno));
    return true;
}

bool SafeFile::Commit() {
    if (!stream_ || error_ != SafeWriteError::None)
        return Fail(SafeWriteError::Failed);
    const int fd = fileno(stream_);
    int error = 0;
    if (std::fflush(stream_) != 0 || fsync(fd) != 0 || fchmod(fd, hadTarget_ ? mode_ : NewFileMode()) != 0)
        error = errno;
    // Giving the file back to its owner only works for a process allowed to; otherwise the new
    // file belongs to the writer, as any rewrite by another user would.
    if (error == 0 && hadTarget_ && fchown(fd, owner_, group_) != 0 && errno != EPERM)
        error = errno;
    if (std::fclose(stream_) != 0 && error == 0)
        error = errno;
    stream_ = nullptr;
    if (error == 0 && rename(temp_.c_str(), resolved_.c_str()) != 0)
        error = errno;
    const bool done = error == 0;
    if (!done)
        return Fail(SafeWriteErrorFromErrno(error));
    temp_.clear();
    return true;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, SafeWriteError* error) {
    SafeFile file(path);
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (error)
        *error = file.Error();
    return written;
}

} // namespace host::os
