#pragma once
// The mouse as Win32 offers it: capture, leave tracking, cursors and the cursor position, the
// monitors, and dropped files. The cursor position is virtual: the framework's mouse events and
// the scripted actions move it, SetCursorPos sets it, so offscreen runs know where "the mouse" is.
// The monitor set is the screens Qt reports unless a host or test sets its own.

#include "host/gui/cwnd.h"
#include "host/gui/icons.h"

#include <vector>

struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
struct HDROP__;
using HDROP = HDROP__*;

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// Asks for one WM_MOUSELEAVE when the mouse leaves the window (TME_LEAVE); TME_CANCEL withdraws.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

// The window holding the capture, or none. CWnd::SetCapture takes it: the previous holder gets
// WM_CAPTURECHANGED (lParam: the new holder's handle) and the holder receives every mouse message
// of the host's windows, in its own client coordinates, until ReleaseCapture.
BOOL ReleaseCapture();
HWND GetCapture();

// Cursors: loaded from CURSOR resources (an empty handle when missing), one current cursor.
inline constexpr UINT HTCLIENT = 1;
inline constexpr UINT HTCAPTION = 2;
// The cursor of the module `instance`, or (null) the one a lookup by id finds.
HCURSOR LoadCursorResource(UINT resourceId, void* instance = nullptr);
// The system cursors LoadCursor gives for a null instance.
inline const LPCTSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCTSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCTSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCTSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCTSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCTSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCTSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCTSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCTSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const LPCTSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCTSTR IDC_NO = MAKEINTRESOURCE(32648);
inline const LPCTSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline const LPCTSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
// A null instance: the system cursor `name` (IDC_ARROW ...). Another instance (the module's,
// AfxGetResourceHandle): the CURSOR resource with the id MAKEINTRESOURCE(id) names. Cursors are
// shared and never freed; nullptr for an unknown cursor or a name that is not an id.
HCURSOR LoadCursor(void* instance, LPCTSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The resource id a cursor was loaded from, 0 for none.
UINT CursorResourceId(HCURSOR cursor);

BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);

// Dropped files: DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) returns the count; with a buffer
// it copies name `index` (returns its length without the terminating zero).
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size);
void DragFinish(HDROP drop);
void DragAcceptFiles(HWND window, BOOL accept);

namespace host::gui {

struct Monitor {
    RECT rect;
    RECT work;
};
// Replaces the monitor set (the first is the primary); an empty set goes back to Qt's screens.
void SetMonitors(const std::vector<Monitor>& monitors);

// Drops `paths` on a window: sends it WM_DROPFILES with a drop handle, as the shell does.
// Returns FALSE when the window does not accept files.
BOOL DropFiles(HWND window, const std::vector<CString>& paths, POINT at);

} // namespace host::gui
