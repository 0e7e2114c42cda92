/*
 * Dispatches waiting messages whenever running work looks for the user's break.
 */
#include "host/app/break_pump.h"

#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/gui/main_window.h"

#include <utility>

namespace host::app {

namespace {

bool gPumping = false;

} // namespace

void InstallBreakPump(EditorHost& host) {
    // The pump keeps a reference to the host, which must outlive it.
    host::SetUserBreakPump([&host] {
        host::gui::DialogEscapeListener outer =
            host::gui::SetDialogEscapeListener([&host] { host.keys().NoteEscape(); });
        // A nested pump restores true, the outermost false; the listener is likewise put back.
        const bool pumping = std::exchange(gPumping, true);
        host::gui::DispatchWaitingMessages();
        gPumping = pumping;
        host::gui::SetDialogEscapeListener(std::move(outer));
    });
}

bool BreakPumping() {
    return gPumping;
}

} // namespace host::app
