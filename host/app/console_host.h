#pragma once
// The console host: one document (the drawing given, or a new one), the modules loaded, the script
// (or standard input) run on the command line, the command line printed verbatim to standard
// output, dialogs running for real on Qt's offscreen platform and driven by the script.

#include "host/app/console_options.h"

namespace host::app {

// Runs the host; answers the process's exit code (0, or 1 with the reason on standard error).
int RunConsoleHost(const ConsoleOptions& options);

} // namespace host::app
