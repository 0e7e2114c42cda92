#pragma once
// Keys while a plot preview shows: the arrow and page keys go to the window-message watchers (the
// plug-in steps its sheet row with them), and a cancel a watcher queued in answer closes the
// preview.

#include "host/base/win_types.h"

namespace host::plot {

// Uses up every cancel (U+0003) waiting at the head of the command line's pending text; true when
// there was one.
bool TakeQueuedCancels();

// Sends a key-down to the watchers, then returns TakeQueuedCancels().
bool PressPreviewKey(UINT virtualKey);

} // namespace host::plot
