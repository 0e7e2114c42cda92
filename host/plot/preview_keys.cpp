#include "host/plot/preview_keys.h"

#include "host/ed/editor_host.h"

namespace host::plot {

bool TakeQueuedCancels() {
    EditorHost* host = EditorHost::Current();
    if (host == nullptr)
        return false;
    bool taken = false;
    while (host->processor().TakePendingCancel())
        taken = true;
    return taken;
}

bool PressPreviewKey(UINT virtualKey) {
    EditorHost* host = EditorHost::Current();
    if (host == nullptr)
        return false;
    host->keys().Press(virtualKey, 0);
    return TakeQueuedCancels();
}

} // namespace host::plot
