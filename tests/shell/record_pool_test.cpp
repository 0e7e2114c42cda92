#include "shell/record_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct Record {
    double Values[17];
};

TEST(RecordPool, RecordsAreDistinctAlignedAndTheBlocksGoWithTheLast) {
    Record_Pool pool(sizeof(Record), alignof(Record));
    // More records than one 32 MB block holds.
    const std::size_t count = (std::size_t{40} << 20) / sizeof(Record);
    std::vector<void*> records;
    for (std::size_t i = 0; i < count; ++i) {
        void* record = pool.Take();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(Record), 0u);
        std::memset(record, static_cast<int>(i & 0x7F), sizeof(Record));
        records.push_back(record);
    }
    EXPECT_EQ(std::set<void*>(records.begin(), records.end()).size(), count);
    EXPECT_EQ(pool.Block_Count(), 2u);
    // Each record kept what was written into it: none overlaps another.
    for (std::size_t i = 0; i < count; i += 997)
        EXPECT_EQ(static_cast<unsigned char*>(records[i])[sizeof(Record) - 1], i & 0x7F) << i;

    // A record given back is handed out again while others are out.
    void* again = records[5];
    pool.Give(again);
    EXPECT_EQ(pool.Take(), again);

    for (void* record : records)
        pool.Give(record);
    EXPECT_EQ(pool.Block_Count(), 0u);
    void* fresh = pool.Take();
    EXPECT_EQ(pool.Block_Count(), 1u);
    pool.Give(fresh);
    EXPECT_EQ(pool.Block_Count(), 0u);
}

struct Pooled : Pooled_Record<Pooled> {
    virtual ~Pooled() = default;
    double Value = 0.0;
};

struct Larger : Pooled {
    double More[8] = {};
};

TEST(RecordPool, APooledClassComesFromItsPoolAndALargerDerivedOneFromTheHeap) {
    std::vector<Pooled*> records;
    for (int i = 0; i < 1000; ++i) {
        records.push_back(i % 2 == 0 ? new Pooled : new Larger);
        records.back()->Value = i;
    }
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(records[static_cast<std::size_t>(i)]->Value, i);
    // Deleted through the base, each goes back where it came from (the sanitizers check the heap's).
    for (Pooled* record : records)
        delete record;
}

} // namespace
