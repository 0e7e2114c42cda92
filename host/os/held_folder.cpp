#include "host/os/held_folder.h"

#include "host/os/held_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace host::os::detail {

namespace {

constexpr const char* Salt = "quorlin-private-folder";
constexpr int MaxCreateAttempts = 100;
// How deep the folders inside a stale folder are followed when it is removed.
constexpr int MaxRemovalDepth = 32;

using FolderKey = std::pair<dev_t, ino_t>;

// The folders this process holds: the descriptor that keeps each one's lock.
std::mutex& HeldGuard() {
    static std::mutex guard;
    return guard;
}
std::map<FolderKey, int>& HeldFolders() {
    static std::map<FolderKey, int> held;
    return held;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder of this user that nobody else may use.
bool IsOwnPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Takes the open folder's lock without waiting; false when another holder has it (or the file
// system keeps no locks, when nothing can be proven either).
bool TryLock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool RemoveFolderAt(int parent, const char* name, const struct stat& seen, int depth);

// Removes what the open folder holds, never following a link; true when it is empty afterwards.
bool EmptyFolder(int folder, int depth) {
    const int listed = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool empty = true;
    for (const std::string& name : names) {
        struct stat info {};
        if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            empty = empty && errno == ENOENT;
            continue;
        }
        const bool removed = S_ISDIR(info.st_mode) ? depth < MaxRemovalDepth &&
                                                         RemoveFolderAt(folder, name.c_str(), info, depth + 1)
                                                   : unlinkat(folder, name.c_str(), 0) == 0;
        empty = empty && removed;
    }
    closedir(listing);
    return empty;
}

// Removes the folder `name` of the open folder `parent`, seen as `seen`, with everything in it,
// unless a live process holds it or a folder inside it.
bool RemoveFolderAt(int parent, const char* name, const struct stat& seen, int depth) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && SameEntry(seen, opened) && TryLock(fd) && EmptyFolder(fd, depth)) {
        // Still the same folder under that name.
        struct stat again {};
        removed = fstatat(parent, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(again, opened) &&
                  unlinkat(parent, name, AT_REMOVEDIR) == 0;
    }
    close(fd);
    return removed;
}

} // namespace

bool CreateHeldFolder(const std::string& parent, const std::string& prefix, std::string& path) {
    for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
        const std::string name = InFolder(parent, HeldName(Salt, prefix, HeldRandomPart()));
        if (mkdir(name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Removed by a cleaner before it was held, and something else put there since.
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                continue;
            return false;
        }
        // On a file system without locks the folder is not held; no cleaner can take its lock then.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // A cleaner of another process may have taken the new folder for a stale one before it was
        // locked: then it is gone (no link left), or another entry took its name, and another is made.
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && held.st_nlink > 0 && IsOwnPrivateFolder(held) &&
            lstat(name.c_str(), &named) == 0 && SameEntry(named, held)) {
            const std::lock_guard<std::mutex> lock(HeldGuard());
            HeldFolders()[{held.st_dev, held.st_ino}] = fd;
            path = name;
            return true;
        }
        close(fd);
    }
    errno = EEXIST;
    return false;
}

void ReleaseHeldFolder(dev_t device, ino_t inode) {
    const std::lock_guard<std::mutex> lock(HeldGuard());
    const auto held = HeldFolders().find({device, inode});
    if (held == HeldFolders().end())
        return;
    close(held->second);
    HeldFolders().erase(held);
}

bool IsPrivateFolderName(const std::string& name) {
    return IsHeldName(Salt, name);
}

int RemoveStalePrivateFolders(const std::string& parent) {
    const int dir = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    const int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0)
            close(listed);
        close(dir);
        return 0;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(listing)) {
        if (IsPrivateFolderName(entry->d_name))
            candidates.push_back(entry->d_name);
    }
    closedir(listing);
    int removed = 0;
    for (const std::string& name : candidates) {
        struct stat info {};
        if (fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnPrivateFolder(info) &&
            RemoveFolderAt(dir, name.c_str(), info, 0))
            ++removed;
    }
    close(dir);
    return removed;
}

} // namespace host::os::detail
