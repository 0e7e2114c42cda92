#include "host/os/held_temporary.h"

#include "host/os/held_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace host::os::detail {

namespace {

constexpr const char* Salt = "quorlin-held-temporary";
constexpr int MaxCreateAttempts = 100;

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Cleans the folder the first time this process writes into it.
void CleanOnce(const std::string& folder) {
    static std::mutex guard;
    static std::set<std::pair<dev_t, ino_t>> cleaned;
    struct stat info {};
    if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!cleaned.emplace(info.st_dev, info.st_ino).second)
            return;
    }
    RemoveStaleTemporaries(folder);
}

// How long a temporary file of the previous form must have been left unchanged: far longer than
// its writer took between closing it and renaming it into place.
constexpr std::time_t PreviousFormQuiet = 60;

// True when a process has the file open, as a writer of the previous form kept its temporary file
// from its creation until it was renamed or removed. The descriptors of every process this user
// may look at are compared; one whose descriptors cannot be read (a program that made itself
// unreadable, as the host's writers never did) is passed over. True also when nothing can be read
// at all, since then nothing is proven.
bool OpenInAnyProcess(const struct stat& file) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return true;
    bool open = false;
    bool looked = false;
    while (!open) {
        const dirent* process = readdir(processes);
        if (process == nullptr)
            break;
        const std::string_view id = process->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const std::string descriptors = "/proc/" + std::string(id) + "/fd";
        DIR* list = opendir(descriptors.c_str());
        if (list == nullptr)
            continue;
        looked = true;
        while (const dirent* descriptor = readdir(list)) {
            struct stat target {};
            if (descriptor->d_name[0] != '.' && fstatat(dirfd(list), descriptor->d_name, &target, 0) == 0 &&
                SameFile(target, file)) {
                open = true;
                break;
            }
        }
        closedir(list);
    }
    closedir(processes);
    return open || !looked;
}

// True when the name has the previous form: the kind's prefix and six characters as mkstemp drew
// them, upper and lower case letters mixed as drawn names have them (a word a user chose rarely
// does).
bool IsPreviousTemporaryName(std::string_view name) {
    for (const std::string_view prefix : {SaveTemporaryPrefix, WriteTemporaryPrefix, CopyTemporaryPrefix}) {
        if (name.size() != prefix.size() + HeldRandomLength || !name.starts_with(prefix))
            continue;
        const std::string_view random = name.substr(prefix.size());
        bool upper = false;
        bool lower = false;
        for (const char c : random) {
            upper = upper || std::isupper(static_cast<unsigned char>(c));
            lower = lower || std::islower(static_cast<unsigned char>(c));
        }
        return random.find_first_not_of(HeldNameAlphabet) == std::string_view::npos && upper && lower;
    }
    return false;
}

// True when the file is provably a temporary file of the previous form that its writer left: as
// mkstemp made it (mode 0600, one name), unchanged for a while and open in no process.
bool IsLeftPreviousTemporary(const struct stat& file) {
    return (file.st_mode & 07777) == 0600 && file.st_nlink == 1 &&
           file.st_mtime + PreviousFormQuiet < std::time(nullptr) && !OpenInAnyProcess(file);
}

// Removes the entry when it is a stale temporary file of this user: one whose lock nobody holds,
// and, of the previous form, one its writer provably left.
bool RemoveIfStale(int dir, const char* name, bool previousForm) {
    struct stat seen {};
    if (fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
        seen.st_uid != geteuid())
        return false;
    // Looked at before this process opens it itself.
    if (previousForm && !IsLeftPreviousTemporary(seen))
        return false;
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && SameFile(seen, opened) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the same file under that name: its writer did not rename it away meanwhile.
        struct stat again {};
        removed = fstatat(dir, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(again, opened) &&
                  unlinkat(dir, name, 0) == 0;
    }
    close(fd);
    return removed;
}

} // namespace

bool IsTemporaryName(const std::string& name) {
    for (const std::string_view prefix : {SaveTemporaryPrefix, WriteTemporaryPrefix, CopyTemporaryPrefix}) {
        if (name.starts_with(prefix) && IsHeldName(Salt, name, prefix.size()))
            return true;
    }
    return false;
}

int RemoveStaleTemporaries(const std::string& folder) {
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    DIR* listing = fdopendir(dir);
    if (listing == nullptr) {
        close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        if (IsTemporaryName(entry->d_name)
                ? RemoveIfStale(dir, entry->d_name, false)
                : IsPreviousTemporaryName(entry->d_name) && RemoveIfStale(dir, entry->d_name, true))
            ++removed;
    }
    closedir(listing);
    return removed;
}

int CreateHeldTemporary(const std::string& folder, const char* prefix, std::string& path) {
    CleanOnce(folder);
    for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
        const std::string name = InFolder(folder, HeldName(Salt, prefix, HeldRandomPart()));
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // A cleaner of another process may have taken the new file for a stale one before it was
        // locked: then it has no name any more, and another is made.
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_nlink > 0) {
            path = name;
            return fd;
        }
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace host::os::detail
