#include "host/os/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The regions made and not yet given back, by start, with their sizes. Never destroyed: a region
// may be given back by a destructor that runs at exit after this file's statics would have gone.
struct Regions {
    std::mutex Mutex;
    std::map<void*, std::size_t> Sizes;
};

Regions& Made() {
    static auto* regions = new Regions;
    return *regions;
}

std::size_t PageSize() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

} // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
        protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t page = PageSize();
    if (size > SIZE_MAX - page) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const std::size_t rounded = (size + page - 1) / page * page;
    void* region = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only advice: where huge pages are not offered the region stays as it is.
    if (rounded >= kHugePage)
        ::madvise(region, rounded, MADV_HUGEPAGE);
    Regions& made = Made();
    const std::lock_guard lock(made.Mutex);
    made.Sizes.emplace(region, rounded);
    return region;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (size != 0 || freeType != MEM_RELEASE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::size_t length = 0;
    {
        Regions& made = Made();
        const std::lock_guard lock(made.Mutex);
        const auto found = made.Sizes.find(address);
        if (found == made.Sizes.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        length = found->second;
        made.Sizes.erase(found);
    }
    ::munmap(address, length);
    return TRUE;
}
