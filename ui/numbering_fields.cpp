/*
 * Does the numbering dialogs' number handling and the mouse work on their sheet-order picture.
 * Typed numbers are parsed wider than int and then clamped, and Example_Text lays out lines whose
 * wording the caller's function supplies. For the picture, each mouse function measures the
 * control afresh, turns the point into a cursor or a tab, and works out the resulting order from
 * that. Nothing is remembered between calls, so the caller holds the order and passes it in again
 * each time.
 */
#include "ui/numbering_fields.h"

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/module_instance.h"
#include "host/gui/mouse_input.h"
#include "res/resource.h"
#include "shell/zero_padded_number.h"

#include <algorithm>
#include <climits>
#include <string>

int Saturating_Add(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

namespace {

// The value of an optionally signed run of decimal digits, held at the int range's ends; false
// for any other text.
bool Parse_Saturating_Int(const CString& text, int& value) {
    const std::string s = text.ToUtf8();
    std::size_t at = 0;
    bool negative = false;
    // The sign is consumed here, so a lone "-" or "+" leaves no digits and is refused by the next
    // test.
    if (at < s.size() && (s[at] == '-' || s[at] == '+'))
        negative = s[at++] == '-';
    if (at == s.size())
        return false;
    long long magnitude = 0;
    for (; at < s.size(); ++at) {
        if (s[at] < '0' || s[at] > '9')
            return false;
        // Once the magnitude is past 2147483648 no more digits are added, so a long run cannot
        // overflow; the loop still goes on, to refuse a later character that is no digit. For
        // "99999999999" the tenth 9 passes the limit and the eleventh is only checked.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (s[at] - '0');
    }
    // The negative side reaches one further: "-2147483648" has magnitude 2147483648, which is
    // negated while still a long long and then just fits.
    if (negative)
        value = magnitude > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return true;
}

} // namespace

void DDX_Saturating_Int(CDataExchange* dx, int id, int& value) {
    if (!dx->m_bSaveAndValidate) {
        DDX_Text(dx, id, value);
        return;
    }
    CString text;
    DDX_Text(dx, id, text);
    text.Trim();
    // The parser writes the value only on success, so refused text leaves the old number in place.
    if (!Parse_Saturating_Int(text, value)) {
        host::gui::ShowMessageBox(dx->m_pDlgWnd, CString(L"请输入一个整数。"), CString(),
                                  MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

bool Start_Text_Is_Readable(CDialog& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return !text.IsEmpty() && text != CString(L"-");
}

void Fill_Digits_Combo(CDialog& dialog, int id) {
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (const wchar_t* item : {L"  1", L"  2", L"  3", L"  4", L"  5"})
        combo->AddString(item);
}

CString Numbered_Text(const CString& prefix, int number, int digits, const CString& suffix) {
    return prefix + Zero_Padded_Number(number, digits) + suffix;
}

CString Example_Text(const std::function<CString(int offset)>& line) {
    CString text(L"示   例");
    // The -1 only marks the place of the dotted line; the caller's function is never called with
    // it.
    for (int offset : {0, 1, 2, -1, 10, 11})
        text += CString(L"\n\n") + (offset < 0 ? CString(L"..........") : line(offset));
    return text;
}

RECT Picture_Rect(CDialog& dialog, int id) {
    RECT rect{};
    if (CWnd* picture = dialog.GetDlgItem(id)) {
        picture->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

UINT Order_Cursor_At(const RECT& picture, CPoint point, bool button_up) {
    // For a picture from row 100 to row 200 the band is 113 to 195 while moving or clicking, and
    // 105 to 187 on release.
    return Order_Cursor_In_Band(picture, point, picture.top + (button_up ? 4 : 12),
                                picture.bottom - (button_up ? 12 : 4));
}

UINT Order_Cursor_In_Band(const RECT& picture, CPoint point, LONG top, LONG bottom) {
    if (point.y <= top || point.y >= bottom)
        return 0;
    // The middle column belongs to the left half. With left 0 and right 100, x from 5 to 50 steps
    // back and 51 to 95 steps forward.
    const LONG middle = (picture.left + picture.right) / 2;
    if (point.x > picture.left + 4 && point.x <= middle)
        return IDCR_ORDER_PREVIOUS;
    if (point.x > middle && point.x < picture.right - 4)
        return IDCR_ORDER_NEXT;
    return 0;
}

int Order_Tab_At(const RECT& picture, CPoint point) {
    return Order_Tab_In_Strip(picture, point, picture.top, picture.top + 10);
}

int Order_Tab_In_Strip(const RECT& picture, CPoint point, LONG top, LONG bottom) {
    if (point.y < top || point.y > bottom)
        return 0;
    const LONG span = picture.right - (picture.left + 4) - 4;
    if (span <= 0)
        return 0;
    // Adding 0.99 before the cut rounds up, so tabs count from 1. With left 0 and right 98 the
    // span is 90 and a tab is 10 wide: x = 5 gives 1.09, tab 1; x = 15 gives 2.09, tab 2; x = 95
    // gives 10.09, which is outside.
    const int tab = static_cast<int>((point.x - (picture.left + 4)) * 9.0 / span + 0.99);
    return tab >= 1 && tab <= 9 ? tab : 0;
}

int Step_Order(int order, bool forward, int last) {
    // An order outside the range is also brought back in: above `last` it goes forward to 1, below
    // 1 it goes back to `last`.
    if (forward)
        return order >= last ? 1 : order + 1;
    return order <= 1 ? last : order - 1;
}

void Show_Order_Cursor(UINT cursor) {
    if (cursor != 0)
        SetCursor(LoadCursorResource(cursor));
}

int Order_After_Mouse_Move(CDialog& dialog, int id, CPoint point, int order, int last) {
    const RECT picture = Picture_Rect(dialog, id);
    Show_Order_Cursor(Order_Cursor_At(picture, point, false));
    const int tab = Order_Tab_At(picture, point);
    // With `last` = 6, tabs 7 to 9 all give 6.
    return tab == 0 ? order : std::min(tab, last);
}

int Order_After_Click(CDialog& dialog, int id, CPoint point, int order, int last) {
    // Uses the band of mouse moves, not of releases, so a click steps exactly where moving showed
    // the previous or next cursor.
    const UINT cursor = Order_Cursor_At(Picture_Rect(dialog, id), point, false);
    if (cursor == 0)
        return order;
    Show_Order_Cursor(cursor);
    return Step_Order(order, cursor == IDCR_ORDER_NEXT, last);
}

void Order_Button_Released(CDialog& dialog, int id, CPoint point) {
    Show_Order_Cursor(Order_Cursor_At(Picture_Rect(dialog, id), point, true));
}

UINT Position_Order_Picture(int order) {
    static constexpr UINT pictures[9] = {IDB_ORDER_1, IDB_ORDER_2, IDB_ORDER_3,
                                         IDB_ORDER_4, IDB_ORDER_5, IDB_ORDER_6,
                                         IDB_ORDER_7, IDB_ORDER_8, IDB_ORDER_SELECTION};
    return pictures[order < 1 ? 0 : order > 9 ? 8 : order - 1];
}
