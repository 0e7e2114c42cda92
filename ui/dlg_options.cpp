/*
 * Shows a list of texts as a modal grid of cells and reports the index picked. Choose_From_Popup
 * fills the public fields and runs the dialog; OnInitDialog then builds and places everything
 * through the virtual Place_At_Cursor, so derived popups can bring their own geometry. Presses and
 * keys move the Selected flag among Cells, and OnOK turns that flag into Current before the lists
 * are emptied. A static object at the end hands the same popup and the progress window to the
 * range code.
 */
#include "ui/dlg_options.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/main_window.h"
#include "host/gui/message_map.h"
#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "plot/batch_dialog_services.h"
#include "ranges/range_ui_link.h"
#include "res/resource.h"
#include "shell/extension_module.h"
#include "shell/window_placement.h"
#include "ui/batch_windows.h"

#include <algorithm>
#include <cstdlib>

int g_Popup_Margin = 1;
int g_Popup_Column_Gap = 1;
// Make_Fonts overwrites this for each popup, so a layout may read it only after that call.
int g_Popup_Item_Height = 20;

namespace {

// Both edges count as inside, so with a gap of 1 the gap pixel belongs to the cell on its left or
// above: a cell at X 1 with width 48 takes 1 to 49, and the next starts at 50.
bool Contains(const Popup_Item& cell, int x, int y) {
    return x >= cell.X && x <= cell.X + cell.Width && y >= cell.Y && y <= cell.Y + cell.Height;
}

bool Contains(const Popup_Edge_Cell& cell, int x, int y) {
    return x >= cell.X && x <= cell.X + cell.Width && y >= cell.Y && y <= cell.Y + cell.Height;
}

// Rounds up: 9 items with 1 extra column give (9 + 1) / 2 = 5 rows. The minimum of 1 keeps the
// division by rows in Move_Under_Cursor valid when there are no items.
int Rows_Of(int items, int extra_columns) {
    return std::max(1, (items + extra_columns) / (extra_columns + 1));
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Options, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

Dlg_Options::Dlg_Options(CWnd* parent) : CDialog(IDD_DLG_OPTIONS, parent) {}

int Dlg_Options::Make_Fonts() {
    CString face = L"宋体";
    int h = 12;
    if (CWnd* carrier = GetDlgItem(IDC_OPTIONS_FONT); carrier != nullptr && carrier->GetFont() != nullptr) {
        LOGFONT font{};
        if (carrier->GetFont()->GetLogFont(&font) != 0) {
            face = font.lfFaceName;
            h = std::max(12, std::abs(static_cast<int>(font.lfHeight)));
        }
    }
    // A row is 20 pixels high for a 12-pixel font and grows in proportion: a font height of 15
    // gives 25.
    g_Popup_Item_Height = static_cast<int>(h / 12.0 * 20);
    for (int k = 0; k < 2; ++k) {
        m_Fonts[k].DeleteObject();
        m_Fonts[k].CreateFont(h, 0, 0, 0, k == 0 ? 400 : 600, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.GetString());
    }
    return h;
}

// Width comes in as pixels for a 12-pixel font and goes out as real pixels, so with a larger font
// a second call would scale it again.
void Dlg_Options::Layout() {
    Cells.clear();
    Edge_Cells.clear();
    const int h = Make_Fonts();
    const double s = h / 12.0;
    Width = static_cast<int>(Width * s);
    const int m = g_Popup_Margin, g = g_Popup_Column_Gap, e = Extra_Columns, c = e + 1;
    const int n = static_cast<int>(Items.GetSize());
    // Rounds the width so that whole columns and gaps fill it exactly. With Width 100, margin and
    // gap 1 and two columns, 95 / 2 + 0.5 gives 48, and Width becomes 96 + 2 + 1 + 2 = 101.
    if (e >= 1)
        Width = static_cast<int>(c * static_cast<int>((Width - 2.0 * m - 2 - e * g) / c + 0.5) + 2 * m +
                                 e * g + 2);
    const int inner = Width - 2 * m - 2;
    const int rows = Rows_Of(n, e);
    const int pitch = g + g_Popup_Item_Height;
    Height = 2 * m + 1 + pitch * (Note.IsEmpty() ? rows + 1 : rows + 2);
    // The caption has to be the first edge cell, because OnPaint draws the title in index 0 and
    // leaves the others blank.
    Edge_Cells.push_back({m, m, inner, g_Popup_Item_Height});
    const int column_width = e == 0 ? inner : static_cast<int>((Width - 2.0 * m - 2 - e * g) / c);
    for (int i = 0; i < n; ++i) {
        Popup_Item cell;
        // With 5 rows, item 7 lands in column 1, row 2; the + 1 in Y skips the caption.
        cell.X = m + (i / rows) * (column_width + g);
        cell.Y = m + pitch * (i % rows + 1);
        cell.Width = column_width;
        cell.Height = g_Popup_Item_Height;
        cell.Text = Items.GetAt(i);
        cell.Selected = i == Current;
        cell.Value = i;
        Cells.push_back(cell);
    }
    if (e >= 1)
        for (int i = n; i < c * rows; ++i)
            Edge_Cells.push_back({m + e * (column_width + g), m + pitch * (i - e * rows + 1), column_width,
                                  g_Popup_Item_Height});
    if (!Note.IsEmpty()) {
        Popup_Item note;
        note.X = m;
        note.Y = m + pitch * (rows + 1);
        note.Width = inner;
        note.Height = g_Popup_Item_Height;
        note.Text = Note;
        note.Selected = n == Current;
        note.Value = n;
        Cells.push_back(note);
    }
}

int Dlg_Options::Rows() const {
    return Rows_Of(static_cast<int>(Items.GetSize()), Extra_Columns);
}

void Dlg_Options::Place_At_Cursor() {
    Layout();
    Move_Under_Cursor(Note.IsEmpty() ? Rows() + 1 : Rows() + 2);
}

// Works from shares of the window size, so Layout must have set Width and Height. With 5 rows, 2
// columns and Current 7, dx is 1.5 / 2 of Width, and dy is 3.5 / row_slots of Height, the caption
// taking the first slot.
void Dlg_Options::Move_Under_Cursor(int row_slots) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int rows = Rows();
    const int columns = Extra_Columns + 1;
    int dx = Width / 2, dy = Height / 2;
    if (!Note.IsEmpty() && Current == static_cast<int>(Items.GetSize())) {
        dy = static_cast<int>((rows + 1.5) * Height / (rows + 2));
    } else if (Current >= 0) {
        dx = static_cast<int>((Current / rows + 0.5) * Width / columns);
        dy = static_cast<int>((Current % rows + 1.5) * Height / row_slots);
    }
    LONG left = cursor.x - dx, top = cursor.y - dy, right = left + Width, bottom = top + Height;
    Fit_Rect_To_Monitor(left, top, right, bottom);
    MoveWindow(static_cast<int>(left), static_cast<int>(top), Width, Height, TRUE);
}

void Dlg_Options::Select(int index) {
    for (Popup_Item& cell : Cells) {
        const bool selected = static_cast<int>(cell.Value) == index;
        if (cell.Selected == selected)
            continue;
        cell.Selected = selected;
        Invalidate_Cell(cell);
    }
}

void Dlg_Options::Invalidate_Cell(const Popup_Item& cell) {
    if (!cell.Shown)
        return;
    const RECT rect{cell.X, cell.Y, cell.X + cell.Width, cell.Y + cell.Height};
    InvalidateRect(&rect, TRUE);
}

bool Dlg_Options::In_Edge_Cell(int x, int y) const {
    return std::any_of(Edge_Cells.begin(), Edge_Cells.end(),
                       [&](const Popup_Edge_Cell& edge) { return Contains(edge, x, y); });
}

// Selecting is a side effect of a hit; a miss leaves the earlier selection as it was.
bool Dlg_Options::Hit_Test(int x, int y) {
    for (const Popup_Item& cell : Cells)
        if (Contains(cell, x, y)) {
            Select(static_cast<int>(cell.Value));
            return true;
        }
    return false;
}

BOOL Dlg_Options::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Background.DeleteObject();
    m_Background.CreateSolidBrush(RGB(0, 155, 0));
    // Needs the window to exist already, because the font is read from one of its controls.
    Place_At_Cursor();
    return TRUE;
}

void Dlg_Options::Empty() {
    Cells.clear();
    Edge_Cells.clear();
    Items.RemoveAll();
}

// With no cell selected, Current keeps the caller's value, and -1 then ends as a cancel. The range
// check must come before Empty, which clears the Cells it is measured against.
void Dlg_Options::OnOK() {
    for (const Popup_Item& cell : Cells)
        if (cell.Selected) {
            Current = static_cast<int>(cell.Value);
            break;
        }
    if (Current < 0 || Current >= static_cast<int>(Cells.size())) {
        OnCancel();
        return;
    }
    Empty();
    EndDialog(IDOK);
}

// Current is not reset here, so callers have to recognise a cancel by the result of DoModal.
void Dlg_Options::OnCancel() {
    Empty();
    EndDialog(IDCANCEL);
}

void Dlg_Options::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // This green stays visible in the margins and between the cells, where it forms the grid
    // lines.
    dc.FillSolidRect(&client, RGB(0, 155, 0));
    CFont* previous = dc.SelectObject(&m_Fonts[0]);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    for (std::size_t k = 0; k < Edge_Cells.size(); ++k) {
        const Popup_Edge_Cell& edge = Edge_Cells[k];
        CRect rect(edge.X, edge.Y, edge.X + edge.Width, edge.Y + edge.Height);
        dc.FillSolidRect(&rect, GetSysColor(k == 0 ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
        if (k == 0)
            dc.DrawText(Title, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (const Popup_Item& cell : Cells) {
        CRect rect(cell.X, cell.Y, cell.X + cell.Width, cell.Y + cell.Height);
        dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        dc.SetTextColor(GetSysColor(cell.Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc.SelectObject(&m_Fonts[cell.Hot ? 1 : 0]);
        const CString text = cell.Selected ? CString(L"< ") + cell.Text + CString(L" >") : cell.Text;
        dc.DrawText(text, &rect, (Left_Aligned == 1 ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
        if (cell.Hot) {
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
            CPen* old_pen = dc.SelectObject(&pen);
            dc.MoveTo(cell.X + 2, cell.Y + 2);
            dc.LineTo(cell.X + cell.Width - 2, cell.Y + 2);
            dc.LineTo(cell.X + cell.Width - 2, cell.Y + cell.Height - 2);
            dc.LineTo(cell.X + 2, cell.Y + cell.Height - 2);
            dc.LineTo(cell.X + 2, cell.Y + 2);
            dc.SelectObject(old_pen);
        }
    }
    dc.SelectObject(previous);
}

void Dlg_Options::OnMouseMove(UINT, CPoint point) {
    // With the mouse captured, moves outside the window still arrive, so the last hot cell can
    // lose its highlight.
    if (GetCapture() != this)
        SetCapture();
    bool found = false;
    for (Popup_Item& cell : Cells) {
        const bool hot = !found && cell.Enabled && Contains(cell, point.x, point.y);
        found = found || hot;
        if (cell.Hot == hot)
            continue;
        cell.Hot = hot;
        Invalidate_Cell(cell);
    }
}

HBRUSH Dlg_Options::OnCtlColor(CDC*, CWnd*, UINT) {
    return m_Background;
}

// A press only selects; the choice is made on release, so the mouse can still slide to another
// cell first.
void Dlg_Options::OnLButtonDown(UINT, CPoint point) {
    m_Left_Pressed = true;
    if (Hit_Test(point.x, point.y) || !In_Edge_Cell(point.x, point.y))
        return;
    // The caption and the blank cells drag the popup as a caption bar would; it stays open.
    ReleaseCapture();
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void Dlg_Options::OnLButtonUp(UINT flags, CPoint point) {
    // A release whose press was not seen here, such as the end of the click that opened the popup,
    // is ignored.
    if (!m_Left_Pressed)
        return;
    if (Hit_Test(point.x, point.y))
        OnOK();
    else
        CDialog::OnLButtonUp(flags, point);
}

void Dlg_Options::OnRButtonDown(UINT flags, CPoint point) {
    m_Right_Pressed = true;
    CDialog::OnRButtonDown(flags, point);
}

void Dlg_Options::OnRButtonUp(UINT, CPoint) {
    if (m_Right_Pressed)
        OnCancel();
}

// Keys choose in two steps: the press selects a cell, and the release calls OnOK and is swallowed.
// Keys that select nothing, Enter and Escape among them, go on to the base class.
BOOL Dlg_Options::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) {
        m_Space_Pressed = true;
        POINT at = msg->pt;
        // The message carries screen coordinates, while cells use client coordinates. With the
        // mouse over no cell, the earlier selection stands and the release confirms it.
        ScreenToClient(&at);
        Hit_Test(at.x, at.y);
        return CDialog::PreTranslateMessage(msg);
    }
    if (m_Space_Pressed && msg->message == WM_KEYUP && msg->wParam == VK_SPACE) {
        OnOK();
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        // Letter keys arrive as upper-case codes, so a list given as "abc" matches too: B is found
        // at 1 and picks choice 1.
        Hot_Keys.MakeUpper();
        const wchar_t key = static_cast<wchar_t>(msg->wParam);
        int index = Hot_Keys.Find(key);
        if (index < 0) {
            CString lower = Hot_Keys;
            lower.MakeLower();
            index = lower.Find(key);
        }
        if (index >= 0 && index < static_cast<int>(Items.GetSize())) {
            Select(index);
            m_Key_Chosen = true;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    if (m_Key_Chosen && msg->message == WM_KEYUP) {
        OnOK();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

int Choose_From_Popup(const CString& title, const CStringArray& items, int extra_columns, int width,
                      int current, const CString& note) {
    // Has to outlive the dialog, whose template is looked up while it is created.
    CAcModuleResourceOverride resources;
    Dlg_Options popup(CWnd::FromHandle(adsw_acadMainWnd()));
    popup.Title = title;
    popup.Extra_Columns = extra_columns;
    popup.Width = width;
    popup.Items.Copy(items);
    popup.Note = note;
    popup.Current = current;
    return popup.DoModal() == IDOK ? popup.Current : -1;
}

namespace {

int Popup_With_Note(const CString& title, const CStringArray& items, int extra_columns, int width,
                    const CString& note, int current) {
    return Choose_From_Popup(title, items, extra_columns, width, current, note);
}

// The range discovery's popup and progress calls, installed while the plug-in is loaded.
class Batch_Range_Ui : public Range_Ui_Link {
public:
    Batch_Range_Ui() {
        Set_Range_Ui(this);
        g_Options_Popup = Popup_With_Note;
    }
    // Withdraws the link so that no call reaches the destroyed object.
    ~Batch_Range_Ui() override { Set_Range_Ui(nullptr); }
    int Choose_Option(const CString& title, const CStringArray& items, int width, int current) override {
        return Choose_From_Popup(title, items, 0, width, current);
    }
    // The leading :: is needed: without it the name would find this member and the call would
    // recurse without end.
    void Open_Progress_Window_Max(const CString& title, int maximum, int text_mode) override {
        ::Open_Progress_Window_Max(title, maximum, text_mode);
    }
    void Step_Progress_Window() override { ::Step_Progress_Window(); }
    void Close_Progress_Window() override { ::Close_Progress_Window(); }
};

Batch_Range_Ui g_Batch_Range_Ui;

} // namespace
