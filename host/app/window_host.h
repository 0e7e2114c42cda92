#pragma once
// The windowed host: the main window on the display, the drawing given (or a new one) as its
// document, the modules loaded, and the command processor reading the window's command line and
// menu picks until the window closes. Dialogs and message boxes show for real.

#include "host/app/console_options.h"

namespace host::app {

// Runs the host until the window closes; returns the process's exit code.
int RunWindowHost(const ConsoleOptions& options);

} // namespace host::app
