#include "host/ed/doc_window.h"

#include "host/ed/key_watcher.h"

namespace {

// Only its address is used, as the document window's handle; the handle is never dereferenced.
char g_document_window_tag = 0;

} // namespace

HWND adsw_acadDocWnd() {
    return reinterpret_cast<HWND>(&g_document_window_tag);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (window != adsw_acadDocWnd() || message != WM_CHAR)
        return FALSE;
    return host::PostInputCharacter(static_cast<wchar_t>(wParam)) ? TRUE : FALSE;
}
