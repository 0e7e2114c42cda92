#include "host/os/held_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace host::os::detail {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLength = 6;
constexpr std::size_t CheckLength = 4;
constexpr int MaxCreateAttempts = 100;

// Letters that check the prefix and the random part: a salted FNV-1a hash in the alphabet.
std::string CheckOf(std::string_view prefix, std::string_view random) {
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part : {std::string_view("quorlin-held-temporary"), prefix, random}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    }
    std::string check;
    for (std::size_t i = 0; i < CheckLength; ++i) {
        check += Alphabet[hash % Alphabet.size()];
        hash /= static_cast<std::uint32_t>(Alphabet.size());
    }
    return check;
}

std::string RandomPart() {
    unsigned char bytes[RandomLength] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;
    }
    std::string random;
    for (const unsigned char byte : bytes)
        random += Alphabet[byte % Alphabet.size()];
    return random;
}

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

// Removes the entry when it is a stale temporary file of this user: one whose lock nobody holds.
bool RemoveIfStale(int dir, const char* name) {
    struct stat seen {};
    if (fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
        seen.st_uid != geteuid())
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
        if (name.size() != prefix.size() + RandomLength + CheckLength || !name.starts_with(prefix))
            continue;
        const std::string_view random = std::string_view(name).substr(prefix.size(), RandomLength);
        const std::string_view check = std::string_view(name).substr(prefix.size() + RandomLength);
        if (random.find_first_not_of(Alphabet) == std::string_view::npos && check == CheckOf(prefix, random))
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
        if (IsTemporaryName(entry->d_name) && RemoveIfStale(dir, entry->d_name))
            ++removed;
    }
    closedir(listing);
    return removed;
}

int CreateHeldTemporary(const std::string& folder, const char* prefix, std::string& path) {
    CleanOnce(folder);
    for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
        const std::string random = RandomPart();
        const std::string name = InFolder(folder, prefix + random + CheckOf(prefix, random));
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
