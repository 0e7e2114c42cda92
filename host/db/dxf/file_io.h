#pragma once
// Whole-file reading with a size cap; writing goes through host::os::WriteFileSafely.
//
// Reading a big drawing fills fresh memory: the file's text and the objects made from it. Faulting
// that memory in a 4 KB page at a time costs about as much as the parsing, so both are asked for in
// huge pages where the system offers them (Linux transparent huge pages, as the C library's
// glibc.malloc.hugetlb tunable asks for its heap), and brought into memory on a second core just
// ahead of the reading (host::PopulateAhead); elsewhere nothing changes.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::dxf {

inline constexpr std::size_t kMaxDxfFileSize = std::size_t{1} << 31;

enum class FileResult { Ok, NotFound, AccessError, TooLarge };

// A file's text in memory of its own, released when it goes.
class FileText {
public:
    FileText() = default;
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    std::string_view view() const { return {mData, mSize}; }

private:
    friend FileResult ReadWholeFile(const std::string& path, FileText& contents, std::string& error);
    // Room for at least `capacity` bytes, keeping those read; false when there is no memory.
    bool reserve(std::size_t capacity);

    char* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
};

// On failure `error` says why in words, naming the file.
FileResult ReadWholeFile(const std::string& path, FileText& contents, std::string& error);

// While one lives on the thread reading a drawing, what the heap grows by is asked for in huge pages
// before the objects fill it, and the next few megabytes past the newest object are brought into
// memory ahead of it; the reader calls Grow() with each object it makes (cheap: it looks at the heap
// only now and then). How far the heap grows at a time is the program's allocation policy, set
// where it starts (host/base/allocation_policy.h): the reader changes no allocator setting.
class HugePageHeap {
public:
    HugePageHeap();
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap&) = delete;
    HugePageHeap& operator=(const HugePageHeap&) = delete;

    static void Grow(const void* newest);
};

} // namespace host::dxf
