#include "host/base/pages.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Whether PopulateAhead does anything here: more than one core allowed and a kernel that populates.
bool Populates() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    void* probe = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool ok = probe != MAP_FAILED && ::madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    if (probe != MAP_FAILED)
        ::munmap(probe, page);
    return ok;
}

std::size_t ResidentPages(void* block, std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (::mincore(block, bytes, resident.data()) != 0)
        return 0;
    std::size_t count = 0;
    for (unsigned char flags : resident)
        count += flags & 1;
    return count;
}

TEST(Pages, ABlockIsPopulatedAheadKeepingWhatItHolds) {
    if (!Populates())
        GTEST_SKIP() << "one core, or a kernel that does not populate";
    const std::size_t bytes = std::size_t{9} << 20;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto* block = static_cast<unsigned char*>(host::MapPages(bytes));
    ASSERT_NE(block, nullptr);
    const std::size_t written[] = {0, bytes / 2 + 17, bytes - 1};
    for (std::size_t at : written)
        block[at] = 0xA5;
    host::PopulateAhead(block, bytes);
    // The populating thread works on its own: wait for it, generously for a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ResidentPages(block, bytes) < bytes / page && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ResidentPages(block, bytes), bytes / page);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, std::size(written));
    for (std::size_t at : written)
        EXPECT_EQ(block[at], 0xA5) << at;
    host::UnmapPages(block, bytes);
}

TEST(Pages, BlocksGivenBackWhilePopulatedAreLeftAlone) {
    // Given back at once, while their population is asked for or under way: the call waits for a
    // step inside the block, and what is mapped afterwards (often at the same addresses) is fresh.
    const std::size_t bytes = std::size_t{6} << 20;
    for (int round = 0; round < 20; ++round) {
        void* block = host::MapPages(bytes);
        ASSERT_NE(block, nullptr);
        host::PopulateAhead(block, bytes);
        if (round % 2 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        host::UnmapPages(block, bytes);
    }
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 4; ++i) {
        auto* block = static_cast<unsigned char*>(host::MapPages(bytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, i + 1, bytes / 2);
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i][0], i + 1);
        EXPECT_EQ(blocks[i][bytes / 2 - 1], i + 1);
        EXPECT_EQ(blocks[i][bytes / 2], 0);
        EXPECT_EQ(blocks[i][bytes - 1], 0);
        host::UnmapPages(blocks[i], bytes);
    }
}

// Waits for the pages of the block to be brought in, up to `seconds`.
bool PopulatedWithin(void* block, std::size_t bytes, int seconds) {
    const std::size_t pages = bytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (ResidentPages(block, bytes) < pages && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ResidentPages(block, bytes) == pages;
}

TEST(Pages, AForkedChildPopulatesWithAThreadOfItsOwnAndGivesBackWhatItsParentWasPopulating) {
    if (!Populates())
        GTEST_SKIP() << "one core, or a kernel that does not populate";
    // The parent's thread is at work on a big block when the process forks.
    const std::size_t big = std::size_t{64} << 20;
    void* busy = host::MapPages(big);
    ASSERT_NE(busy, nullptr);
    host::PopulateAhead(busy, big);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent's step under way is no step of the child's: giving the block back does not
        // wait for it, and the child's own block is populated by a thread of the child's.
        host::UnmapPages(busy, big);
        const std::size_t bytes = std::size_t{8} << 20;
        void* block = host::MapPages(bytes);
        if (block == nullptr)
            ::_exit(2);
        host::PopulateAhead(block, bytes);
        ::_exit(PopulatedWithin(block, bytes, 60) ? 0 : 1);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the child hung";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // The parent's own thread goes on.
    EXPECT_TRUE(PopulatedWithin(busy, big, 60));
    host::UnmapPages(busy, big);
}

} // namespace
