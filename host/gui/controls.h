/*
 * Turns each member call into one window message: the arguments are packed into wParam and lParam,
 * CWnd::SendMessage delivers it to the object attached last to the handle, and the reply is cast
 * back to the member's type. The wrappers keep no data, so several objects on one handle see the
 * same state. Getters are const and cast that away because SendMessage is not. Attach a wrapper
 * before using it: without a window the default answer is 0, so GetCurSel would read as the first
 * item and not as an error.
 */
#pragma once
// The common controls as thin wrappers by id: each sends its control's messages. Attach one to a
// dialog's control with DDX_Control or SubclassDlgItem.
//
// Owner drawing: a button with BS_OWNERDRAW, a static with SS_OWNERDRAW and a list box with
// LBS_OWNERDRAWFIXED call their object's DrawItem (see owner_draw.h); a subclass may add the style
// in PreSubclassWindow. The report-view list control is CListCtrl (list_ctrl.h).

#include "host/gui/cwnd.h"
#include "host/gui/list_ctrl.h"
#include "host/gui/owner_draw.h"

// A forward declaration is enough because only pointers to it are used here; code that fills one
// in needs the clock header.
struct SYSTEMTIME; // host/os/clock.h

class CStatic : public CWnd {
public:
    // Reads the text into a local and returns it, so the caller gets a string of its own that does
    // not follow later changes.
    CString GetText() const {
        CString t;
        GetWindowText(t);
        return t;
    }
    // Reached through OnChildNotify when the parent gets WM_DRAWITEM for this control. The record
    // belongs to the sender, so use it only during the call.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    // Called by the parent's DefWindowProc, not by this control's own message handling. An
    // override should pass on what it does not handle, or DrawItem stops being called.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CButton : public CWnd {
public:
    // Returns one of the BST_ values; CWnd::GetCheckedRadioButton compares the same message's
    // reply with BST_CHECKED.
    int GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
    // Sets the pushed look, which is separate from the check mark that SetCheck changes.
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
    // The low 16 bits of a style belong to the control class and the high 16 to the window:
    // 0x50010003 gives 0x0003. The value comes from the style stored in the handle and no message
    // is sent.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A date picker: the date shown, and the range it may take (dates only; the time of day is 0).
class CDateTimeCtrl : public CWnd {
public:
    // GDT_VALID with the date shown.
    DWORD GetTime(SYSTEMTIME* time) const;
    // A date outside the range or not a calendar date is refused (FALSE).
    BOOL SetTime(const SYSTEMTIME* time);
    // Either end may be null (left as it was).
    BOOL SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
};

class CEdit : public CWnd {
public:
    // A negative start is widened to an all-ones WPARAM, so the receiver has to narrow it to int
    // again to see -1. By the EM_SETSEL convention, 0 and -1 select the whole text.
    void SetSel(int start, int end, [[maybe_unused]] BOOL noScroll = FALSE) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    }
    // Both ends come back in one reply, start in the low 16 bits and end in the high 16:
    // 0x00050002 gives start 2 and end 5.
    void GetSel(int& start, int& end) const;
    // The text's address travels in lParam and the send is synchronous, so a temporary string
    // lives long enough.
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    // By the EM_LIMITTEXT convention a count of 0 asks for the largest limit the control allows,
    // not for an empty text.
    void LimitText(int count = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
    void SetLimitText(UINT count) { LimitText(static_cast<int>(count)); }
    UINT GetLimitText() const {
        return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
    }
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<WPARAM>(ch)); }
    int GetLineCount() const {
        return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT));
    }
    BOOL GetModify() const { return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY)); }
    // The flag can be set as well as cleared: pass FALSE after loading or saving so that GetModify
    // reports only later edits.
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};

// Items are addressed by zero-based index. Calls that return an int index or count report failure
// as CB_ERR, which is negative, so test for it before using the value as an index.
class CComboBox : public CWnd {
public:
    int AddString(LPCTSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // By the Win32 convention an index of -1 appends at the end, and unlike AddString the call
    // does not sort.
    int InsertString(int index, LPCTSTR text) {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Items after the deleted one move down by one, so delete from the highest index when removing
    // several.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const {
        return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
    }
    // An index of -1 clears the selection by the CB_SETCURSEL convention.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // The item's text; an index out of range leaves `text` empty and returns CB_ERR.
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const {
        return static_cast<int>(
            const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The search begins after start and wraps round, so -1 covers the list from its first item.
    // The whole text must match, not just its beginning.
    int FindStringExact(int start, LPCTSTR text) const {
        return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
            CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Matches on the beginning of an item's text and selects what it finds, so "Ab" can select
    // "Abc", where FindStringExact would not find it.
    int SelectString(int start, LPCTSTR text) {
        return static_cast<int>(
            SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // An error comes back as CB_ERR widened to all ones, which looks the same as stored data of
    // that value; check the index first if such data is possible.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(
            const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const {
        return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE));
    }
    BOOL LimitText(int count) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(count)));
    }
};

// Follows the combo box's pattern with the LB_ messages, and adds item heights and owner drawing.
class CListBox : public CWnd {
public:
    int AddString(LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCTSTR text) {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // Returns nothing, so a refused index shows only as empty text; compare the index with
    // GetCount where the difference matters.
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const {
        return static_cast<int>(
            const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(
            const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The height travels in the low word of lParam, so only its low 16 bits arrive.
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(
            SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
    }
    int GetItemHeight(int index) const {
        return static_cast<int>(
            const_cast<CListBox*>(this)->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }
    int FindStringExact(int start, LPCTSTR text) const {
        return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
            LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    // Asked for through the parent, which finds the list box by the control id in the record. The
    // object must already be attached when WM_MEASUREITEM arrives, or this is not called.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Adds nothing to CWnd; it gives OnHScroll and OnVScroll a type for the bar they receive.
class CScrollBar : public CWnd {};

class CProgressCtrl : public CWnd {
public:
    // Both limits share one lParam as 16-bit halves, hence the short parameters. Use SetRange32
    // for limits beyond that, such as 0 to 100000.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const {
        // One reply holds one limit, so two messages are sent: TRUE asks for the lower limit and
        // FALSE for the upper.
        lower = static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETRANGE, TRUE));
        upper = static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETRANGE, FALSE));
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETPOS)); }
    // Moves relative to the current position; a negative delta moves back.
    int OffsetPos(int delta) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    // Advances by the amount last given to SetStep, so set the step before relying on it.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CSliderCtrl : public CWnd {
public:
    // Both ends are packed as 16-bit halves of lParam and must fit there. SetRangeMin and
    // SetRangeMax each have lParam to themselves and take larger values.
    void SetRange(int minValue, int maxValue, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(minValue, maxValue));
    }
    void SetRangeMin(int minValue, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, minValue); }
    void SetRangeMax(int maxValue, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, maxValue); }
    int GetRangeMin() const {
        return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETRANGEMIN));
    }
    int GetRangeMax() const {
        return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETRANGEMAX));
    }
    // TRUE asks for the slider to be redrawn at the new position at once.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetPos() const { return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETPOS)); }
};

class CTabCtrl : public CWnd {
public:
    // Goes straight to the window's tab helper instead of sending a message, so an attached
    // object's message map does not see the insertion.
    LONG InsertItem(int index, LPCTSTR text);
    int GetItemCount() const {
        return static_cast<int>(const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETITEMCOUNT));
    }
    int GetCurSel() const {
        return static_cast<int>(const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETCURSEL));
    }
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
};
