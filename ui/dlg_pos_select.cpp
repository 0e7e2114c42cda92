/*
 * Draws nine adjoining square cells as one picture of a frame and returns the label position
 * picked. Selection, hit testing and closing come from Dlg_Options; layout, placement and painting
 * are replaced. Layout numbers the cells 0 to 8, OnPaint draws each by its number, and the base
 * OnOK stores that number in Current. Items stays empty, so hot keys choose nothing here.
 */
#include "ui/dlg_pos_select.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/main_window.h"
#include "host/gui/message_map.h"
#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "res/resource.h"
#include "shell/window_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Grid place of each position value: column, row.
constexpr int kPlaces[9][2] = {{1, 1}, {0, 2}, {0, 0}, {2, 2}, {2, 0}, {1, 0}, {1, 2}, {0, 1}, {2, 1}};

// The label mark of a position, as the rectangle between the centre and the far corner (x, y in
// units, screen y downward) or centred on one axis.
struct Mark {
    double Left, Top, Right, Bottom;
};

// Each mark lies outside the frame that OnPaint draws. Value 5, the middle of the top edge, with w
// 10 and h 6 gives -5, -6, 5, 0: a bar above the line. For 7 and 8 the two sizes change places, so
// the bar stands along the vertical line.
Mark Mark_Of(int value, double w, double h) {
    switch (value) {
    case 1:
        return {0, 0, w, h};
    case 2:
        return {0, -h, w, 0};
    case 3:
        return {-w, 0, 0, h};
    case 4:
        return {-w, -h, 0, 0};
    case 5:
        return {-w / 2, -h, w / 2, 0};
    case 6:
        return {-w / 2, 0, w / 2, h};
    case 7:
        return {-h, -w / 2, 0, w / 2};
    default:
        return {0, -w / 2, h, w / 2};
    }
}

} // namespace

// The base OnPaint is not virtual, so this entry is what brings painting here; other messages go
// on to the map of Dlg_Options.
BEGIN_MESSAGE_MAP(Dlg_Pos_Select, Dlg_Options)
ON_WM_PAINT()
END_MESSAGE_MAP()

Dlg_Pos_Select::Dlg_Pos_Select(CWnd* parent) : Dlg_Options(parent) {}

void Dlg_Pos_Select::Grid_Place(int value, int& column, int& row) {
    // Values outside 0 to 8 fall back to the centre cell, which keeps the table index in range.
    const int v = value >= 0 && value <= 8 ? value : 0;
    column = kPlaces[v][0];
    row = kPlaces[v][1];
}

// Ignores the incoming Width, so repeating it gives the same result. At a font height of 12, a is
// 30, Width is 90 + 2 + 2 = 94 and Height is 90 + 2 + 1 + 20 + 2 = 115.
void Dlg_Pos_Select::Layout() {
    Cells.clear();
    Edge_Cells.clear();
    const int h = Make_Fonts();
    m_Unit = h;
    const int a = static_cast<int>(h / 12.0 * 30);
    const int m = g_Popup_Margin, g = g_Popup_Column_Gap;
    Width = 3 * a + 2 * m + 2;
    Height = 3 * a + 2 * m + g + g_Popup_Item_Height + 2;
    Edge_Cells.push_back({m, m, 3 * a, g_Popup_Item_Height});
    for (int value = 0; value <= 8; ++value) {
        int column = 0, row = 0;
        Grid_Place(value, column, row);
        Popup_Item cell;
        // There is no gap between cells, so their lines can meet. Value 3, in column 2 and row 2,
        // starts at X 1 + 60 = 61.
        cell.X = m + column * a;
        cell.Y = m + g + g_Popup_Item_Height + row * a;
        cell.Width = a;
        cell.Height = a;
        cell.Value = value;
        cell.Selected = value == Current;
        // Pushed in value order, so index and Value agree, as OnOK's check against the size of
        // Cells needs.
        Cells.push_back(cell);
    }
}

void Dlg_Pos_Select::Place_At_Cursor() {
    Layout();
    POINT cursor{};
    GetCursorPos(&cursor);
    LONG left = cursor.x - Width / 2, top = cursor.y - Height / 2, right = left + Width,
         bottom = top + Height;
    Fit_Rect_To_Monitor(left, top, right, bottom);
    MoveWindow(static_cast<int>(left), static_cast<int>(top), Width, Height, TRUE);
}

void Dlg_Pos_Select::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 155, 0));
    const double u = std::max(1.0, m_Unit / 12.0);
    CFont* previous = dc.SelectObject(&m_Fonts[0]);
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t k = 0; k < Edge_Cells.size(); ++k) {
        const Popup_Edge_Cell& edge = Edge_Cells[k];
        CRect rect(edge.X, edge.Y, edge.X + edge.Width, edge.Y + edge.Height);
        dc.FillSolidRect(&rect, GetSysColor(k == 0 ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
        if (k == 0) {
            dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
            dc.DrawText(Title, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    for (const Popup_Item& cell : Cells) {
        CRect rect(cell.X, cell.Y, cell.X + cell.Width, cell.Y + cell.Height);
        dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        const int value = static_cast<int>(cell.Value);
        const CPoint c(cell.X + cell.Width / 2, cell.Y + cell.Height / 2);
        // Value 0 has no lines or mark, and Mark_Of would treat it as 8.
        if (value == 0) {
            dc.SelectObject(&m_Fonts[cell.Hot || cell.Selected ? 1 : 0]);
            dc.SetTextColor(cell.Hot ? RGB(255, 0, 0) : GetSysColor(COLOR_CAPTIONTEXT));
            dc.DrawText(CString(L"无"), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            continue;
        }
        CPen pen;
        pen.CreatePen(PS_SOLID, static_cast<int>(u), RGB(100, 100, 100));
        CPen* old_pen = dc.SelectObject(&pen);
        // Each stroke starts at the cell's centre; the strokes of the eight outer cells join into
        // one closed frame.
        const auto line_to = [&](int x, int y) {
            dc.MoveTo(c.x, c.y);
            dc.LineTo(x, y);
        };
        switch (value) {
        case 1:
            line_to(rect.right, c.y), line_to(c.x, rect.top);
            break;
        case 2:
            line_to(rect.right, c.y), line_to(c.x, rect.bottom);
            break;
        case 3:
            line_to(rect.left, c.y), line_to(c.x, rect.top);
            break;
        case 4:
            line_to(rect.left, c.y), line_to(c.x, rect.bottom);
            break;
        case 5:
        case 6:
            line_to(rect.left, c.y), line_to(rect.right, c.y);
            break;
        default:
            line_to(c.x, rect.top), line_to(c.x, rect.bottom);
            break;
        }
        dc.SelectObject(old_pen);
        const bool full = cell.Hot || cell.Selected;
        const double w = (full ? 10 : 7) * u;
        const double h = (full ? 6 : 4) * u;
        const Mark mark = Mark_Of(value, w, h);
        const COLORREF colour = cell.Hot ? RGB(255, 0, 0) : cell.Selected ? RGB(0, 0, 0) : RGB(100, 100, 100);
        CRect filled(static_cast<int>(c.x + mark.Left), static_cast<int>(c.y + mark.Top),
                     static_cast<int>(c.x + mark.Right), static_cast<int>(c.y + mark.Bottom));
        dc.FillSolidRect(&filled, colour);
    }
    dc.SelectObject(previous);
}

// 0 is a real choice, the centre cell, so callers have to test for -1 to recognise a cancel.
int Choose_Label_Position(const CString& title, int current) {
    CAcModuleResourceOverride resources;
    Dlg_Pos_Select picker(CWnd::FromHandle(adsw_acadMainWnd()));
    picker.Title = title;
    picker.Current = current;
    return picker.DoModal() == IDOK ? picker.Current : -1;
}
