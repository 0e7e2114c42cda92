/*
 * Hands out record slots of one size cut from large system blocks. Take reuses the slot given back
 * last, and cuts a new one from the newest block only when the free list is empty. Give links the
 * slot into that list through the slot's own first bytes. Both keep the Live count, and when it
 * falls to zero all the blocks go back together.
 */
#include "shell/record_pool.h"

#include "host/os/virtual_memory.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t Block_Size = std::size_t{32} << 20;
} // namespace

Record_Pool::Record_Pool(std::size_t size, std::size_t alignment) {
    const std::size_t align = std::max(alignment, alignof(Free_Record));
    // Rounds up to a multiple of align, with room for the free-list link: size 20 and align 8 give
    // 27 / 8 * 8 = 24.
    Stride = (std::max(size, sizeof(Free_Record)) + align - 1) / align * align;
}

Record_Pool::~Record_Pool() {
    // Records still out keep their blocks: the program is ending.
    if (Live == 0)
        Release_Blocks();
}

void* Record_Pool::Take() {
    if (Free_List != nullptr) {
        Free_Record* record = Free_List;
        Free_List = record->Next;
        ++Live;
        return record;
    }
    if (Fresh == nullptr || static_cast<std::size_t>(Fresh_End - Fresh) < Stride) {
        void* block = VirtualAlloc(nullptr, Block_Size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (block == nullptr)
            throw std::bad_alloc();
        Blocks.push_back(block);
        Fresh = static_cast<char*>(block);
        Fresh_End = Fresh + Block_Size;
    }
    void* record = Fresh;
    Fresh += Stride;
    ++Live;
    return record;
}

void Record_Pool::Give(void* record) {
    if (record == nullptr)
        return;
    auto* free = static_cast<Free_Record*>(record);
    free->Next = Free_List;
    Free_List = free;
    if (--Live == 0)
        Release_Blocks();
}

std::size_t Record_Pool::Block_Count() const {
    return Blocks.size();
}

void Record_Pool::Release_Blocks() {
    for (void* block : Blocks)
        VirtualFree(block, 0, MEM_RELEASE);
    Blocks.clear();
    // These pointers lead into the released blocks, so the next Take must begin with a new block.
    Free_List = nullptr;
    Fresh = nullptr;
    Fresh_End = nullptr;
}
