#include "host/base/pages.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace host {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

bool MayRunOnSeveralCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

struct Span {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool overlaps(Span other) const { return begin < other.end && other.begin < end; }
};

// The populating thread and what it is asked for. Never destroyed: pages may be given back by a
// destructor that runs at exit after this file's statics would have gone.
//
// Across fork: the child has no populating thread, and the parent's may hold the lock or a step
// under way at that moment. The lock is taken around the fork, so that neither the parent's queue
// nor the lock is caught half changed; the child then starts with a populator of its own (the
// old one, whose lock and thread state belong to the parent, is left alone), which starts a
// thread of its own when asked.
class Populator {
public:
    static Populator& Get() {
        static const bool registered = [] {
            gCurrent = new Populator;
            ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
            return true;
        }();
        static_cast<void>(registered);
        return *gCurrent;
    }

    void ask(Span span) {
        if (!mUsable.load(std::memory_order_relaxed))
            return;
        const std::lock_guard lock(mMutex);
        if (!mStarted) {
            mStarted = true;
            std::thread([this] { run(); }).detach();
        }
        if (!mQueue.empty() && mQueue.back().end == span.begin)
            mQueue.back().end = span.end;
        else
            mQueue.push_back(span);
        mWake.notify_one();
    }

    // Drops what is asked inside `span` and waits for a step under way there.
    void cancel(Span span) {
        if (!mUsable.load(std::memory_order_relaxed))
            return;
        std::unique_lock lock(mMutex);
        if (!mStarted)
            return;
        std::deque<Span> kept;
        for (const Span asked : mQueue) {
            if (!asked.overlaps(span)) {
                kept.push_back(asked);
                continue;
            }
            if (asked.begin < span.begin)
                kept.push_back({asked.begin, span.begin});
            if (span.end < asked.end)
                kept.push_back({span.end, asked.end});
        }
        mQueue.swap(kept);
        mStepEnded.wait(lock, [&] { return !mStep.overlaps(span); });
    }

private:
    Populator() : mUsable(MayRunOnSeveralCores()) {}

    static void BeforeFork() { gCurrent->mMutex.lock(); }
    static void AfterForkInParent() { gCurrent->mMutex.unlock(); }
    static void AfterForkInChild() { gCurrent = new Populator; }

    static inline Populator* gCurrent = nullptr;

    void run() {
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return !mQueue.empty(); });
            Span& next = mQueue.front();
            mStep = {next.begin, std::min(next.end, next.begin + kHugePage)};
            next.begin = mStep.end;
            if (next.begin == next.end)
                mQueue.pop_front();
            lock.unlock();
            // Pages that are gone or not writable fail alone; a system that cannot populate at
            // all says so once and is asked no more.
            const bool unknown = ::madvise(reinterpret_cast<void*>(mStep.begin), mStep.end - mStep.begin,
                                           MADV_POPULATE_WRITE) != 0 &&
                                 errno == EINVAL;
            lock.lock();
            mStep = {};
            if (unknown) {
                mUsable.store(false, std::memory_order_relaxed);
                mQueue.clear();
            }
            mStepEnded.notify_all();
        }
    }

    std::atomic<bool> mUsable;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mStepEnded;
    std::deque<Span> mQueue;
    Span mStep;
    bool mStarted = false;
};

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
    if (pages == nullptr || bytes == 0)
        return;
    // The system unmaps every page the range touches: the rounding MapPages made.
    const std::size_t page = PageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(pages);
    Populator::Get().cancel({begin, begin + (bytes + page - 1) / page * page});
    ::munmap(pages, bytes);
}

void PopulateAhead(const void* begin, std::size_t bytes) {
    const std::uintptr_t page = PageSize();
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    if (bytes == 0 || bytes > UINTPTR_MAX - page || first > UINTPTR_MAX - page - bytes)
        return;
    const std::uintptr_t from = first / page * page;
    const std::uintptr_t to = (first + bytes + page - 1) / page * page;
    Populator::Get().ask({from, to});
}

} // namespace host
