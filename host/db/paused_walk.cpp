#include "host/db/paused_walk.h"

#include <atomic>
#include <utility>

namespace host {

namespace {

std::function<void()>& TheEnd() {
    static std::function<void()> end;
    return end;
}

// Set while an end is installed: a change looks at it first, and a drawing without a view pays
// nothing more.
std::atomic<bool> gInstalled{false};

} // namespace

void SetPausedWalkEnd(std::function<void()> end) {
    gInstalled.store(static_cast<bool>(end), std::memory_order_relaxed);
    TheEnd() = std::move(end);
}

void EndPausedWalk() {
    if (gInstalled.load(std::memory_order_relaxed))
        TheEnd()();
}

} // namespace host
