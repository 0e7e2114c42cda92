#pragma once
// The dialog actions of a script: "TARGET ACTION [ARGUMENTS]" where TARGET is a dialog's resource
// number (the modal dialog on top with that number, else an open modeless one) or "top" (the modal
// dialog on top). Actions: set CTRL TEXT, check CTRL 0|1, choose CTRL INDEX, click CTRL,
// dblclick CTRL, leave CTRL, key NAME, close, png FILE.

#include <string>
#include <string_view>

namespace host::app {

// Applies the action; answers an empty string, or what went wrong ("dialog 700 has no control 9").
std::string ApplyDialogAction(std::string_view args);

} // namespace host::app
