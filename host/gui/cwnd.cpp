// CWnd over Qt widgets: handles, text, state, geometry, messages, timers and fonts.

#include "host/gui/cwnd.h"

#include "host/gui/application.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/list_view_widget.h"
#include "host/gui/message_box.h"
#include "host/gui/mouse_input.h"
#include "host/gui/window_impl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <string>

// Splits a window into an HWND__, which holds the widget, child controls, style and timers, and
// the CWnd objects attached to it in order. SendMessage enters at the object attached last; its
// message map is tried first, then DefWindowProc hands the message to the object attached before
// it, and the end of that chain reaches the control's own code. A widget leads back to its handle
// through a Qt property. The two sides clear each other's pointers: a dying handle nulls m_hWnd in
// its objects, and a dying object detaches itself from the handle.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root of the map chain: its single entry has a null pfn, which ends the entry loop, and
    // its null base getter ends the walk over the classes.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// Searches from the most derived class to its bases and returns the first match, so a derived
// entry hides a base entry for the same message.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nMessage != message)
                continue;
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                // Commands and notifications must match the code and fall in the id range, both
                // ends included: an entry for 100 to 110 takes id 105. For other messages the code
                // and id arguments are ignored.
                if (e->nCode == code && id >= e->nID && id <= e->nLastID)
                    return e;
            } else {
                return e;
            }
        }
    }
    return nullptr;
}

// ---- HWND__ ----

HWND__::~HWND__() {
    // The objects may outlive the window. With m_hWnd null their destructors skip Detach, which
    // would otherwise touch a freed handle.
    for (CWnd* handler : handlers)
        handler->m_hWnd = nullptr;
    // The handle's own wrapper is kept apart from the handlers list, so it is cleared separately,
    // before its own destructor runs as a member of this handle.
    if (ownWrapper)
        ownWrapper->m_hWnd = nullptr;
    // The controls go with their unique_ptrs and detach their own handlers.
}

// The newest object becomes the front one and receives messages first; the earlier ones stay in
// the list and are reached through DefWindowProc.
void HWND__::Attach(CWnd* handler) {
    handler->m_hWnd = this;
    handlers.push_back(handler);
    wnd = handler;
}

// Works for an object anywhere in the list. The front falls back to the newest one left, or to the
// own wrapper, which may be null. The object's m_hWnd is not cleared here, so UnsubclassWindow
// does that itself.
void HWND__::Detach(CWnd* handler) {
    std::erase(handlers, handler);
    wnd = !handlers.empty() ? handlers.back() : ownWrapper.get();
}

// Null means the end of the chain: the object is the first one attached, or is not in the list at
// all, as with the own wrapper.
CWnd* HWND__::HandlerBefore(const CWnd* handler) const {
    const auto at = std::find(handlers.begin(), handlers.end(), handler);
    return at != handlers.end() && at != handlers.begin() ? *(at - 1) : nullptr;
}

// Looks at direct children only, and where ids repeat the first child in the list wins.
HWND__* HWND__::Child(int controlId) const {
    for (const auto& c : children) {
        if (c->id == controlId)
            return c.get();
    }
    return nullptr;
}

// A widget without the property yields null, which is how callers tell plain Qt widgets from
// windows with a handle.
HWND__* HWND__::Of(const QObject* widget) {
    if (!widget)
        return nullptr;
    return static_cast<HWND__*>(widget->property("quorlinHwnd").value<void*>());
}

// Links both ways: the handle keeps the widget, and the widget carries the handle's address for Of
// to read.
void HWND__::Bind(QWidget* w) {
    widget = w;
    w->setProperty("quorlinHwnd", QVariant::fromValue<void*>(this));
}

// ---- CWnd ----

CWnd::CWnd() = default;

// Destroying the object does not destroy the window; the window carries on with the object
// attached before this one.
CWnd::~CWnd() {
    if (m_hWnd)
        m_hWnd->Detach(this);
}

// Gives the object attached last, which need not be the one that created the window.
CWnd* CWnd::FromHandle(HWND hwnd) {
    return hwnd ? hwnd->wnd : nullptr;
}

LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return wnd ? wnd->WindowProc(message, wParam, lParam) : 0;
}

// Null can mean that there is no such control or that nothing is attached to it.
CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_hWnd)
        return nullptr;
    HWND__* c = m_hWnd->Child(id);
    return c ? c->wnd : nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return m_hWnd ? m_hWnd->id : 0;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* c = GetDlgItem(id))
        c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* c = GetDlgItem(id))
        c->GetWindowText(text);
    return text.GetLength();
}

// Accepts the text only if the whole of it, after trimming, is a number: " 42 " gives 42, while
// "12a", "+5" and an empty text give 0 with translated FALSE. "-5" is accepted only when isSigned
// is set. A real 0 differs from a failure only through translated.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString text;
    GetDlgItemText(id, text);
    const std::string s = CString(text).Trim().ToUtf8();
    long long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool ok = !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && (isSigned || v >= 0);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    // The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" when not.
    const std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(id, CString(s.c_str()));
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    CWnd* c = GetDlgItem(id);
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK));
}

// Sets every id in the range, both ends included, so the ids of a group must be consecutive with
// no unrelated button among them.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the first checked id, or 0 when none is checked, so 0 should not be used as a radio
// button's id.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd)
        return FALSE;
    HWND__* c = parent->m_hWnd->Child(static_cast<int>(id));
    return c ? SubclassWindow(c) : FALSE;
}

// An object can be attached to one window at a time; a second attempt is refused until
// UnsubclassWindow has run.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!hwnd || m_hWnd || hwnd->wnd == this)
        return FALSE;
    // The handle is set before PreSubclassWindow so that an override can read and change the
    // style. Attaching comes after it, so messages sent from the override still go to the object
    // that was in front before.
    m_hWnd = hwnd;
    PreSubclassWindow();
    hwnd->Attach(this);
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    HWND h = m_hWnd;
    if (h)
        h->Detach(this);
    // Detach leaves the pointer in place, so without this line the object could not be attached
    // again and its destructor would detach a second time.
    m_hWnd = nullptr;
    return h;
}

// Creates a child control, so a parent with a live widget is required, and an object that already
// has a window is refused.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void*) {
    if (m_hWnd || !className || !parent || !parent->m_hWnd || !parent->m_hWnd->widget)
        return FALSE;
    static const std::pair<const char*, host::gui::ControlKind> kinds[] = {
        {"EDIT", host::gui::ControlKind::Edit},
        {"STATIC", host::gui::ControlKind::Static},
        {"BUTTON", host::gui::ControlKind::Button},
        {"LISTBOX", host::gui::ControlKind::ListBox},
        {"COMBOBOX", host::gui::ControlKind::ComboBox}};
    // Class names are compared in upper case, so "Edit" and "EDIT" both match.
    const QString wanted = host::gui::detail::ToQt(CString(className)).toUpper();
    host::gui::ControlTemplate c;
    for (const auto& [name, kind] : kinds)
        if (wanted == QLatin1String(name)) {
            c.className = name;
            c.kind = kind;
        }
    // A name outside the table leaves the kind as Unknown, and the call fails before anything is
    // created.
    if (c.kind == host::gui::ControlKind::Unknown)
        return FALSE;
    c.text = windowName ? CString(windowName).ToUtf8() : std::string();
    c.id = static_cast<int>(id);
    c.style = style;
    c.exStyle = exStyle;
    // The rectangle's right and bottom are edges, not sizes: 10, 20, 110, 45 becomes a control at
    // 10, 20 that is 100 wide and 25 high.
    HWND__* h = host::gui::detail::CreateControl(
        parent->m_hWnd, c, QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    host::gui::detail::WireNotifications(h);
    // Puts this object in front directly, so PreSubclassWindow is not called on this path.
    h->Attach(this);
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// Sent as a message so that a subclassing object can handle WM_SETTEXT. GetWindowText reads the
// window directly and cannot be intercepted that way.
void CWnd::SetWindowText(LPCTSTR text) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void CWnd::GetWindowText(CString& text) const {
    text = host::gui::detail::GetText(m_hWnd);
}

int CWnd::GetWindowTextLength() const {
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    // Read before the change, because the return value tells whether the window was disabled
    // earlier, not whether the call worked. The style bit is then kept in step with the widget.
    const bool wasDisabled = !m_hWnd->widget->isEnabled();
    m_hWnd->widget->setEnabled(enable != FALSE);
    if (enable)
        m_hWnd->style &= ~WS_DISABLED;
    else
        m_hWnd->style |= WS_DISABLED;
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isEnabled() ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int command) {
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    QWidget* w = m_hWnd->widget;
    // The style bit is used because Qt reports a child of a hidden dialog as not visible even when
    // the child itself was never hidden.
    const bool wasVisible = (m_hWnd->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        w->hide();
        m_hWnd->style &= ~WS_VISIBLE;
    } else {
        w->show();
        m_hWnd->style |= WS_VISIBLE;
        // Only top-level windows are activated, and the two no-activate commands show the window
        // without taking the focus from the current one.
        if (w->isWindow() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
            host::gui::ActivateWindow(w);
            QApplication::setActiveWindow(w);
        }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    // Win32: the window and all its parents have WS_VISIBLE.
    for (HWND__* h = m_hWnd; h; h = h->parent) {
        if (!(h->style & WS_VISIBLE))
            return FALSE;
    }
    // With no window the loop does not run at all, so the handle is tested again here to return
    // FALSE.
    return m_hWnd ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (!m_hWnd || !m_hWnd->widget)
        return;
    // A dialog's window is held at its template's size against the user's resizing; moving it
    // from code resizes it as on the platform.
    QWidget* w = m_hWnd->widget;
    // Equal minimum and maximum sizes mark such a held window. The limits must move first, or Qt
    // would clamp setGeometry to the old size. Negative sizes become 0.
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(std::max(width, 0), std::max(height, 0));
    w->setGeometry(x, y, width, height);
    if (repaint)
        m_hWnd->widget->update();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    *rect = RECT{0, 0, 0, 0};
    if (!m_hWnd || !m_hWnd->widget)
        return;
    const QWidget* w = m_hWnd->widget;
    // A top-level widget's geometry is already in screen coordinates, while a child's is relative
    // to its parent and has to be mapped.
    const QPoint origin = w->isWindow() ? w->geometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    *rect = RECT{origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
}

void CWnd::GetClientRect(LPRECT rect) const {
    *rect = RECT{0, 0, 0, 0};
    if (!m_hWnd || !m_hWnd->widget)
        return;
    // A list's client area leaves out its vertical scroll bar.
    if (auto* list = dynamic_cast<const host::gui::detail::ReportView*>(m_hWnd->widget.data()))
        *rect = RECT{0, 0, list->ClientWidth(), list->ClientHeight()};
    else
        *rect = RECT{0, 0, m_hWnd->widget->width(), m_hWnd->widget->height()};
}

// With no window the point is left unchanged, so a caller cannot see the failure from the result.
void CWnd::ScreenToClient(LPPOINT point) const {
    if (!m_hWnd || !m_hWnd->widget)
        return;
    const QPoint p = m_hWnd->widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const {
    // The corners are converted one by one; both move by the same offset, so the size is kept.
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (!m_hWnd || !m_hWnd->widget)
        return;
    const QPoint p = m_hWnd->widget->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const {
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!m_hWnd || !m_hWnd->widget)
        return;
    QWidget* w = m_hWnd->widget;
    QRect area;
    if (alternateOwner && alternateOwner->m_hWnd && alternateOwner->m_hWnd->widget)
        area = alternateOwner->m_hWnd->widget->geometry();
    else if (w->screen())
        area = w->screen()->geometry();
    // On an 800 by 600 area at 0, 0 a 200 by 100 window lands at 299, 249, since Qt puts the
    // centre at 399, 299.
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

CWnd* CWnd::SetFocus() {
    // The old focus is read before it moves, because the caller gets the object that had it.
    CWnd* old = GetFocus();
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() {
    // The focus may sit on a widget inside a control that has no handle of its own, so the search
    // climbs to the nearest ancestor that has one.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (HWND__* h = HWND__::Of(w))
            return h->wnd;
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const {
    return m_hWnd && m_hWnd->parent ? m_hWnd->parent->wnd : nullptr;
}

DWORD CWnd::GetStyle() const {
    return m_hWnd ? m_hWnd->style : 0;
}

DWORD CWnd::GetExStyle() const {
    return m_hWnd ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    if (!m_hWnd)
        return FALSE;
    const DWORD old = m_hWnd->style;
    // Bits are removed before others are added, so a bit named in both ends up set: 5 with remove
    // 1 and add 2 gives 6. The widget is only repainted; the stored style is what changes.
    m_hWnd->style = (old & ~remove) | add;
    if (m_hWnd->widget)
        m_hWnd->widget->update();
    return old != m_hWnd->style ? TRUE : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages go to the object attached to the handle (a subclassing object if there is one).
    CWnd* target = m_hWnd && m_hWnd->wnd ? m_hWnd->wnd : this;
    return target->WindowProc(message, wParam, lParam);
}

// Returns before the message is delivered, so whatever lParam points to must live until the event
// loop runs. The receiver is looked up at delivery, so an object attached in between gets the
// message.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    QPointer<QWidget> alive = m_hWnd->widget;
    HWND__* h = m_hWnd;
    QTimer::singleShot(0, alive, [alive, h, message, wParam, lParam] {
        if (alive && h->wnd)
            h->wnd->SendMessage(message, wParam, lParam);
    });
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Commands and notifications pass through their own virtual functions, which a derived class
    // can override to act before the message map; other messages go to the map directly.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0))
        return e->pfn(this, 0, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the control's id and the high word its notification code: 0x00010064 is code
    // 1 from control 100.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, code, id)) {
        e->pfn(this, id, wParam, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    // A notification without a header has no code or id to look up, so it counts as not handled.
    if (!nm)
        return FALSE;
    if (const AFX_MSGMAP_ENTRY* e =
            AfxFindMessageEntry(GetMessageMap(), WM_NOTIFY, nm->code, static_cast<UINT>(nm->idFrom))) {
        *result = e->pfn(this, static_cast<UINT>(nm->idFrom), 0, lParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd)
        return 0;
    // The earlier object gets the message through its full WindowProc, so its own map is tried
    // too. Only the first object in the chain goes on to the control's code below.
    if (CWnd* before = m_hWnd->HandlerBefore(this))
        return before->WindowProc(message, wParam, lParam);
    bool handled = false;
    // The flag is needed because 0 is a valid reply: the result alone could not say whether the
    // control dealt with the message.
    const LRESULT r = host::gui::detail::ControlMessage(m_hWnd, message, wParam, lParam, handled);
    if (handled)
        return r;
    switch (message) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // Reflected to the object that subclassed the control the record names, as MFC does.
        HWND__* control = nullptr;
        // The two records name their control differently: a draw record carries its handle, a
        // measure record only its id, which is looked up among this window's children.
        if (message == WM_DRAWITEM) {
            const auto* ds = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            control = ds ? ds->hwndItem : nullptr;
        } else if (const auto* ms = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)) {
            control = m_hWnd->Child(static_cast<int>(ms->CtlID));
        }
        LRESULT result = 0;
        // The handle's own wrapper is skipped, as only an attached object can have drawing code of
        // its own. If the object declines, the sender gets 0.
        if (control && control->wnd && control->wnd != control->ownWrapper.get() &&
            control->wnd->OnChildNotify(message, wParam, lParam, &result))
            return result;
        return 0;
    }
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCLBUTTONDOWN:
        // A press on the caption (or what a hit test calls the caption) drags the window.
        if (wParam == HTCAPTION && !(m_hWnd->style & WS_CHILD))
            host::gui::detail::BeginCaptionDrag(m_hWnd);
        return 0;
    case WM_SETREDRAW:
        // The flag is stored even when there is no widget; where there is one, its updates are
        // switched to match. Each switch off needs a switch on, or the window stays unpainted.
        m_hWnd->redraw = wParam != 0;
        if (m_hWnd->widget)
            m_hWnd->widget->setUpdatesEnabled(wParam != 0);
        return 0;
    default:
        return 0;
    }
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWnd::Invalidate(BOOL) {
    // Only schedules a paint, so several calls in a row can end in one. UpdateWindow paints at
    // once.
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    // A null rectangle stands for the whole window.
    if (!rect) {
        Invalidate(erase);
        return;
    }
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->update(
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void CWnd::UpdateWindow() {
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->repaint();
}

void CWnd::RedrawWindow() {
    UpdateWindow();
}

void CWnd::SetRedraw(BOOL redraw) {
    SendMessage(WM_SETREDRAW, redraw);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*)(HWND, UINT, UINT_PTR, DWORD)) {
    if (!m_hWnd || !m_hWnd->widget)
        return 0;
    // Setting an id that is already running replaces that timer. The table lives in the handle, so
    // two objects attached to one window share the ids.
    KillTimer(id);
    // Intervals below 10 ms are raised to 10: 1 becomes 10, while 50 stays 50.
    const int qtId = m_hWnd->widget->startTimer(static_cast<int>(elapse < 10 ? 10 : elapse));
    if (qtId == 0)
        return 0;
    m_hWnd->timers[id] = qtId;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    // The program's id is translated to Qt's own through the table. FALSE means that no such timer
    // was running.
    const auto it = m_hWnd->timers.find(id);
    if (it == m_hWnd->timers.end())
        return FALSE;
    m_hWnd->widget->killTimer(it->second);
    m_hWnd->timers.erase(it);
    return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    if (!m_hWnd || !font)
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), redraw);
}

CFont* CWnd::GetFont() const {
    // A window without a font of its own shows its dialog's font.
    for (const HWND__* h = m_hWnd; h; h = h->parent) {
        // At each level the window's own font comes before the dialog font, and the nearest level
        // that has either one wins.
        if (h->font)
            return h->font;
        if (h->dialogFont)
            return h->dialogFont.get();
    }
    return nullptr;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return host::gui::ShowMessageBox(this, CString(text), caption ? CString(caption) : CString(), type);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // Sent first, while the window, its controls and the attached objects are all still in place
    // for the handler to use.
    SendMessage(WM_DESTROY);
    HWND__* h = m_hWnd;
    for (auto& child : h->children) {
        if (child->widget) {
            // Nothing the widget does from now on reaches the framework.
            child->widget->blockSignals(true);
            // With the property cleared, HWND__::Of gives null for this widget, so an event that
            // still arrives cannot lead to the handle deleted below.
            child->widget->setProperty("quorlinHwnd", QVariant());
        }
    }
    if (h->widget) {
        h->widget->blockSignals(true);
        // The widget outlives this call until its deferred deletion, so its timers are stopped
        // here.
        for (const auto& [id, qtId] : h->timers)
            h->widget->killTimer(qtId);
        h->widget->hide();
        // Deletion is deferred because this call may come from one of the widget's own event
        // handlers.
        h->widget->deleteLater();
        h->widget->setProperty("quorlinHwnd", QVariant());
    }
    // Every object attached to the window or to one of its controls loses it with the window.
    delete h;
    m_hWnd = nullptr;
    return TRUE;
}

// Looks only in this object's message map and not through WindowProc, so objects attached earlier
// are not asked. The arguments live on the stack and hold only for the call. Null means no brush
// was given.
HBRUSH CWnd::CtlColor(CDC* dc, CWnd* control, UINT type) {
    AFX_CTLCOLOR args{dc, control, type};
    if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_CTLCOLOR, 0, 0))
        return reinterpret_cast<HBRUSH>(e->pfn(this, 0, 0, reinterpret_cast<LPARAM>(&args)));
    return nullptr;
}

// These defaults do nothing and do not forward to DefWindowProc, so calling the base version from
// an override has no effect unless its body says otherwise.
void CWnd::OnPaint() {}
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnClose() {
    // Closing a dialog is turned into a click on its cancel button, so both ways out run the same
    // handler. For other windows the request is ignored.
    if (m_hWnd && m_hWnd->isDialog)
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
void CWnd::OnDestroy() {}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return nullptr;
}
void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnMouseLeave() {}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return FALSE;
}
LRESULT CWnd::OnNcHitTest(CPoint screenPoint) {
    // Passes the point on as two 16-bit halves. The answer is HTCLIENT unless an object attached
    // earlier or the control's own code decides otherwise.
    return DefWindowProc(WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
}

void CWnd::OnCaptureChanged(CWnd*) {}
// FALSE reports that the background was not erased here.
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return FALSE;
}
void CWnd::OnKillFocus(CWnd*) {}

CWnd* CWnd::GetActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    // The active window may be one that Qt made without a handle, such as a plain Qt dialog, and
    // then the result is null.
    HWND__* h = active != nullptr ? HWND__::Of(active) : nullptr;
    return h != nullptr ? h->wnd : nullptr;
}
void CWnd::OnDropFiles(HDROP__*) {}
