#pragma once
// Runs a check on a small disk that fills up, or on a read-only one: a tmpfs of a given size
// mounted over a folder in a child process with a mount namespace of its own, so the mount is seen
// by nobody else and goes with the child. Root mounts it directly; another user through a user
// namespace where the kernel allows one. Where neither is allowed the check does not run.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace quorlin::test {

enum class SmallDiskRun { Passed, Failed, Unavailable };

namespace detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A mount namespace for this (single-threaded) process in which it may mount.
inline bool EnterPrivateMounts() {
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

} // namespace detail

// Mounts a tmpfs of `bytes` over `folder` (which must exist), read-only when asked, and runs the
// check there.
inline SmallDiskRun RunOnSmallDisk(const std::string& folder, std::size_t bytes,
                                   const std::function<bool()>& check, bool readOnly = false) {
    constexpr int Unavailable = 77;
    const pid_t child = ::fork();
    if (child < 0)
        return SmallDiskRun::Unavailable;
    if (child == 0) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (!detail::EnterPrivateMounts() ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0)
            ::_exit(Unavailable);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return SmallDiskRun::Failed;
    if (WEXITSTATUS(status) == Unavailable)
        return SmallDiskRun::Unavailable;
    return WEXITSTATUS(status) == 0 ? SmallDiskRun::Passed : SmallDiskRun::Failed;
}

} // namespace quorlin::test
