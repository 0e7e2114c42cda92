#include "host/os/virtual_memory.h"

#include "host/base/pages.h"

#include <map>
#include <mutex>

namespace {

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

} // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
        protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* region = host::MapPages(size);
    if (region == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Regions& made = Made();
    const std::lock_guard lock(made.Mutex);
    made.Sizes.emplace(region, size);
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
    host::UnmapPages(address, length);
    return TRUE;
}
