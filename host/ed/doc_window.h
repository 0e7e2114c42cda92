#pragma once
// The drawing's document window as a plug-in posts keyboard characters to it: a WM_CHAR posted
// there is typed into the command-line input of the current document, as the window system hands
// a posted character to the window with the keyboard focus (U+0008 erases the last character of
// the answer being typed, "\n" ends it).

#include "host/base/key_messages.h"
#include "host/base/win_types.h"

// The document window's handle. It identifies the window only: it is not a dialog or control
// handle, so CWnd::FromHandle gives nothing useful for it.
HWND adsw_acadDocWnd();

// Posts a message to the document window; only WM_CHAR is taken there. FALSE for another window,
// another message, the character 0 or without a host.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
