#pragma once
// Message maps in the MFC style: a static table per class, built with BEGIN_MESSAGE_MAP ...
// END_MESSAGE_MAP, searched from the object's class up to CCmdTarget. Each entry holds a small
// function that unpacks the message's arguments and calls the member with its own signature, so
// a member of the wrong signature does not compile. Members are named with "&Class::Member".

#include "host/base/cobject.h"
#include "host/gui/window_messages.h"

class CCmdTarget;
class CDC;
class CWnd;
class CScrollBar;
struct HBRUSH__;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or the message itself
    UINT nCode;    // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT nID;      // first control id
    UINT nLastID;  // last control id (ranges)
    LRESULT (*pfn)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Arguments of the framework's WM_CTLCOLOR entry (lParam points at one).
struct AFX_CTLCOLOR {
    CDC* pDC;
    CWnd* pWnd;
    UINT nCtlType;
};

// Arguments of WM_HSCROLL/WM_VSCROLL as the framework sends them: wParam = MAKEWPARAM(code, pos),
// lParam = the scroll bar or trackbar CWnd*.

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

// The entry for a message in the map chain of `map`, or nullptr.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr }                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

#define QUORLIN_MSG_TARGET(t) static_cast<ThisClass*>(t)

// WM_COMMAND entries: a notification code from one control, or from a range of controls.
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                      \
     [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {                                                    \
         (QUORLIN_MSG_TARGET(t)->*(memberFxn))();                                                            \
         return 0;                                                                                           \
     }},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                        \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),                  \
     [](CCmdTarget* t, UINT nID, WPARAM, LPARAM) -> LRESULT {                                                \
         (QUORLIN_MSG_TARGET(t)->*(memberFxn))(nID);                                                         \
         return 0;                                                                                           \
     }},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) ON_CONTROL_RANGE(0, id, idLast, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// WM_NOTIFY entries: member(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                       \
     [](CCmdTarget* t, UINT, WPARAM, LPARAM l) -> LRESULT {                                                  \
         LRESULT result = 0;                                                                                 \
         (QUORLIN_MSG_TARGET(t)->*(memberFxn))(reinterpret_cast<NMHDR*>(l), &result);                        \
         return result;                                                                                      \
     }},

// Any message: LRESULT member(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {static_cast<UINT>(message), 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {           \
         return (QUORLIN_MSG_TARGET(t)->*(memberFxn))(w, l);                                                 \
     }},

#define ON_WM_TIMER()                                                                                        \
    {WM_TIMER, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM) -> LRESULT {                               \
         QUORLIN_MSG_TARGET(t)->OnTimer(static_cast<UINT_PTR>(w));                                           \
         return 0;                                                                                           \
     }},
#define ON_WM_PAINT()                                                                                        \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {                                 \
         QUORLIN_MSG_TARGET(t)->OnPaint();                                                                   \
         return 0;                                                                                           \
     }},
#define ON_WM_CLOSE()                                                                                        \
    {WM_CLOSE, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {                                 \
         QUORLIN_MSG_TARGET(t)->OnClose();                                                                   \
         return 0;                                                                                           \
     }},
#define ON_WM_DESTROY()                                                                                      \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {                               \
         QUORLIN_MSG_TARGET(t)->OnDestroy();                                                                 \
         return 0;                                                                                           \
     }},
#define ON_WM_CTLCOLOR()                                                                                     \
    {WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM l) -> LRESULT {                            \
         const auto* a = reinterpret_cast<const AFX_CTLCOLOR*>(l);                                           \
         return reinterpret_cast<LRESULT>(QUORLIN_MSG_TARGET(t)->OnCtlColor(a->pDC, a->pWnd, a->nCtlType));  \
     }},
#define QUORLIN_ON_MOUSE(message, member)                                                                    \
    {message, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {                              \
         QUORLIN_MSG_TARGET(t)->member(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));      \
         return 0;                                                                                           \
     }},
#define ON_WM_MOUSEMOVE() QUORLIN_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QUORLIN_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QUORLIN_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QUORLIN_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QUORLIN_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QUORLIN_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define QUORLIN_ON_SCROLL(message, member)                                                                   \
    {message, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {                              \
         QUORLIN_MSG_TARGET(t)->member(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(l));              \
         return 0;                                                                                           \
     }},
#define ON_WM_HSCROLL() QUORLIN_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() QUORLIN_ON_SCROLL(WM_VSCROLL, OnVScroll)

struct HDROP__;
#define ON_WM_MOUSELEAVE()                                                                                   \
    {WM_MOUSELEAVE, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {                            \
         QUORLIN_MSG_TARGET(t)->OnMouseLeave();                                                              \
         return 0;                                                                                           \
     }},
// BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message): TRUE when it set the cursor.
#define ON_WM_SETCURSOR()                                                                                    \
    {WM_SETCURSOR, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {                         \
         return QUORLIN_MSG_TARGET(t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l),   \
                                                   HIWORD(l));                                               \
     }},
// LRESULT OnNcHitTest(CPoint screenPoint): HTCLIENT by default; HTCAPTION makes a left press
// there drag the window as its caption does.
#define ON_WM_NCHITTEST()                                                                                    \
    {WM_NCHITTEST, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM l) -> LRESULT {                           \
         return QUORLIN_MSG_TARGET(t)->OnNcHitTest(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));                \
     }},
#define ON_WM_CAPTURECHANGED()                                                                               \
    {WM_CAPTURECHANGED, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM, LPARAM l) -> LRESULT {                      \
         QUORLIN_MSG_TARGET(t)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(l)));               \
         return 0;                                                                                           \
     }},
// BOOL OnEraseBkgnd(CDC* dc): TRUE when the handler painted (or deliberately left) the background.
#define ON_WM_ERASEBKGND()                                                                                   \
    {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM) -> LRESULT {                          \
         return QUORLIN_MSG_TARGET(t)->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w)));              \
     }},
// void OnKillFocus(CWnd* newWindow): the window that takes the focus, or nullptr.
#define ON_WM_KILLFOCUS()                                                                                    \
    {WM_KILLFOCUS, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM) -> LRESULT {                           \
         QUORLIN_MSG_TARGET(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w)));                    \
         return 0;                                                                                           \
     }},
#define ON_WM_DROPFILES()                                                                                    \
    {WM_DROPFILES, 0, 0, 0, [](CCmdTarget* t, UINT, WPARAM w, LPARAM) -> LRESULT {                           \
         QUORLIN_MSG_TARGET(t)->OnDropFiles(reinterpret_cast<HDROP__*>(w));                                  \
         return 0;                                                                                           \
     }},
