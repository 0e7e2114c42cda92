#pragma once
// Storage for many records of one size made and dropped during one job (the candidates and the
// segments of a frame recognition): blocks of 32 MB from the system, handed out a record at a time
// and taken back into a free list; the blocks go back to the system when the last record goes.
// No heap search for each record, and the blocks' memory comes in huge pages where the system
// offers them, so filling it costs far fewer page faults. The recognition runs on the main thread
// only, so the pool takes no lock.

#include <cstddef>
#include <new>
#include <vector>

class Record_Pool {
public:
    Record_Pool(std::size_t size, std::size_t alignment);
    ~Record_Pool();
    Record_Pool(const Record_Pool&) = delete;
    Record_Pool& operator=(const Record_Pool&) = delete;

    // Room for one record; std::bad_alloc when the system has no memory.
    void* Take();
    // Takes back a record's room that Take gave.
    void Give(void* record);
    // Blocks held from the system.
    std::size_t Block_Count() const;

private:
    struct Free_Record {
        Free_Record* Next;
    };
    void Release_Blocks();

    std::size_t Stride;
    std::vector<void*> Blocks;
    Free_Record* Free_List = nullptr;
    // The part of the newest block never handed out.
    char* Fresh = nullptr;
    char* Fresh_End = nullptr;
    std::size_t Live = 0;
};

// A base that keeps the records of a class in a pool of their own: its operator new and delete.
// Objects of a class derived further, being larger, come from the heap as usual.
template <class Record> class Pooled_Record {
public:
    static void* operator new(std::size_t size) {
        return size == sizeof(Record) ? Pool().Take() : ::operator new(size);
    }
    static void operator delete(void* record, std::size_t size) {
        if (size == sizeof(Record))
            Pool().Give(record);
        else
            ::operator delete(record);
    }

private:
    // Never destroyed: a record may go back while the program's statics are being destroyed.
    static Record_Pool& Pool() {
        static auto* pool = new Record_Pool(sizeof(Record), alignof(Record));
        return *pool;
    }
};
