/*
 * Answers whether Esc was pressed, first giving the installed pump a chance to deliver waiting
 * input to the key watcher. EscPresses reads the count, while acedUsrBrk takes the break. Both
 * share one pump and its timer.
 */
#include "host/ed/user_break.h"

#include "host/ed/editor_host.h"
#include "host/os/clock.h"

#include <thread>

namespace host {
namespace {

constexpr ULONGLONG kPumpEveryMs = 50;

struct Pump {
    std::function<void()> pump;
    // The thread whose events it takes: work on another thread never pumps them.
    std::thread::id owner;
    ULONGLONG last = 0;
    bool pumped = false;
};

Pump& ThePump() {
    static Pump pump;
    return pump;
}

// Takes the input that arrived, at most every kPumpEveryMs.
void PumpForBreak() {
    Pump& pump = ThePump();
    if (!pump.pump || std::this_thread::get_id() != pump.owner)
        return;
    const ULONGLONG now = GetTickCount64();
    // After a pump at 1000 ms, a look at 1049 does nothing and one at 1050 pumps. Both fields are
    // set before the call, so a look made from inside the pump does not at once pump again.
    if (!pump.pumped || now - pump.last >= kPumpEveryMs) {
        pump.pumped = true;
        pump.last = now;
        pump.pump();
    }
}

} // namespace

void SetUserBreakPump(std::function<void()> pump) {
    ThePump() = Pump{std::move(pump), std::this_thread::get_id()};
}

void PumpAtNextBreakLook() {
    ThePump().pumped = false;
}

unsigned EscPresses() {
    EditorHost* current = EditorHost::Current();
    if (current == nullptr)
        return 0;
    PumpForBreak();
    return current->keys().EscPresses();
}

} // namespace host

int acedUsrBrk() {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr)
        return 0;
    host::PumpForBreak();
    return current->keys().TakeBreak() ? 1 : 0;
}
