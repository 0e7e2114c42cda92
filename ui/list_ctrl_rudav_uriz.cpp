/*
 * Draws each row of a report list cell by cell and tracks which cell the mouse is over. Mouse
 * moves set Hot_Row and Hot_Column, from which Hovered_Rows is derived; drawing, marker
 * highlighting and click handling then read these three together. Whenever the hot cell changes,
 * the old rows are repainted and their markers reset before the indices are overwritten, and the
 * new rows are treated afterwards. Inserting or deleting rows refreshes Hovered_Rows through
 * WindowProc. Red cells are kept in two parallel arrays, which the owner must shift itself after
 * deleting a row.
 */
#include "ui/list_ctrl_rudav_uriz.h"

#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "shell/db_toolkit.h"
#include "shell/gdi_util.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ListCtrl_RudavUriz, CListCtrl)

BEGIN_MESSAGE_MAP(ListCtrl_RudavUriz, CListCtrl)
ON_WM_DROPFILES()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kEven_Row_Colour = 0xE6E6E6;
// A COLORREF holds blue in its high byte and red in its low one (0x00BBGGRR), so 0x0000FF is red
// and kHot_Text, 0xFF0000, is blue.
constexpr COLORREF kRed_Text = 0x0000FF;
constexpr COLORREF kGrey_Text = 0xC0C0C0;
constexpr COLORREF kShaded_Background = 0xA0A0A0;
constexpr COLORREF kHot_Text = 0xFF0000;

// Masks the format first, because it can carry image and other flags beside the justification;
// anything neither right nor centred is drawn left.
UINT Alignment(int format) {
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// Without a brush old_brush comes back null, which tells the caller that there is none to restore.
void Select_Pen_And_Brush(CDC* dc, CPen& pen, CBrush* brush, CPen*& old_pen, CBrush*& old_brush) {
    old_pen = dc->SelectObject(&pen);
    old_brush = brush != nullptr ? dc->SelectObject(brush) : nullptr;
}

// The eye of an "EYE" cell: a filled pupil on the hot cell, else a ring, and two lids.
void Draw_Eye(CDC* dc, const CRect& cell, COLORREF colour, bool hot) {
    // All sizes derive from a seventh of the cell height: 21 pixels give s = 3, a ring radius of 4
    // (4.5 cut off) and a half width w of 15.
    const int s = cell.Height() / 7;
    const CPoint c = cell.CenterPoint();
    CPen pen(PS_SOLID, 1, colour);
    CBrush fill(colour);
    CPen* old_pen = nullptr;
    CBrush* old_brush = nullptr;
    Select_Pen_And_Brush(dc, pen, hot ? &fill : nullptr, old_pen, old_brush);
    if (hot) {
        POINT points[20];
        Circle_Points(c.x, c.y, s, points);
        dc->Polygon(points, 20);
    } else {
        const int r = static_cast<int>(1.5 * s);
        // Equal start and end points make Arc draw the complete ellipse.
        dc->Arc(c.x - r, c.y - r, c.x + r, c.y + r, c.x + r, c.y, c.x + r, c.y);
    }
    const int w = static_cast<int>(2 * s * 2.5);
    // Arcs run counterclockwise by default. Going from right to left, this one passes over the
    // top, 2s above the centre; the next goes from left to right and passes 2s below it.
    dc->Arc(c.x - w, c.y - 2 * s, c.x + w, c.y + 4 * s, c.x + w, c.y, c.x - w, c.y);
    dc->Arc(c.x - w, c.y - 4 * s, c.x + w, c.y + 2 * s, c.x - w, c.y, c.x + w, c.y);
    // The pen and brush are locals, so both must be out of the device context before their
    // destructors delete them.
    if (old_brush != nullptr)
        dc->SelectObject(old_brush);
    dc->SelectObject(old_pen);
}

// The two corner brackets of a "REDEFINE" cell.
void Draw_Brackets(CDC* dc, const CRect& cell, COLORREF colour, bool hot) {
    // With a height of 20, g is 8: the left bracket runs from 5 above the centre to 4 below it and
    // then along the bottom to the middle, the right one upwards and back along the top.
    const double h = cell.Height();
    const double g = 0.4 * h;
    const CPoint c = cell.CenterPoint();
    CPen pen(PS_SOLID, hot ? 2 : 1, colour);
    CPen* old = dc->SelectObject(&pen);
    const auto at = [](double v) { return static_cast<int>(v); };
    dc->MoveTo(at(c.x - g), at(c.y - 0.25 * h));
    dc->LineTo(at(c.x - g), at(c.y + 0.2 * h));
    dc->LineTo(c.x, at(c.y + 0.2 * h));
    dc->MoveTo(at(c.x + g), at(c.y + 0.2 * h));
    dc->LineTo(at(c.x + g), at(c.y - 0.25 * h));
    dc->LineTo(c.x, at(c.y - 0.25 * h));
    dc->SelectObject(old);
}

} // namespace

ListCtrl_RudavUriz::~ListCtrl_RudavUriz() {
    Hovered_Rows.removeAll();
    Red_Cell_Rows.removeAll();
    Red_Cell_Columns.removeAll();
    Clickable_Columns.removeAll();
    Multi_Row_Columns.removeAll();
    Grey_Columns.removeAll();
    Grey_Rows.removeAll();
    No_Hover_Rows.removeAll();
    Shaded_Rows.removeAll();
}

void ListCtrl_RudavUriz::PreSubclassWindow() {
    // Owner drawing works only in report view, so both styles are set. The control then asks for
    // whole rows, which is why DrawItem walks the columns itself.
    ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
    CListCtrl::PreSubclassWindow();
}

// Probes rising indices until GetColumn fails; the width is requested only to give the call a
// valid mask.
int ListCtrl_RudavUriz::Column_Count() const {
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    int count = 0;
    while (GetColumn(count, &column))
        ++count;
    return count;
}

void ListCtrl_RudavUriz::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    const int row = static_cast<int>(drawItem->itemID);
    // An itemID of (UINT)-1, which stands for no item, becomes negative in the cast.
    if (row < 0)
        return;
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool row_grey = Grey_Rows.contains(row);
    const bool row_shaded = Shaded_Rows.contains(row);
    const bool row_hovered = Hovered_Rows.contains(row);
    const CRect item(drawItem->rcItem);
    int left = item.left;
    const int columns = Column_Count();
    for (int column = 0; column < columns; ++column) {
        LVCOLUMN info{};
        info.mask = LVCF_FMT | LVCF_WIDTH;
        GetColumn(column, &info);
        // The later assignments win: grey text beats red, red beats the selection's text colour,
        // and the hot blue set further down beats them all. A shaded background also covers the
        // selection's.
        COLORREF text_colour = GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back_colour = row % 2 == 1 ? GetSysColor(COLOR_WINDOW) : kEven_Row_Colour;
        if (selected) {
            text_colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            back_colour = GetSysColor(COLOR_HIGHLIGHT);
        }
        if (Is_Red_Cell(row, column))
            text_colour = kRed_Text;
        if (Grey_Columns.contains(column) || row_grey)
            text_colour = kGrey_Text;
        if (row_shaded)
            back_colour = kShaded_Background;

        const CRect cell(left, item.top, left + info.cx, item.bottom);
        dc->FillSolidRect(&cell, back_colour);
        // Hovered covers the hot column in every row of Hovered_Rows, exactly_hot only the cell
        // under the mouse. With several rows hovered, all their eyes turn blue but just one is
        // filled.
        const bool hovered = column == Hot_Column && row_hovered;
        const bool exactly_hot = column == Hot_Column && row == Hot_Row;
        CFont bold;
        CFont* old_font = nullptr;
        // The bold font is derived from the list's own, or from the one in the device context when
        // the list has none set. It lives for one pass of the loop, so it has to be selected out
        // again before the pass ends.
        if (hovered) {
            LOGFONT lf{};
            if (CFont* list_font = GetFont())
                list_font->GetLogFont(&lf);
            else
                dc->GetCurrentFont()->GetLogFont(&lf);
            lf.lfWeight = FW_BOLD;
            bold.CreateFontIndirect(&lf);
            old_font = dc->SelectObject(&bold);
            text_colour = kHot_Text;
            if (Mode == kList_Mode_Edit)
                g_Gdi_Util.Draw_Rectangle_Outline(dc, cell.left + 2, cell.right - 2, cell.top + 2,
                                                  cell.bottom - 2, 1, 0, 0, 255);
        }
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(text_colour);
        const CString text = GetItemText(row, column);
        if (text.CompareNoCase(L"EYE") == 0) {
            Draw_Eye(dc, cell, text_colour, exactly_hot);
        } else if (text.CompareNoCase(L"REDEFINE") == 0) {
            Draw_Brackets(dc, cell, text_colour, exactly_hot);
        } else if (text.CompareNoCase(L"DEL") == 0) {
            CRect box = cell;
            // Replaces the hot blue set just above, so the cross is red.
            if (hovered) {
                dc->SetTextColor(kRed_Text);
                dc->DrawText(CString(L"X"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else {
                dc->DrawText(CString(L"√"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        } else {
            CRect box = cell;
            dc->DrawText(text, &box, Alignment(info.fmt) | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        if (old_font != nullptr)
            dc->SelectObject(old_font);
        left += info.cx;
    }
}

bool ListCtrl_RudavUriz::Is_Red_Cell(int row, int column) const {
    for (int i = 0; i < Red_Cell_Rows.length(); ++i) {
        if (Red_Cell_Rows[i] == row && Red_Cell_Columns[i] == column)
            return true;
    }
    return false;
}

// Refusing duplicates lets Remove_Red_Cell stop at its first match. Entry i of both arrays forms
// one pair, so they are always appended to and removed from together.
void ListCtrl_RudavUriz::Add_Red_Cell(int row, int column) {
    if (Is_Red_Cell(row, column))
        return;
    Red_Cell_Rows.append(row);
    Red_Cell_Columns.append(column);
}

void ListCtrl_RudavUriz::Remove_Red_Cell(int row, int column) {
    for (int i = 0; i < Red_Cell_Rows.length(); ++i) {
        if (Red_Cell_Rows[i] == row && Red_Cell_Columns[i] == column) {
            Red_Cell_Rows.removeAt(i);
            Red_Cell_Columns.removeAt(i);
            return;
        }
    }
}

void ListCtrl_RudavUriz::Shift_Red_Cells(int row) {
    // Runs backwards so that a removal does not make the loop skip an entry. With red cells in
    // rows 2, 3 and 5, deleting row 3 leaves rows 2 and 4.
    for (int i = Red_Cell_Rows.length() - 1; i >= 0; --i) {
        if (Red_Cell_Rows[i] == row) {
            Red_Cell_Rows.removeAt(i);
            Red_Cell_Columns.removeAt(i);
        } else if (Red_Cell_Rows[i] > row) {
            Red_Cell_Rows[i] -= 1;
        }
    }
}

// Measures twice, since one autosize mode looks at the cell texts and the other at the heading.
// Cells of 90 and a heading of 60 give 98, or 80 when `most` is 80.
void ListCtrl_RudavUriz::Fit_Column(int column, int most) {
    SetColumnWidth(column, LVSCW_AUTOSIZE);
    const int cells = GetColumnWidth(column);
    SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    const int heading = GetColumnWidth(column);
    const int fitted = std::max(cells, heading) + 8;
    SetColumnWidth(column, most > 0 ? std::min(fitted, most) : fitted);
}

int ListCtrl_RudavUriz::Most_Fitted_Width() const {
    CRect rect;
    GetWindowRect(&rect);
    return rect.Width() / 2;
}

void ListCtrl_RudavUriz::Auto_Fit_Column(int column, CWnd* parent) {
    SetRedraw(FALSE);
    // Has to be taken before the list is halved below: a list 600 wide allows 300, but measured
    // afterwards it would allow only 150.
    const int most = Most_Fitted_Width();
    if (column == Column_Count() - 1 && parent != nullptr) {
        CRect rect;
        GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, while MoveWindow expects those of the
        // parent's client area.
        parent->ScreenToClient(&rect);
        // Halved, the list leaves the last column no spare width to take on.
        MoveWindow(rect.left, rect.top, rect.Width() / 2, rect.Height());
        Fit_Column(column, most);
        MoveWindow(&rect);
    } else {
        Fit_Column(column, most);
    }
    SetRedraw(TRUE);
}

// Halves the list once around the whole loop instead of for the last column alone; without a
// parent the list keeps its size and the last column may take up spare width.
void ListCtrl_RudavUriz::Auto_Fit_All_Columns(CWnd* parent) {
    SetRedraw(FALSE);
    const int most = Most_Fitted_Width();
    CRect rect;
    GetWindowRect(&rect);
    if (parent != nullptr) {
        parent->ScreenToClient(&rect);
        MoveWindow(rect.left, rect.top, rect.Width() / 2, rect.Height());
    }
    const int columns = Column_Count();
    for (int column = 0; column < columns; ++column)
        Fit_Column(column, most);
    if (parent != nullptr)
        MoveWindow(&rect);
    SetRedraw(TRUE);
}

int ListCtrl_RudavUriz::First_Selected_Row() const {
    return GetNextItem(-1, LVNI_SELECTED);
}

AcArray<int> ListCtrl_RudavUriz::Hover_Rows(int column, int row) const {
    AcArray<int> rows;
    if (column < 0 || row < 0)
        return rows;
    rows.append(row);
    if (Multi_Row_Columns.contains(column) && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
        for (int other = GetNextItem(-1, LVNI_SELECTED); other >= 0;
             other = GetNextItem(other, LVNI_SELECTED)) {
            if (other != row)
                rows.append(other);
        }
    }
    // The row itself was put in first, so the order must be restored: with rows 2, 5 and 7
    // selected and the mouse over 5, the list 5, 2, 7 becomes 2, 5, 7.
    std::vector<int> sorted;
    for (int i = 0; i < rows.length(); ++i)
        sorted.push_back(rows[i]);
    std::sort(sorted.begin(), sorted.end());
    rows.removeAll();
    for (const int r : sorted)
        rows.append(r);
    return rows;
}

void ListCtrl_RudavUriz::Update_Hover_Rows() {
    Hovered_Rows = Hover_Rows(Hot_Column, Hot_Row);
}

AcArray<int> ListCtrl_RudavUriz::Clicked_Rows(int column, int row) const {
    if (column == Hot_Column && row == Hot_Row)
        return Hovered_Rows;
    return Hover_Rows(column, row);
}

LRESULT ListCtrl_RudavUriz::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class handles the message first, so that the selection read by Update_Hover_Rows is
    // already the one after the change.
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    if ((message == LVM_INSERTITEMW || message == LVM_DELETEITEM || message == LVM_DELETEALLITEMS) &&
        Hot_Row >= 0 && Hot_Column >= 0)
        Update_Hover_Rows();
    return result;
}

// Reads Hot_Column, so it must be asked about old rows before that index changes and about new
// rows after.
bool ListCtrl_RudavUriz::Hover_Excluded(int row) const {
    return Mode == kList_Mode_Edit && (Hot_Column != 1 || row == Edit_Row);
}

void ListCtrl_RudavUriz::Invalidate_Hot_Cell(int row) {
    CRect cell;
    // For column 0, LVIR_BOUNDS would give the whole row; LVIR_LABEL keeps the repaint to the
    // cell.
    if (GetSubItemRect(row, Hot_Column, LVIR_LABEL, cell))
        InvalidateRect(&cell, TRUE);
}

void ListCtrl_RudavUriz::OnMouseMove(UINT flags, CPoint point) {
    // A leave request is good for one WM_MOUSELEAVE only. The flag avoids asking on each move, and
    // OnMouseLeave clears it so that the next entry asks again.
    if (!Leave_Tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        Leave_Tracking = TrackMouseEvent(&track);
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    int row = hit.iItem;
    int column = hit.iSubItem;
    if (row < 0 || column < 0 || No_Hover_Rows.contains(row) || !Clickable_Columns.contains(column)) {
        row = -1;
        column = -1;
    }
    // Moves within the same cell end here, which spares a repaint and a display regeneration for
    // each of them.
    if (row == Hot_Row && column == Hot_Column)
        return;
    if (Hot_Row >= 0 && Hot_Column >= 0) {
        for (int i = 0; i < Hovered_Rows.length(); ++i) {
            const int r = Hovered_Rows[i];
            if (Hover_Excluded(r))
                continue;
            Invalidate_Hot_Cell(r);
            // Passing 0 does not darken a selected row's marker, because Highlight_Row_Range turns
            // it back to 1.
            Highlight_Row_Range(r, 0);
        }
    }
    Hot_Row = row;
    Hot_Column = column;
    Update_Hover_Rows();
    if (Hot_Row >= 0 && Hot_Column >= 0) {
        for (int i = 0; i < Hovered_Rows.length(); ++i) {
            const int r = Hovered_Rows[i];
            if (Hover_Excluded(r))
                continue;
            Invalidate_Hot_Cell(r);
            Highlight_Row_Range(r, 1);
        }
    }
    CListCtrl::OnMouseMove(flags, point);
}

void ListCtrl_RudavUriz::OnMouseLeave() {
    if (Hot_Row >= 0 && Hot_Column >= 0) {
        for (int i = 0; i < Hovered_Rows.length(); ++i) {
            const int r = Hovered_Rows[i];
            if (Hover_Excluded(r))
                continue;
            Highlight_Row_Range(r, 0);
            Invalidate_Hot_Cell(r);
        }
    }
    Hot_Column = -1;
    Hot_Row = -1;
    Hovered_Rows.removeAll();
    Leave_Tracking = FALSE;
    CListCtrl::OnMouseLeave();
}

void ListCtrl_RudavUriz::Highlight_Row_Range(int row, int on) {
    if (Mode == kList_Mode_Edit || Mode == kList_Mode_Plain)
        return;
    if ((GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) & LVIS_SELECTED) != 0)
        on = 1;
    // The row is checked against the set because the list can hold more rows than the set has
    // ranges. The lock lasts to the end of the block and so spans both the marker change and the
    // regeneration.
    if (Range_Set != nullptr && row >= 0 && row < Range_Set->Kept_Ranges.GetSize()) {
        Current_Document_Lock lock;
        Range_Set->Kept_Ranges.GetAt(row)->Set_Marker_State(-1, on);
        g_Db_Toolkit.Regen_Display();
    }
    if (Sheet_Set != nullptr && row >= 0 && row < Sheet_Set->Sheets.GetSize()) {
        Current_Document_Lock lock;
        Sheet_Set->Sheets.GetAt(row)->Set_Marker_State(-1, on);
        g_Db_Toolkit.Regen_Display();
    }
}

void ListCtrl_RudavUriz::OnDropFiles(HDROP__* drop) {
    // SendMessage returns only after the parent has handled the drop, so the handle can be
    // released right after. The parent must not release it itself or keep it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LIST_DROP_FILES, 0, reinterpret_cast<LPARAM>(drop));
    DragFinish(drop);
}
