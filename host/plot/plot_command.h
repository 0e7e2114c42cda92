#pragma once
// The host's command-line plot commands, registered in its "ACAD" group:
//   -PLOT       plots a layout, asking every plot setting on the command line (an empty answer
//               keeps what the layout holds); the file is complete when the command returns.
//   -PLOTSTAMP  switches the plot stamp on or off for the session.
// The prompts and their order are listed in docs/SCRIPT.md.

#include "host/base/cstring.h"

#include <functional>
#include <vector>

namespace host {
class EditorHost;
}

namespace host::plot {

// Also registers the plot settings validator with the host application services, and the plot's
// picture decoders as the reader that raster image definitions load with.
void RegisterPlotCommands(EditorHost& host);

// Hears the path of every file "-plot" has written in full (the console host names it beside a
// batch's progress). One listener at a time; an empty function stops it.
void SetPlotFileListener(std::function<void(const CString& path)> listener);

// What the last "-plot" left out of its page, one line each (an image file that could not be read,
// blocks nested too deep ...), as it told them; empty when its page has everything or it made none.
std::vector<CString> LastPlotLeftOut();

} // namespace host::plot
