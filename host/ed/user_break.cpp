#include "host/ed/user_break.h"

#include "host/ed/editor_host.h"
#include "host/os/clock.h"

namespace host {
namespace {

constexpr ULONGLONG kPumpEveryMs = 50;

struct Pump {
    std::function<void()> pump;
    ULONGLONG last = 0;
    bool pumped = false;
};

Pump& ThePump() {
    static Pump pump;
    return pump;
}

} // namespace

void SetUserBreakPump(std::function<void()> pump) {
    ThePump() = Pump{std::move(pump)};
}

} // namespace host

int acedUsrBrk() {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr)
        return 0;
    host::Pump& pump = host::ThePump();
    if (pump.pump) {
        const ULONGLONG now = GetTickCount64();
        if (!pump.pumped || now - pump.last >= host::kPumpEveryMs) {
            pump.pumped = true;
            pump.last = now;
            pump.pump();
        }
    }
    return current->keys().TakeBreak() ? 1 : 0;
}
