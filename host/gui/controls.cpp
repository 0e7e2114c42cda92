// The control wrappers' members that need the window behind the handle.

#include "host/gui/controls.h"

#include "host/gui/window_impl.h"
#include "host/os/clock.h"

// Carries the wrapper calls that need more than one plain message: unpacking a packed reply,
// reading item text or adding a tab through the window's own helpers, and filling a date range. It
// also holds the receiving end of owner drawing, where the parent's DefWindowProc calls a
// control's OnChildNotify, which casts lParam to the record and calls the virtual DrawItem or
// MeasureItem. The bodies of those two are empty, so nothing is painted until a derived class
// overrides them.
void CEdit::GetSel(int& start, int& end) const {
    const auto sel = static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL));
    start = LOWORD(sel);
    end = HIWORD(sel);
}

int CComboBox::GetLBText(int index, CString& text) const {
    text.Empty();
    // The length is read after the text is filled in, so an item with empty text returns 0, which
    // stays distinct from CB_ERR.
    return host::gui::detail::ItemText(m_hWnd, index, text) ? text.GetLength() : CB_ERR;
}

void CListBox::GetText(int index, CString& text) const {
    text.Empty();
    // The helper's result is dropped, so a caller cannot tell a refused index from an item whose
    // text is empty.
    host::gui::detail::ItemText(m_hWnd, index, text);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
    return host::gui::detail::InsertTab(m_hWnd, index, CString(text));
}

// Owner drawing: the parent reflects WM_DRAWITEM (and WM_MEASUREITEM) to these.

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// TRUE makes the parent's DefWindowProc return *result to the sender; on FALSE *result is left
// untouched and the sender gets 0.
BOOL CStatic::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Unlike the static and the button, a list box is also asked for its item size, so two messages
// are accepted here.
BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return FALSE;
    *result = TRUE;
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
    return static_cast<DWORD>(
        const_cast<CDateTimeCtrl*>(this)->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
    // Both slots start zeroed and the flags say which of them count: with only a maximum, range[0]
    // stays zero and flags is GDTR_MAX alone.
    SYSTEMTIME range[2] = {};
    WPARAM flags = 0;
    if (minimum != nullptr) {
        range[0] = *minimum;
        flags |= GDTR_MIN;
    }
    if (maximum != nullptr) {
        range[1] = *maximum;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}
