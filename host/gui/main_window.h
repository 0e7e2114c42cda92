#pragma once
// The host's main window and application object, as plug-ins reach them: adsw_acadMainWnd() and
// AfxGetMainWnd() in both modes. In windowed mode it is the window with the drawing view and the
// command line; in console mode a window that is never shown. Dialogs and message boxes without
// an owner are owned by it.
//
// The message pump of long loops: PeekMessage (PM_REMOVE) takes the next pending message, after
// the window system's own events have been handled; TranslateMessage and DispatchMessage hand it
// on. CWinApp::PumpMessage does one such step and returns at once when nothing is pending (no
// message loop waits here). In console mode a script's "::dialog" and "::key" lines that follow
// a running command are such messages (docs/SCRIPT.md).

#include "host/base/win_types.h"
#include "host/gui/window_messages.h"

#include <functional>

class CWnd;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

HWND adsw_acadMainWnd();
CWnd* AfxGetMainWnd();

BOOL PeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

class CWinApp {
public:
    virtual ~CWinApp() = default;
    // One step of the message loop; TRUE (this host posts no WM_QUIT).
    virtual BOOL PumpMessage();
    CWnd* m_pMainWnd = nullptr;
};

// The host's application object; its m_pMainWnd is the main window.
CWinApp* AfxGetApp();
CWinApp* acedGetAcadWinApp();

namespace host::gui {

// Input that arrives while a command runs (a console script's lines): each call returns the next
// action waiting, or an empty function when none does. PeekMessage asks it when no message waits.
using PendingInput = std::function<std::function<void()>()>;
void SetPendingInput(PendingInput source);

// Dispatches every message waiting (PeekMessage until none is left), as a long loop's pump does.
void DispatchWaitingMessages();

// Hears Esc pressed in a dialog (its key-down, before the dialog's PreTranslateMessage sees it);
// none by default. The host program sets it while work that looks for the user's break pumps, so
// that Esc pressed in a running command's dialog (a batch's progress dialog) stops that work as
// Esc on the command line does. Answers the listener it replaces.
using DialogEscapeListener = std::function<void()>;
DialogEscapeListener SetDialogEscapeListener(DialogEscapeListener listener);

} // namespace host::gui
