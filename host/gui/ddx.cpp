// Data exchange between members and controls.

#include "host/gui/ddx.h"

#include "host/gui/message_box.h"
#include "host/gui/window_impl.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Does not return: Fail throws, so the statements after a call to Refuse run only for accepted
// input.
void Refuse(CDataExchange* dx, const CString& message) {
    host::gui::ShowMessageBox(dx->m_pDlgWnd, message, CString(), MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}

// Writes text to a control only when it differs (as MFC does).
void WriteText(HWND h, const CString& text) {
    if (h && host::gui::detail::GetText(h) != text && h->wnd)
        h->wnd->SetWindowText(text);
}

// Spaces around a number are dropped from a copy, because the parsers accept only text they
// consume to the end. The control keeps its text.
std::string TrimmedUtf8(HWND h) {
    CString text = host::gui::detail::GetText(h);
    return text.Trim().ToUtf8();
}

// True only when the whole text is one number that fits T: "12" passes, while "", "12a" and an
// overflowing number fail. out may already hold 12 after "12a" has failed, so callers parse into a
// local.
template <class T> bool ParseInteger(const std::string& s, T& out) {
    if (s.empty())
        return false;
    const char* begin = s.data();
    // from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty())
        return false;
    // from_chars reads in the C locale whatever the process locale is.
    const char* begin = s.data();
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan"; isfinite turns them away.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Shared by the integer overloads of DDX_Text. A refused text leaves value as it was, because the
// assignment comes after the checks.
template <class T> void IntegerText(CDataExchange* dx, int id, T& value, bool isUnsigned) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        const std::string s = TrimmedUtf8(h);
        // Parsing into long long first lets a number too large for T be recognised instead of cut:
        // "3000000000" parses but is refused for a 32-bit int.
        if (!ParseInteger(s, v) || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()) || (isUnsigned && v < 0))
            Refuse(dx, CString("请输入一个整数。"));
        value = static_cast<T>(v);
    } else {
        WriteText(h, CString(std::to_string(value).c_str()));
    }
}

// Refuses a value outside [minValue, maxValue] with the range in the message; only when saving.
template <class T>
void CheckRange(CDataExchange* dx, T value, T minValue, T maxValue, const wchar_t* format) {
    // value is a copy, so a refused number stays in the member where DDX_Text has already stored
    // it. Both limits are allowed values, and format must use the printf specifier that fits T.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString message;
    message.Format(format, minValue, maxValue);
    Refuse(dx, message);
}

} // namespace

// A missing dialog or control also clears the last control, so a later failure does not focus one
// prepared earlier.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = m_pDlgWnd && m_pDlgWnd->m_hWnd ? m_pDlgWnd->m_hWnd->Child(id) : nullptr;
    m_idLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

// The flag is set after PrepareCtrl, which clears it.
HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    // The focus moves before the throw, since nothing here runs after it. For an edit, 0 to -1
    // selects the whole text, so that typing replaces the refused input.
    if (m_idLastControl && m_idLastControl->wnd) {
        CWnd* control = m_idLastControl->wnd;
        control->SetFocus();
        if (m_bEditLastControl)
            control->SendMessage(EM_SETSEL, 0, -1);
    }
    // Unwinds out of the exchange, so the DDX and DDV calls that follow do not run and their
    // members keep their values.
    throw host::gui::detail::ExchangeFailed{};
}

// Unlike the numeric overloads, this one keeps leading and trailing spaces.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = host::gui::detail::GetText(h);
    else
        WriteText(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    IntegerText(dx, id, value, false);
}

void DDX_Text(CDataExchange* dx, int id, long& value) {
    IntegerText(dx, id, value, false);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    IntegerText(dx, id, value, true);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(TrimmedUtf8(h), v))
            Refuse(dx, CString("请输入一个数字。"));
        value = v;
    } else {
        char buffer[64];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. to_chars
        // adds no terminator, so the string is built from the range up to r.ptr.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        WriteText(h, CString(std::string(buffer, r.ptr).c_str()));
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h || !h->wnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(h->wnd->SendMessage(BM_GETCHECK));
    else
        h->wnd->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

// Walks the siblings in their order under the parent, from the first button to the next control
// with WS_GROUP. Only radio buttons are counted, so in a group of radio, label, radio the second
// button has index 1.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    if (!first || !first->parent)
        return;
    auto& all = first->parent->children;
    std::size_t i = 0;
    while (i < all.size() && all[i].get() != first)
        ++i;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (; i < all.size(); ++i) {
        HWND r = all[i].get();
        // The first button normally carries WS_GROUP itself; without the exemption the walk would
        // stop before it began.
        if (r != first && (r->style & WS_GROUP))
            break;
        const DWORD type = r->style & BS_TYPEMASK;
        if (r->kind != host::gui::ControlKind::Button ||
            (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (r->wnd->SendMessage(BM_GETCHECK) == BST_CHECKED)
                value = index;
        } else {
            // Every button of the group gets a state, so the old choice is cleared and -1 leaves
            // them all unchecked.
            r->wnd->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (!h || !h->wnd)
        return;
    // With no selection the message answers CB_ERR, which is -1; writing -1 clears the selection.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(h->wnd->SendMessage(CB_GETCURSEL));
    else
        h->wnd->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h || !h->wnd)
        return;
    if (dx->m_bSaveAndValidate) {
        value = host::gui::detail::GetText(h);
    } else if (h->wnd->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        // Reached when no list item matches: the text goes straight into the control.
        WriteText(h, value);
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (!h || !h->wnd)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(h->wnd->SendMessage(LB_GETCURSEL));
    else
        h->wnd->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h || !h->wnd)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(h->wnd->SendMessage(TBM_GETPOS));
    else
        h->wnd->SendMessage(TBM_SETPOS, TRUE, value);
}

// Runs the same in both directions. The test for an existing window makes repeated exchanges
// harmless, because the control is attached only the first time. It does not change the last
// prepared control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd == nullptr && dx->m_pDlgWnd)
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    CheckRange(dx, value, minValue, maxValue, L"请输入一个在 %d 和 %d 之间的整数。");
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
    CheckRange(dx, value, minValue, maxValue, L"请输入一个在 %ld 和 %ld 之间的整数。");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    CheckRange(dx, value, minValue, maxValue, L"请输入一个在 %u 和 %u 之间的整数。");
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
    CheckRange(dx, value, minValue, maxValue, L"请输入一个在 %g 和 %g 之间的数字。");
}

// Works on the control prepared last, so it has to follow the DDX call for the same control. When
// writing it limits what can be typed; when saving it checks the length, and exactly count
// characters pass.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (!dx->m_bSaveAndValidate) {
        if (dx->m_idLastControl && dx->m_idLastControl->wnd)
            dx->m_idLastControl->wnd->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count));
        return;
    }
    if (value.GetLength() <= count)
        return;
    CString message;
    message.Format(L"请输入不超过 %d 个字符。", count);
    Refuse(dx, message);
}
