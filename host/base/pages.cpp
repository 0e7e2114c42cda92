#include "host/base/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace host {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

} // namespace

void* MapPages(std::size_t bytes) {
    const std::size_t page = PageSize();
    if (bytes == 0 || bytes > SIZE_MAX - page)
        return nullptr;
    const std::size_t rounded = (bytes + page - 1) / page * page;
    void* pages = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return nullptr;
    // Only advice: where huge pages are not offered the block stays as it is.
    if (rounded >= kHugePage)
        ::madvise(pages, rounded, MADV_HUGEPAGE);
    return pages;
}

void UnmapPages(void* pages, std::size_t bytes) {
    // The system unmaps every page the range touches: the rounding MapPages made.
    if (pages != nullptr && bytes != 0)
        ::munmap(pages, bytes);
}

} // namespace host
