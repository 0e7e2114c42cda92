#pragma once
// The pump of work that looks for the user's break (acedUsrBrk, host::EscPresses), in the console
// and the windowed host alike: the waiting messages are dispatched (the windows stay live, and a
// console script's "::key" and "::dialog" lines for the running command are applied), and Esc
// pressed meanwhile in one of the command's dialogs (a batch's progress dialog) is the user's break
// too, as Esc on the command line is: the work under way stops, and the dialog still has the key.

namespace host {
class EditorHost;
}

namespace host::app {

// Installs the pump for the host (host::SetUserBreakPump); host::SetUserBreakPump(nullptr) removes it.
void InstallBreakPump(EditorHost& host);

// Whether the messages are being dispatched by that pump: work that looks for the user's break is
// under way.
bool BreakPumping();

} // namespace host::app
