// The listener of shown progress controls.

#include "host/gui/progress_watch.h"

#include "host/gui/window_impl.h"

namespace host::gui {
namespace {

// Holds the one progress listener and calls it for bars that are visible.
ProgressListener& Listener() {
    static ProgressListener listener;
    return listener;
}

} // namespace

void SetProgressListener(ProgressListener listener) {
    Listener() = std::move(listener);
}

namespace detail {

void ReportProgress(const HWND__* bar) {
    if (!Listener())
        return;
    const HWND__* top = bar;
    // A single hidden window on the way up, the bar included, suppresses the report; otherwise
    // `top` ends as the outermost window.
    for (const HWND__* h = bar; h != nullptr; h = h->parent) {
        if ((h->style & WS_VISIBLE) == 0)
            return;
        top = h;
    }
    Listener()(ProgressReport{GetText(top), bar->progressLower, bar->progressUpper, bar->progressPos});
}

} // namespace detail
} // namespace host::gui
