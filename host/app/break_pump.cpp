#include "host/app/break_pump.h"

#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/gui/main_window.h"

namespace host::app {

void InstallBreakPump(EditorHost& host) {
    host::SetUserBreakPump([&host] {
        host::gui::DialogEscapeListener outer =
            host::gui::SetDialogEscapeListener([&host] { host.keys().NoteEscape(); });
        host::gui::DispatchWaitingMessages();
        host::gui::SetDialogEscapeListener(std::move(outer));
    });
}

} // namespace host::app
