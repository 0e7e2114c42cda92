#pragma once
// An allocator for big arrays filled at once (a spatial index of a whole drawing): an array of 2 MB
// or more gets a region of its own from VirtualAlloc, in huge pages where the system offers them,
// so that filling it costs one page fault for every 2 MB; smaller ones come from the heap.

#include "host/os/virtual_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace host::os {

template <class T> class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        if (!Own(count))
            return std::allocator<T>().allocate(count);
        void* region = VirtualAlloc(nullptr, count * sizeof(T), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (region == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(region);
    }

    void deallocate(T* array, std::size_t count) noexcept {
        if (Own(count))
            VirtualFree(array, 0, MEM_RELEASE);
        else
            std::allocator<T>().deallocate(array, count);
    }

    template <class U> bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }

private:
    static bool Own(std::size_t count) { return count * sizeof(T) >= (std::size_t{2} << 20); }
};

} // namespace host::os
