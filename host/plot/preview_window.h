#pragma once
// The plot preview window of the windowed host: the rendered page with previous, next, plot and
// close buttons, modal. Escape and the close box cancel; the arrow and page keys go to the
// window-message watchers, and a cancel a watcher queues in answer closes the window. The widget
// itself is in preview_window_widget.h, the one Qt header of host/plot.

#include "host/plot/plot_preview.h"

#include <string>

namespace host::plot {

// True when the application shows windows on a real display (not the offscreen platform).
bool PreviewWindowAvailable();

// Shows the page image in a PreviewWindow and returns the PreviewStatus chosen; kPreviewCancel
// when the image cannot be read.
int RunPreviewWindow(const std::string& pngPath, PreviewButtons buttons);

} // namespace host::plot
