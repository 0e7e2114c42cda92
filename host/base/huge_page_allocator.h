#pragma once
// An allocator for big arrays filled at once (the ids of a whole drawing, its spatial index): an
// array of 2 MB or more gets pages of its own (MapPages), in huge pages where the system offers
// them, so that filling it costs one page fault for every 2 MB; smaller ones come from the heap.

#include "host/base/pages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace host {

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
        void* pages = MapPages(count * sizeof(T));
        if (pages == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(pages);
    }

    void deallocate(T* array, std::size_t count) noexcept {
        if (Own(count))
            UnmapPages(array, count * sizeof(T));
        else
            std::allocator<T>().deallocate(array, count);
    }

    template <class U> bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }

    // Whether an array of `count` gets pages of its own (and so may be populated ahead).
    static bool Own(std::size_t count) { return count * sizeof(T) >= (std::size_t{2} << 20); }
};

} // namespace host
