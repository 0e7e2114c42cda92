#include "host/os/safe_file.h"

#include "host/os/held_temporary.h"
#include "host/os/os_types.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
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

// A link in a world-writable sticky folder is followed only when it belongs to this process's user
// or to the folder's owner: anyone else's may have been planted there to redirect the write.
bool MayFollowLink(const struct stat& link, const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

// The names of a path, in order.
std::deque<std::string> NamesOf(const std::string& path) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            names.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

std::string CurrentFolder() {
    std::vector<char> buffer(PATH_MAX);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

// Follows a chain of symbolic links to the path of the file they name (which may not exist
// yet); an error for a loop, an unreadable link or a link that must not be followed.
SafeWriteError ResolveLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return SafeWriteError::None;
        if (!MayFollowLink(info, FolderOf(resolved)))
            return SafeWriteError::UnsafeLink;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(resolved.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
            return length < 0 ? SafeWriteErrorFromErrno(errno) : SafeWriteError::Failed;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        resolved = !link.empty() && link[0] == '/' ? link : FolderOf(resolved) + "/" + link;
    }
    return SafeWriteError::Failed;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The bytes the safe writes may still put on disk; negative: no limit.
std::atomic<long long> g_spaceLeft{-1};

// Takes up to `size` bytes of the limited space; the bytes granted.
std::size_t TakeSpace(std::size_t size) {
    long long left = g_spaceLeft.load();
    while (left >= 0) {
        const long long granted = std::min<long long>(left, static_cast<long long>(size));
        if (g_spaceLeft.compare_exchange_weak(left, left - granted))
            return static_cast<std::size_t>(granted);
    }
    return size;
}

// The names of the temporary files being written, for the handler of a request to stop, which
// may only read fixed memory.
constexpr int kTemporarySlots = 16;
enum SlotState { Free, Taken, Named };
struct TemporarySlot {
    std::atomic<int> state{Free};
    char path[PATH_MAX] = {};
};
TemporarySlot g_temporaries[kTemporarySlots];

int KeepTemporaryName(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        int expected = Free;
        if (!g_temporaries[slot].state.compare_exchange_strong(expected, Taken))
            continue;
        std::memcpy(g_temporaries[slot].path, path.c_str(), path.size() + 1);
        g_temporaries[slot].state = Named;
        return slot;
    }
    return -1;
}

void ForgetTemporaryName(int slot) {
    if (slot >= 0)
        g_temporaries[slot].state = Free;
}

void RemoveTemporariesAndStop(int signal) {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.state.load() == Named)
            unlink(slot.path);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

void RemoveTemporariesWhenStopped() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void LimitSafeWriteSpace(std::optional<std::size_t> bytes) {
    g_spaceLeft = bytes ? static_cast<long long>(*bytes) : -1;
}

SafeWriteError SafeWriteErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return SafeWriteError::None;
    case EACCES:
    case EPERM:
        return SafeWriteError::AccessDenied;
    case EROFS:
        return SafeWriteError::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return SafeWriteError::NoFolder;
    case EISDIR:
    case ENXIO:
        return SafeWriteError::NotAFile;
    case ENAMETOOLONG:
        return SafeWriteError::NameTooLong;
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
    case SafeWriteError::ReadOnlyDisk:
        return "文件所在的磁盘是只读的，不能写入" + name + "。";
    case SafeWriteError::NoFolder:
        return "文件夹不存在，不能写入" + name + "。";
    case SafeWriteError::NotAFile:
        return name + "不是文件，不能写入。";
    case SafeWriteError::DiskFull:
        return "磁盘已满，不能写入" + name + "。";
    case SafeWriteError::NameTooLong:
        return "文件名过长，不能写入" + name + "。";
    case SafeWriteError::UnsafeLink:
        return name + "的路径中有别人放在公共文件夹中的链接，为安全起见不写入。";
    case SafeWriteError::Failed:
        break;
    }
    return "写入" + name + "时出错。";
}

DWORD SafeWriteWin32Error(SafeWriteError error) {
    switch (error) {
    case SafeWriteError::None:
        return ERROR_SUCCESS;
    case SafeWriteError::NoFileName:
        return ERROR_BAD_PATHNAME;
    case SafeWriteError::ReadOnly:
    case SafeWriteError::AccessDenied:
        return ERROR_ACCESS_DENIED;
    case SafeWriteError::ReadOnlyDisk:
        return ERROR_WRITE_PROTECT;
    case SafeWriteError::NotAFile:
        return ERROR_CANT_ACCESS_FILE;
    case SafeWriteError::NoFolder:
        return ERROR_PATH_NOT_FOUND;
    case SafeWriteError::DiskFull:
        return ERROR_DISK_FULL;
    case SafeWriteError::NameTooLong:
        return ERROR_FILENAME_EXCED_RANGE;
    case SafeWriteError::UnsafeLink:
        return ERROR_STOPPED_ON_SYMLINK;
    case SafeWriteError::Failed:
        break;
    }
    return ERROR_WRITE_FAULT;
}

std::string UnsafeLinkOnPath(const std::string& path) {
    if (path.empty())
        return {};
    // The folder reached so far, free of links ("" is the root).
    std::string reached = path[0] == '/' ? std::string() : CurrentFolder();
    std::deque<std::string> names = NamesOf(path);
    int hops = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            reached = FolderOf(reached.empty() ? "/" : reached);
            if (reached == "/")
                reached.clear();
            continue;
        }
        const std::string next = reached + "/" + name;
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0)
            return {}; // nothing further exists, so nothing further is a link
        if (!S_ISLNK(info.st_mode)) {
            reached = next;
            continue;
        }
        if (!MayFollowLink(info, reached.empty() ? "/" : reached))
            return next;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(next.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size() || ++hops > MaxLinkHops)
            return {}; // the walk of the write itself fails there
        const std::string target(buffer.data(), static_cast<std::size_t>(length));
        if (!target.empty() && target[0] == '/')
            reached.clear();
        std::deque<std::string> targetNames = NamesOf(target);
        names.insert(names.begin(), targetNames.begin(), targetNames.end());
    }
    return {};
}

SafeFile::SafeFile(std::string target) : target_(std::move(target)) {}

SafeFile::~SafeFile() {
    Discard();
}

void SafeFile::Discard() {
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    // Removed while still held, so no cleaner ever takes it for a stale one.
    if (!temp_.empty())
        unlink(temp_.c_str());
    temp_.clear();
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    ForgetTemporaryName(slot_);
    slot_ = -1;
}

// The stream's way to the disk: every byte is written or the failure is kept for Commit. A short
// count makes the stream's error flag rise, so its writer sees the failure too.
ssize_t SafeFile::WriteThrough(void* self, const char* data, std::size_t size) {
    auto* file = static_cast<SafeFile*>(self);
    const std::size_t allowed = TakeSpace(size);
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t written = ::write(file->fd_, data + done, allowed - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            file->Fail(SafeWriteErrorFromErrno(error));
            errno = error;
            return static_cast<ssize_t>(done);
        }
        done += static_cast<std::size_t>(written);
    }
    if (done < size) {
        file->Fail(SafeWriteError::DiskFull);
        errno = ENOSPC;
    }
    return static_cast<ssize_t>(done);
}

bool SafeFile::Fail(SafeWriteError error) {
    if (error_ == SafeWriteError::None)
        error_ = error;
    SetLastError(SafeWriteWin32Error(error_));
    return false;
}

std::string SafeFile::Message() const {
    return SafeWriteMessage(error_, target_);
}

bool SafeFile::Open() {
    if (target_.empty() || target_.back() == '/')
        return Fail(SafeWriteError::NoFileName);
    if (!UnsafeLinkOnPath(target_).empty())
        return Fail(SafeWriteError::UnsafeLink);
    if (const SafeWriteError error = ResolveLinks(target_, resolved_); error != SafeWriteError::None)
        return Fail(error);
    struct stat info {};
    if (stat(resolved_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return Fail(SafeWriteError::NotAFile);
        if ((info.st_mode & AnyWrite) == 0)
            return Fail(SafeWriteError::ReadOnly);
        if (access(resolved_.c_str(), W_OK) != 0)
            return Fail(errno == EROFS ? SafeWriteError::ReadOnlyDisk : SafeWriteError::AccessDenied);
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
    std::string temp;
    const int fd = detail::CreateHeldTemporary(folder, detail::SaveTemporaryPrefix, temp);
    if (fd < 0)
        return Fail(SafeWriteErrorFromErrno(errno));
    temp_ = temp;
    slot_ = KeepTemporaryName(temp_);
    fd_ = fd;
    stream_ =
        fopencookie(this, "wb", cookie_io_functions_t{nullptr, &SafeFile::WriteThrough, nullptr, nullptr});
    if (!stream_)
        return Fail(SafeWriteError::Failed);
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
    const bool committed = Place();
    if (!committed)
        Discard();
    return committed;
}

bool SafeFile::Place() {
    if (!stream_ || error_ != SafeWriteError::None)
        return Fail(SafeWriteError::Failed);
    // The error flag stays raised when a writer ignored a failed write (or a flush that failed
    // and dropped its buffer), so a stream that ever failed is never committed.
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed)
        return Fail(SafeWriteError::Failed); // keeps the failure WriteThrough saw, if any
    int error = 0;
    if ((fsync(fd_) != 0 || fchmod(fd_, hadTarget_ ? mode_ : NewFileMode()) != 0))
        error = errno;
    // Giving the file back to its owner only works for a process allowed to; otherwise the new
    // file belongs to the writer, as any rewrite by another user would.
    if (error == 0 && hadTarget_ && fchown(fd_, owner_, group_) != 0 && errno != EPERM)
        error = errno;
    // Renamed while still held (the lock goes with the descriptor), so no cleaner can take it
    // for a stale temporary file before it is in place.
    if (error == 0 && rename(temp_.c_str(), resolved_.c_str()) != 0)
        error = errno;
    if (error != 0)
        return Fail(SafeWriteErrorFromErrno(error));
    // Every byte is on disk (fsync): what closing says no longer changes the file put in place.
    close(fd_);
    fd_ = -1;
    temp_.clear(); // it is the target now
    ForgetTemporaryName(slot_);
    slot_ = -1;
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
