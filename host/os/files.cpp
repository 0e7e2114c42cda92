/*
 * Carries out the Win32 file and folder calls on POSIX ones, translating errno into the last error
 * and mode bits or a leading dot into attributes. Because rename and unlink ignore a file's own
 * write bits, the read-only rule is checked here before a target is replaced or a file deleted.
 * Copies, and moves to another file system, share one path: write a held temporary file beside the
 * target, flush it, then rename it into place. The private folder functions at the end rely on the
 * held-folder helpers, which RemoveDirectory also tells when a folder is gone.
 */
#include "host/os/files.h"

#include "host/os/held_folder.h"
#include "host/os/held_temporary.h"
#include "host/os/path.h"
#include "host/os/read_file.h"
#include "host/os/safe_file.h"
#include "host/os/text_buffer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

using host::os::detail::NativeOf;

namespace {

// A file counts as read-only when none of these three bits is set; a single one is enough to make
// it writable.
constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Must be called straight after the failing call, before anything else can change errno.
BOOL FailErrno() {
    return Fail(host::os::ErrorFromErrno(errno));
}

bool IsHiddenName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The size test leaves out "." and the last test "..". "/a/.b" is hidden; "/a/.b/" is not,
    // since the name after its last slash is empty.
    return name.size() > 1 && name[0] == '.' && name != "..";
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link answers for the file it leads to. A missing path gives false,
    // which lets callers test a target that may not exist yet.
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && (info.st_mode & AnyWrite) == 0;
}

// A named pipe, a device or a socket (or a link to one).
bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// lstat does not follow links, so a link that leads nowhere still counts as an entry in the way.
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Writes every byte read from `in` to `out`; false on any failure.
bool CopyBytes(int in, int out) {
    char buffer[65536];
    while (true) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // sends the remaining 25536. An interrupted write adds 0 and is repeated.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put < 0 ? 0 : put;
        }
    }
}

// The target's folder, where its temporary copy is made.
std::string FolderPart(const std::string& path) {
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x". Staying in the target's
    // folder lets the final rename work within one file system.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Renames without replacing an existing target; false with errno EEXIST when there is one.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE the kernel checks and renames in one step. EINVAL means the file
    // system does not support the flag and ENOSYS that the kernel lacks the call; only then is the
    // target looked for separately. Any other error is final.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// Copies the file to a temporary file beside the target and renames it into place. The source is
// read only when it is a regular file; the target's folder is refused when an unsafe link leads to
// it (safe_file.h).
BOOL CopyThroughTemporary(const std::string& from, const std::string& to, bool replace) {
    const std::string folder = FolderPart(to);
    if (!host::os::UnsafeLinkOnPath(folder).empty())
        return Fail(ERROR_STOPPED_ON_SYMLINK);
    const int in = host::os::OpenFileForReading(from);
    if (in < 0)
        return FALSE; // the last error says why
    struct stat info {};
    if (fstat(in, &info) != 0) {
        close(in);
        return FailErrno();
    }
    std::string temp;
    const int out =
        host::os::detail::CreateHeldTemporary(folder, host::os::detail::CopyTemporaryPrefix, temp);
    if (out < 0) {
        const int error = errno;
        close(in);
        return Fail(host::os::ErrorFromErrno(error));
    }
    // The order matters: all bytes first, then the source's mode, which fchmod sets without the
    // umask, then fsync, so the target's name is not given to data still waiting to be written.
    const bool copied = CopyBytes(in, out) && fchmod(out, info.st_mode & 07777) == 0 && fsync(out) == 0;
    // Kept now because closing `in` may change errno; EIO stands in when no reason was recorded.
    const int copyError = copied ? 0 : (errno != 0 ? errno : EIO);
    close(in);
    // Renamed while still held, so no cleaner takes it for a stale temporary file first.
    const bool placed =
        copied && (replace ? rename(temp.c_str(), to.c_str()) == 0 : RenameNoReplace(temp, to));
    // Read before unlink and close can overwrite it. After a good copy it holds the rename's
    // error, and it is used only when the file was not placed.
    const int error = copied ? errno : copyError;
    if (!placed)
        unlink(temp.c_str());
    close(out);
    if (placed)
        return TRUE;
    return Fail(error == EEXIST ? ERROR_FILE_EXISTS : host::os::ErrorFromErrno(error));
}

} // namespace

DWORD GetFileAttributes(LPCTSTR path) {
    const std::string native = NativeOf(path);
    struct stat info {};
    // stat follows a link, so the attributes are those of the entry it leads to, while the hidden
    // flag comes from the name as given.
    if (native.empty() || stat(native.c_str(), &info) != 0) {
        SetLastError(native.empty() ? ERROR_PATH_NOT_FOUND : host::os::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((info.st_mode & AnyWrite) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(native))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // ".notes" with mode 0444 gives 0x01 | 0x02 = 0x03; "notes" with mode 0644 has no flag and
    // gives FILE_ATTRIBUTE_NORMAL.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes) {
    const std::string native = NativeOf(path);
    struct stat info {};
    if (native.empty() || stat(native.c_str(), &info) != 0)
        return native.empty() ? Fail(ERROR_PATH_NOT_FOUND) : FailErrno();
    if (S_ISDIR(info.st_mode))
        return TRUE;
    mode_t mode = info.st_mode & 07777;
    // Setting read-only turns 0644 into 0444; clearing it turns 0444 into 0644. A mode such as
    // 0464 already has a write bit, so clearing leaves it alone.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~AnyWrite;
    else if ((mode & AnyWrite) == 0)
        mode |= S_IWUSR;
    // chmod is skipped when nothing changes, so a request that is already met succeeds even for a
    // user who may not change the mode.
    if (mode != (info.st_mode & 07777) && chmod(native.c_str(), mode) != 0)
        return FailErrno();
    return TRUE;
}

BOOL CreateDirectory(LPCTSTR path, LPVOID) {
    const std::string native = NativeOf(path);
    if (native.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // mkdir reports a missing parent as ENOENT, which callers should see as a missing path rather
    // than a missing file.
    if (mkdir(native.c_str(), 0777) != 0)
        return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailErrno();
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path) {
    const std::string native = NativeOf(path);
    if (native.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // The device and inode numbers identify the held folder and can no longer be read once rmdir
    // has succeeded, so they are taken first.
    struct stat info {};
    const bool seen = lstat(native.c_str(), &info) == 0;
    if (rmdir(native.c_str()) != 0)
        return FailErrno();
    // A private folder of this process is let go once it is gone.
    if (seen)
        host::os::detail::ReleaseHeldFolder(info.st_dev, info.st_ino);
    return TRUE;
}

BOOL DeleteFile(LPCTSTR path) {
    const std::string native = NativeOf(path);
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder, or one that leads nowhere, can be
    // deleted. IsReadOnlyFile does follow it, so a link to a read-only file is refused.
    if (native.empty() || lstat(native.c_str(), &info) != 0)
        return native.empty() ? Fail(ERROR_PATH_NOT_FOUND) : FailErrno();
    if (S_ISDIR(info.st_mode) || IsReadOnlyFile(native))
        return Fail(ERROR_ACCESS_DENIED);
    return unlink(native.c_str()) == 0 ? TRUE : FailErrno();
}

BOOL MoveFileEx(LPCTSTR from, LPCTSTR to, DWORD flags) {
    const std::string source = NativeOf(from);
    const std::string target = NativeOf(to);
    struct stat info {};
    if (source.empty() || target.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    if (lstat(source.c_str(), &info) != 0)
        return FailErrno();
    // A folder never replaces anything: even with the flag set it takes the RenameNoReplace way.
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0 && !S_ISDIR(info.st_mode);
    if (replace && IsReadOnlyFile(target))
        return Fail(ERROR_ACCESS_DENIED);
    const bool moved =
        replace ? rename(source.c_str(), target.c_str()) == 0 : RenameNoReplace(source, target);
    if (moved)
        return TRUE;
    if (errno == EEXIST || errno == ENOTEMPTY)
        return Fail(ERROR_ALREADY_EXISTS);
    // EXDEV means the two paths lie on different file systems, where rename cannot work. Only
    // then, with the caller's leave and not for a folder, does the copy below take over.
    if (errno != EXDEV || (flags & MOVEFILE_COPY_ALLOWED) == 0 || S_ISDIR(info.st_mode))
        return FailErrno();
    if (!CopyThroughTemporary(source, target, replace))
        return FALSE;
    // The source goes only after the copy is in place. If it cannot be removed, the call fails
    // with both files present.
    return unlink(source.c_str()) == 0 ? TRUE : FailErrno();
}

BOOL MoveFile(LPCTSTR from, LPCTSTR to) {
    return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCTSTR from, LPCTSTR to, BOOL failIfExists) {
    const std::string source = NativeOf(from);
    const std::string target = NativeOf(to);
    if (source.empty() || target.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // This early answer saves a useless copy; RenameNoReplace looks again at the end, for a target
    // that appeared meanwhile.
    if (failIfExists && Exists(target))
        return Fail(ERROR_FILE_EXISTS);
    if (!failIfExists && IsReadOnlyFile(target))
        return Fail(ERROR_ACCESS_DENIED);
    // A named pipe, a device or a socket in the target's place is no file to replace.
    if (IsSpecialFile(target))
        return Fail(ERROR_CANT_ACCESS_FILE);
    return CopyThroughTemporary(source, target, !failIfExists);
}

namespace host::os {

CString CreatePrivateFolder(const CString& parent, const CString& prefix) {
    std::string path;
    if (!detail::CreateHeldFolder(NativeOf(parent), NativeOf(prefix), path)) {
        FailErrno();
        return CString();
    }
    return CString::FromUtf8(path);
}

CString CreateKeptPrivateFolder(const CString& parent, const CString& prefix) {
    std::string pattern = NativeOf(PathJoin(parent, prefix)) + "XXXXXX";
    // mkdtemp overwrites the six X characters in place, so `pattern` holds the folder's real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        FailErrno();
        return CString();
    }
    return CString::FromUtf8(pattern);
}

int RemoveStalePrivateFolders(const CString& parent) {
    const std::string folder = NativeOf(parent);
    if (folder.empty() || !UnsafeLinkOnPath(folder).empty())
        return 0;
    return detail::RemoveStalePrivateFolders(folder);
}

bool IsPrivateFolder(const CString& path) {
    // lstat keeps a link from passing for the folder it leads to. The mask 077 covers group and
    // others: 0700 passes, while 0750 leaves 050 and fails.
    struct stat info {};
    return lstat(NativeOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace host::os
