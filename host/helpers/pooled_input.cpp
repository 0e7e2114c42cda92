#include "host/helpers/pooled_input.h"

#include "host/os/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace host::helpers {
namespace {

// Bytes read ahead at a time: qpdf's tokenizer asks for small pieces.
constexpr std::size_t kReadAhead = 16 * 1024;

class PooledInput;

// The pooled inputs that hold an open file, most recently read first.
struct OpenFiles {
    std::mutex mutex;
    std::list<PooledInput*> order;
};

OpenFiles& Pool() {
    static OpenFiles pool;
    return pool;
}

std::runtime_error ReadFailure(const std::string& path, const char* what) {
    return std::runtime_error("无法读取 PDF 文件“" + path + "”：" + what);
}

class PooledInput : public InputSource {
public:
    explicit PooledInput(std::string path) : path_(std::move(path)) {
        std::lock_guard lock(Pool().mutex);
        OpenLocked();
        struct stat info {};
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            CloseLocked();
            throw ReadFailure(path_, "不是文件");
        }
        device_ = info.st_dev;
        inode_ = info.st_ino;
        size_ = info.st_size;
    }
    ~PooledInput() override {
        std::lock_guard lock(Pool().mutex);
        CloseLocked();
    }

    qpdf_offset_t findAndSkipNextEOL() override {
        char buffer[4096];
        while (true) {
            const qpdf_offset_t start = tell();
            const std::size_t got = read(buffer, sizeof buffer);
            if (got == 0)
                return tell();
            const auto* end =
                std::find_if(buffer, buffer + got, [](char c) { return c == '\r' || c == '\n'; });
            if (end == buffer + got)
                continue;
            const qpdf_offset_t eol = start + (end - buffer);
            seek(eol + 1, SEEK_SET);
            char c = 0;
            while (read(&c, 1) == 1) {
                if (c != '\r' && c != '\n') {
                    unreadCh(c);
                    break;
                }
            }
            return eol;
        }
    }
    std::string const& getName() const override { return path_; }
    qpdf_offset_t tell() override { return position_; }
    void seek(qpdf_offset_t offset, int whence) override {
        const qpdf_offset_t base = whence == SEEK_END ? size_ : whence == SEEK_CUR ? position_ : 0;
        if (base + offset < 0)
            throw ReadFailure(path_, "定位到文件开头之前");
        position_ = base + offset;
    }
    void rewind() override { position_ = 0; }
    size_t read(char* buffer, size_t length) override {
        last_offset = position_;
        std::size_t done = 0;
        while (done < length && position_ < size_) {
            if (position_ < aheadStart_ ||
                position_ >= aheadStart_ + static_cast<qpdf_offset_t>(ahead_.size()))
                if (!Fill())
                    break;
            const std::size_t at = static_cast<std::size_t>(position_ - aheadStart_);
            const std::size_t take = std::min(length - done, ahead_.size() - at);
            std::memcpy(buffer + done, ahead_.data() + at, take);
            done += take;
            position_ += static_cast<qpdf_offset_t>(take);
        }
        return done;
    }
    void unreadCh(char) override {
        if (position_ > 0)
            --position_;
    }

    // Pool bookkeeping, under the pool's lock.
    void OpenLocked() {
        OpenFiles& pool = Pool();
        if (fd_ >= 0) {
            pool.order.splice(pool.order.begin(), pool.order, slot_);
            return;
        }
        while (pool.order.size() >= kMaxOpenPooledInputs)
            pool.order.back()->CloseLocked();
        host::os::ReadError why = host::os::ReadError::None;
        fd_ = host::os::OpenFileForReading(path_, &why);
        if (fd_ < 0)
            throw ReadFailure(path_,
                              why == host::os::ReadError::NotAFile || why == host::os::ReadError::IsFolder
                                  ? "不是文件"
                                  : std::strerror(errno));
        pool.order.push_front(this);
        slot_ = pool.order.begin();
    }
    void CloseLocked() {
        if (fd_ < 0)
            return;
        ::close(fd_);
        fd_ = -1;
        Pool().order.erase(slot_);
        ahead_.clear();
        ahead_.shrink_to_fit();
    }

private:
    // Reads the bytes at the position ahead; false at the end of the file.
    bool Fill() {
        std::lock_guard lock(Pool().mutex);
        const bool reopened = fd_ < 0;
        OpenLocked();
        if (reopened) {
            struct stat info {};
            if (fstat(fd_, &info) != 0 || info.st_dev != device_ || info.st_ino != inode_ ||
                info.st_size != size_) {
                CloseLocked();
                throw ReadFailure(path_, "文件在合并时被改动");
            }
        }
        ahead_.resize(kReadAhead);
        ssize_t got = 0;
        do
            got = ::pread(fd_, ahead_.data(), ahead_.size(), position_);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            throw ReadFailure(path_, std::strerror(errno));
        ahead_.resize(static_cast<std::size_t>(got));
        aheadStart_ = position_;
        return got > 0;
    }

    std::string path_;
    int fd_ = -1;
    std::list<PooledInput*>::iterator slot_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    qpdf_offset_t size_ = 0;
    qpdf_offset_t position_ = 0;
    std::vector<char> ahead_;
    qpdf_offset_t aheadStart_ = 0;
};

} // namespace

std::shared_ptr<InputSource> OpenPooledInput(const std::string& path) {
    return std::make_shared<PooledInput>(path);
}

std::size_t OpenPooledInputCount() {
    std::lock_guard lock(Pool().mutex);
    return Pool().order.size();
}

} // namespace host::helpers
