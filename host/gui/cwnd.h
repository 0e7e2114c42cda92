#pragma once
// CWnd: a window of the host, a dialog or one of its controls, addressed by MFC's names. The
// window itself is a Qt widget behind the handle (m_hWnd); this header stays free of Qt.
//
// Messages: SendMessage runs WindowProc at once: the class's message map first, then the
// default handling (DefWindowProc), which carries out the control messages (BM_SETCHECK,
// CB_ADDSTRING, EM_SETSEL, PBM_SETPOS ...) on the widget. PostMessage queues the same call for
// the event loop. Notifications follow Win32: changing an edit's text, by the user or by code,
// sends EN_CHANGE; setting a check or a combo selection by code sends nothing.

#include "host/base/cstring.h"
#include "host/gui/dc/gdi_types.h"
#include "host/gui/message_map.h"
#include "host/gui/window_styles.h"

class CFont;
class CDC;
class CMenu;
struct HBRUSH__;
struct HDROP__;
struct HICON__;
using HBRUSH = HBRUSH__*;
using HICON = HICON__*;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The CWnd attached to a handle (the subclassing object, or the window's own wrapper).
    static CWnd* FromHandle(HWND hwnd);

    // Controls by id. GetDlgItem returns nullptr for an unknown id.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int id, LPCTSTR text);
    void SetDlgItemText(int id, const CString& text) { SetDlgItemText(id, text.GetString()); }
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Attaches this object to the dialog's control `id`: from then on the control's messages
    // go through this object's message map.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Attaches this object to a window. A window that another object already handles (a dialog,
    // a control of a CWnd of its own) is subclassed as Win32 does it: this object's message map
    // sees every message first and what it leaves goes on to the previous object.
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();
    // Creates a child control of `parent` at run time ("Edit", "Static", "Button", "ListBox",
    // "ComboBox", any case) at `rect` in the parent's client pixels, attached to this object.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param = nullptr);

    void SetWindowText(LPCTSTR text);
    void SetWindowText(const CString& text) { SetWindowText(text.GetString()); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }

    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    // Screen coordinates of the window's outer rectangle.
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);

    CWnd* SetFocus();
    static CWnd* GetFocus();
    // Mouse capture (see mouse_input.h); SetCapture returns the previous holder.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    void DragAcceptFiles(BOOL accept = TRUE);
    CWnd* GetParent() const;
    // The top-level window of the host that is active (has the keyboard focus), or nullptr.
    static CWnd* GetActiveWindow();
    // The window's icon (the small one shows in its caption); returns the icon set before. The
    // caller keeps the icon alive while the window shows it.
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CWnd* GetOwner() const { return GetParent(); }

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    void RedrawWindow();
    void SetRedraw(BOOL redraw = TRUE);

    // Timers send WM_TIMER with the id to this window's message map while the event loop runs.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*timerProc)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR id);

    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // A message box owned by this window (see message_box.h).
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = 0);

    virtual BOOL DestroyWindow();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PreSubclassWindow();

    // Sends WM_CTLCOLOR for `control` to this window's map; nullptr when no handler answers.
    HBRUSH CtlColor(CDC* dc, CWnd* control, UINT type);

    // Default handling of a message (the window class's own behaviour).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A message the parent reflects to this control (WM_DRAWITEM, WM_MEASUREITEM); TRUE when the
    // control handled it, with its result in `result`.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Handlers that message-map macros name; the defaults do the window's default handling.
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnClose();
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    LRESULT OnNcHitTest(CPoint screenPoint);
    void OnCaptureChanged(CWnd* window);
    // FALSE by default: the window's default handling then fills the background.
    BOOL OnEraseBkgnd(CDC* dc);
    void OnKillFocus(CWnd* newWindow);
    void OnDropFiles(HDROP__* drop);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

    friend struct HWND__;
    friend LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// Runs `message` through wnd's WindowProc (the framework's entry for messages from the widgets).
LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
