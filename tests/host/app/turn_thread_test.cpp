// Work run in turns with its owner: the two never run at once, and what the work throws reaches the
// owner.

#include "host/app/turn_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The work counts its steps, a pause after each, and looks meanwhile whether its owner waits in
// Resume; the owner, after each Resume, looks whether the work's count moves while it goes on. Were
// the two to run at once (a Resume that returned before the work paused), both would see it.
TEST(TurnThread, TheWorkRunsOnlyWhileItsOwnerWaitsForItAndTheOwnerOnlyWhileTheWorkWaits) {
    constexpr int kSteps = 40;
    std::atomic<bool> ownerWaits{false};
    std::atomic<int> steps{0};
    std::atomic<int> ranBesideTheOwner{0};
    host::app::TurnThread* self = nullptr;
    host::app::TurnThread thread([&] {
        for (int i = 0; i < kSteps; ++i) {
            for (int look = 0; look < 3; ++look) {
                if (!ownerWaits.load())
                    ++ranBesideTheOwner;
                std::this_thread::sleep_for(100us);
            }
            ++steps;
            self->Pause();
        }
    });
    self = &thread;
    int movedBesideTheWork = 0;
    int turns = 0;
    for (bool ended = false; !ended;) {
        ownerWaits = true;
        ended = thread.Resume();
        ownerWaits = false;
        ++turns;
        const int seen = steps.load();
        std::this_thread::sleep_for(500us);
        if (steps.load() != seen)
            ++movedBesideTheWork;
    }
    EXPECT_EQ(steps.load(), kSteps);
    EXPECT_EQ(turns, kSteps + 1);
    EXPECT_EQ(ranBesideTheOwner.load(), 0);
    EXPECT_EQ(movedBesideTheWork, 0);
    EXPECT_TRUE(thread.Ended());
}

// Out of memory inside the work (the view's drawing): it ends, the Resume that gave it the turn
// throws it on the owner's thread, once, and the owner goes on.
TEST(TurnThread, WhatTheWorkThrowsEndsItAndReachesTheOwnerOnce) {
    host::app::TurnThread* self = nullptr;
    host::app::TurnThread thread([&] {
        self->Pause();
        throw std::bad_alloc();
    });
    self = &thread;
    EXPECT_FALSE(thread.Resume());
    EXPECT_THROW(thread.Resume(), std::bad_alloc);
    EXPECT_TRUE(thread.Ended());
    EXPECT_TRUE(thread.Resume());
}

} // namespace
