#include "host/db/dxf/file_io.h"

#include "host/base/pages.h"
#include "host/os/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::dxf {
namespace {

std::string Quoted(const std::string& path) {
    return "“" + path + "”";
}

// The reason of a failed open or read, in words.
std::string ReadError(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "文件" + Quoted(path) + "不存在。";
    case EACCES:
    case EPERM:
        return "没有读取" + Quoted(path) + "的权限。";
    case EISDIR:
        return Quoted(path) + "是文件夹，不是图形文件。";
    default:
        return "读取" + Quoted(path) + "时出错（" + std::strerror(error) + "）。";
    }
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

private:
    int fd_;
};

} // namespace

FileText::~FileText() {
    host::UnmapPages(mData, mCapacity);
}

bool FileText::reserve(std::size_t capacity) {
    if (capacity <= mCapacity)
        return true;
    auto* grown = static_cast<char*>(host::MapPages(capacity));
    if (grown == nullptr)
        return false;
    // The pages are brought in on another core while the file is read into them.
    host::PopulateAhead(grown, capacity);
    if (mSize > 0)
        std::memcpy(grown, mData, mSize);
    host::UnmapPages(mData, mCapacity);
    mData = grown;
    mCapacity = capacity;
    return true;
}

FileResult ReadWholeFile(const std::string& path, FileText& contents, std::string& error) {
    // A pipe, a device or a socket is refused without waiting on it.
    host::os::ReadError refused = host::os::ReadError::None;
    Descriptor fd(host::os::OpenFileForReading(path, &refused));
    if (fd.get() < 0) {
        const int why = errno;
        error = refused == host::os::ReadError::NotAFile ? Quoted(path) + "不是可以读取的文件。"
                                                         : ReadError(why, path);
        return refused == host::os::ReadError::NotFound ? FileResult::NotFound : FileResult::AccessError;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = ReadError(errno, path);
        return FileResult::AccessError;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxDxfFileSize) {
        error = "文件" + Quoted(path) + "太大（超过 2 GB），不能读取。";
        return FileResult::TooLarge;
    }
    // Read straight into memory of the file's size, and a page more to see that it ends there.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    contents.mSize = 0;
    if (!contents.reserve((static_cast<std::size_t>(info.st_size) / page + 1) * page)) {
        error = ReadError(ENOMEM, path);
        return FileResult::AccessError;
    }
    for (;;) {
        if (contents.mSize == contents.mCapacity) {
            // The file grew while it was read.
            if (contents.mCapacity > kMaxDxfFileSize) {
                error = "文件" + Quoted(path) + "太大（超过 2 GB），不能读取。";
                return FileResult::TooLarge;
            }
            if (!contents.reserve(contents.mCapacity * 2)) {
                error = ReadError(ENOMEM, path);
                return FileResult::AccessError;
            }
        }
        const ssize_t got =
            ::read(fd.get(), contents.mData + contents.mSize, contents.mCapacity - contents.mSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = ReadError(errno, path);
            return FileResult::AccessError;
        }
        if (got == 0)
            break;
        contents.mSize += static_cast<std::size_t>(got);
    }
    if (contents.mSize > kMaxDxfFileSize) {
        error = "文件" + Quoted(path) + "太大（超过 2 GB），不能读取。";
        return FileResult::TooLarge;
    }
    return FileResult::Ok;
}

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// How many calls of Grow() pass between two looks at the heap.
constexpr unsigned kLookEvery = 1024;
// How far past the newest object the heap is brought into memory ahead of the reader.
constexpr std::uintptr_t kPopulateAhead = std::uintptr_t{8} << 20;

thread_local int gHugePageHeaps = 0;
thread_local unsigned gGrowCalls = 0;
thread_local std::uintptr_t gAdvisedTo = 0;
thread_local std::uintptr_t gHeapStart = 0;
thread_local std::uintptr_t gPopulatedTo = 0;

// Asks for huge pages from where the last call stopped up to the heap's end, in whole huge pages,
// then for the heap past `newest` to be brought into memory (only when `newest` lies in the heap:
// objects of other threads' arenas or of their own mappings are left alone).
void AdviseHeap(std::uintptr_t newest) {
    const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t end = top & ~(kHugePage - 1);
    if (end > gAdvisedTo) {
        ::madvise(reinterpret_cast<void*>(gAdvisedTo), end - gAdvisedTo, MADV_HUGEPAGE);
        gAdvisedTo = end;
    }
    if (newest < gHeapStart || newest >= top)
        return;
    const std::uintptr_t from = std::max(newest, gPopulatedTo);
    const std::uintptr_t to = std::min(top, newest + kPopulateAhead);
    if (to <= from)
        return;
    host::PopulateAhead(reinterpret_cast<const void*>(from), to - from);
    gPopulatedTo = to;
}
} // namespace

HugePageHeap::HugePageHeap() {
    if (gHugePageHeaps++ > 0)
        return;
    // From the next huge page on: the part of the heap in use stays as it is.
    gHeapStart = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    gAdvisedTo = (gHeapStart + kHugePage - 1) & ~(kHugePage - 1);
    gPopulatedTo = 0;
    gGrowCalls = 0;
}

HugePageHeap::~HugePageHeap() {
    --gHugePageHeaps;
}

void HugePageHeap::Grow(const void* newest) {
    if (gHugePageHeaps == 0 || ++gGrowCalls % kLookEvery != 0)
        return;
    AdviseHeap(reinterpret_cast<std::uintptr_t>(newest));
}

} // namespace host::dxf
