#include "host/os/virtual_memory.h"

#include "host/base/huge_page_allocator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(VirtualMemory, ARegionIsZeroWritableAndGoesBackOnce) {
    const std::size_t size = (std::size_t{3} << 20) + 5; // more than a huge page, not whole pages
    auto* region =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(region, nullptr);
    for (std::size_t i = 0; i < size; i += 4093)
        ASSERT_EQ(region[i], 0u) << i;
    std::memset(region, 0xAB, size);
    EXPECT_EQ(region[size - 1], 0xABu);

    // A part of the region, or a size, is not given back: the region stays whole.
    EXPECT_EQ(VirtualFree(region + 4096, 0, MEM_RELEASE), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(VirtualFree(region, size, MEM_RELEASE), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(region[0], 0xABu);

    EXPECT_EQ(VirtualFree(region, 0, MEM_RELEASE), TRUE);
    EXPECT_EQ(VirtualFree(region, 0, MEM_RELEASE), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(VirtualMemory, WhatIsNotServedIsRefusedPlainly) {
    int somewhere = 0;
    const struct {
        LPVOID address;
        SIZE_T size;
        DWORD type;
        DWORD protect;
    } cases[] = {
        {&somewhere, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE}, // at a chosen address
        {nullptr, 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE},       // nothing
        {nullptr, 4096, MEM_RESERVE, PAGE_READWRITE},                 // reserved only
        {nullptr, 4096, MEM_COMMIT | MEM_RESERVE, 0x02},              // read only
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(VirtualAlloc(c.address, c.size, c.type, c.protect), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(VirtualAlloc(nullptr, SIZE_MAX, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(VirtualMemory, AnArrayGrowsFromTheHeapIntoARegionOfItsOwnAndBackKeepingItsValues) {
    std::vector<std::uint64_t, host::HugePageAllocator<std::uint64_t>> values;
    // Past 2 MB the array moves into a region of its own, each growth into a bigger one.
    for (std::uint64_t i = 0; i < 1000000; ++i)
        values.push_back(i * 3);
    for (std::uint64_t i = 0; i < values.size(); i += 9973)
        ASSERT_EQ(values[i], i * 3);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 27u);
    // A region the system cannot give is an exception, never a null array.
    EXPECT_THROW(values.reserve(values.max_size()), std::bad_alloc);
}

} // namespace
