/*
 * Collects output in a temporary file beside the target and swaps it in with one rename. The order
 * is open, then writes, then commit; a failure in any of them is remembered, and the destructor
 * removes whatever temporary is left.
 */
#include "host/plot/backends/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::plot {

AtomicFile::~AtomicFile() {
    if (stream_)
        std::fclose(stream_);
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

// Keeps the first message: later failures are usually consequences of it.
void AtomicFile::fail(const std::string& what) {
    if (!failed_)
        error_ = "cannot write " + target_ + ": " + what;
    failed_ = true;
}

bool AtomicFile::open(const std::string& targetPath) {
    target_ = targetPath;
    if (targetPath.empty() || targetPath.back() == '/') {
        fail("no file name");
        return false;
    }
    const std::size_t slash = targetPath.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : targetPath.substr(0, slash + 1);
    // Staying in the target's folder keeps the rename within one directory; "a/b.pdf" gives
    // "a/.plot-XXXXXX".
    std::string pattern = (slash == std::string::npos ? std::string() : folder) + ".plot-XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fail(std::strerror(errno));
        return false;
    }
    temp_ = name.data();
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (failed_ || !stream_)
        return false;
    if (size != 0 && std::fwrite(data, 1, size, stream_) != size) {
        fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool AtomicFile::commit() {
    if (!stream_ || failed_) {
        fail("the file was not written");
        return false;
    }
    // The data is forced to disk before the rename, so the target's name does not come to point at
    // unwritten content.
    const bool flushed = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    // fclose may change errno, so the flush error is saved first.
    const int flushErrno = errno;
    const bool closed = std::fclose(stream_) == 0;
    // fclose ends the stream even when it fails; the destructor must not close it again.
    stream_ = nullptr;
    if (!flushed || !closed) {
        fail(std::strerror(flushed ? errno : flushErrno));
        return false;
    }
    // mkstemp creates the file for its owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0666 & ~mask);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        fail(std::strerror(errno));
        return false;
    }
    // The temporary name no longer exists, so the destructor has nothing to remove.
    temp_.clear();
    return true;
}

} // namespace host::plot
