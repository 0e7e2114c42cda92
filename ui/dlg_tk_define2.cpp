/*
 * Edits how the catalogue looks and paints a preview of its columns. Style, columns and row height
 * go straight into g_TK_Library, after which Show_Style and Refresh_Preview update the controls
 * and invalidate the areas that OnPaint draws from the library. The border flag stays in the page.
 * Check_Row_Height is called by the editor, which uses its answer to hold the user on this page or
 * stop a save.
 */
#include "ui/dlg_tk_define2.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/message_map.h"
#include "ranges/catalogue.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/gdi_util.h"
#include "shell/layers_styles.h"
#include "shell/messages.h"
#include "tklib/range_markers.h"
#include "tklib/tk_library_edit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_tk_define1.h"

#include <algorithm>
#include <cmath>

namespace {

void Information(const CString& text) {
    Show_Message(text, CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
}

bool Confirmed(const CString& text) {
    // Whatever is not No counts as consent; a box with just Yes and No has no Cancel to tell
    // apart.
    return Show_Message(text, CString(L"Zenkor"), MB_YESNO) != IDNO;
}

COLORREF Index_Colour(int index) {
    int red = 0, green = 0, blue = 0;
    Toolkit_Layers::Colour_Index_To_Rgb(index, red, green, blue);
    return RGB(red, green, blue);
}

// GetWindowRect answers in screen coordinates, while painting and InvalidateRect work in the
// page's client area, hence the conversion. The dialog's controls serve as placeholders that fix
// where OnPaint draws.
CRect Control_Rect(CWnd& page, int id) {
    CRect rect;
    if (CWnd* control = page.GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        page.ScreenToClient(&rect);
    }
    return rect;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_TK_Define2, CAcUiTabChildDialog)
ON_BN_CLICKED(IDC_TKD2_PICK_STYLE, &Dlg_TK_Define2::OnPickStyle)
ON_BN_CLICKED(IDC_TKD2_ADD_COLUMN, &Dlg_TK_Define2::Add_Column)
ON_BN_CLICKED(IDC_TKD2_DELETE_COLUMN, &Dlg_TK_Define2::Delete_Column)
ON_BN_CLICKED(IDC_TKD2_BORDERS, &Dlg_TK_Define2::OnBorders)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void Dlg_TK_Define2::DoDataExchange(CDataExchange* dx) {
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_TKD2_BORDERS, Borders);
    DDX_Text(dx, IDC_TKD2_COLOUR_TEXT, m_Colour_Text);
    DDX_Text(dx, IDC_TKD2_STYLE_TEXT, m_Style_Text);
}

BOOL Dlg_TK_Define2::OnInitDialog() {
    CAcUiTabChildDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Pick, IDC_TKD2_PICK_STYLE, IDI_ACTION_HOVER, IDI_ACTION);
    Dress_Picture_Button(*this, m_Add, IDC_TKD2_ADD_COLUMN, IDI_ADD_HOVER, IDI_ADD);
    Dress_Picture_Button(*this, m_Delete, IDC_TKD2_DELETE_COLUMN, IDI_CLEAR_HOVER, IDI_CLEAR);
    // The flag is loaded and written to the check box before Show_Style and Refresh_Preview, since
    // both start by reading the controls back into the members.
    Borders = g_TK_Library.Catalogue_Borders;
    UpdateData(FALSE);
    Show_Style();
    Refresh_Preview();
    return TRUE;
}

void Dlg_TK_Define2::Ask_Main(UINT message) {
    if (CWnd* main = GetParent())
        main->SendMessage(message);
}

void Dlg_TK_Define2::Show_Style() {
    // Reads the controls first because the UpdateData(FALSE) below writes all the exchanged
    // fields, and an unread tick would be lost.
    UpdateData(TRUE);
    const int colour = g_TK_Library.Catalogue.Text_Colour;
    // Colours 256 and 0 are ByLayer and ByBlock, which name no colour of their own, so a word
    // replaces the swatch. Colour 3, for example, hides the text box and shows the swatch.
    const bool by_layer_or_block = colour == 256 || colour == 0;
    m_Colour_Text = colour == 256 ? CString(L"ByLayer") : colour == 0 ? CString(L"ByBlock") : CString(L"---");
    GetDlgItem(IDC_TKD2_COLOUR_TEXT)->ShowWindow(by_layer_or_block ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_TKD2_SWATCH)->ShowWindow(by_layer_or_block ? SW_HIDE : SW_SHOW);
    m_Style_Text = Catalogue_Style_Text(g_TK_Library);
    UpdateData(FALSE);
    const CRect swatch = Control_Rect(*this, IDC_TKD2_SWATCH);
    // The swatch is painted by OnPaint, so a new colour shows once its area is invalidated.
    InvalidateRect(&swatch, TRUE);
}

void Dlg_TK_Define2::Refresh_Preview() {
    UpdateData(TRUE);
    // Follows the column list after each change, so the delete button is disabled as soon as the
    // last column has gone.
    GetDlgItem(IDC_TKD2_DELETE_COLUMN)
        ->EnableWindow(g_TK_Library.Catalogue_Column_Kinds.isEmpty() ? FALSE : TRUE);
    UpdateData(FALSE);
    const CRect preview = Control_Rect(*this, IDC_TKD2_PREVIEW);
    InvalidateRect(&preview, TRUE);
}

void Dlg_TK_Define2::OnPickStyle() {
    Ask_Main(WM_TK_STEP_ASIDE);
    const bool picked = Pick_Catalogue_Text_Style(g_TK_Library.Catalogue);
    // Sent before the result is looked at, so the editor returns after a failed pick too.
    Ask_Main(WM_TK_COME_BACK);
    if (!picked)
        return;
    Show_Style();
    Refresh_Preview();
}

// Refresh_Preview reads the new tick into Borders and repaints the grid; the library gets the flag
// when the editor calls Take_Pages.
void Dlg_TK_Define2::OnBorders() {
    Refresh_Preview();
}

// Asks for a kind, then for a rectangle in the drawing, and appends both halves of the column at
// the end. Nothing in the library changes until the pick has succeeded, so leaving at either step
// keeps the catalogue as it was.
void Dlg_TK_Define2::Add_Column() {
    const std::vector<int> candidates = Catalogue_Candidate_Kinds(g_TK_Library);
    if (candidates.empty()) {
        Information(CString(L"所有信息均已加入目录列表 !"));
        return;
    }
    // Captions are added in the order of the candidates, so the popup's index also finds the kind.
    CStringArray captions;
    for (const int kind : candidates)
        captions.Add(Catalogue_Column_Caption(kind));
    const int chosen = Choose_From_Popup(CString(L"选择要添加的列"), captions, 0, 150, 0);
    if (chosen < 0 || chosen >= static_cast<int>(candidates.size()))
        return;
    Ask_Main(WM_TK_STEP_ASIDE);
    AcDbExtents box;
    const bool picked = Pick_Title_Range(box, AcGePoint3d(0, 0, 0));
    Ask_Main(WM_TK_COME_BACK);
    if (!picked)
        return;
    // Kinds and widths always change together; a file that gave unequal counts is evened first.
    const int count = Catalogue_Column_Count(g_TK_Library);
    g_TK_Library.Catalogue_Column_Kinds.setLogicalLength(count);
    g_TK_Library.Catalogue_Column_Widths.setLogicalLength(count);
    g_TK_Library.Catalogue_Column_Kinds.append(candidates[static_cast<std::size_t>(chosen)]);
    // A rectangle from (10, 5) to (40, 13) gives a column 30 wide and a row height of 8. The
    // catalogue has a single row height, so the latest pick replaces the one set by earlier
    // columns.
    g_TK_Library.Catalogue_Column_Widths.append(box.maxPoint().x - box.minPoint().x);
    g_TK_Library.Catalogue_Row_Height = box.maxPoint().y - box.minPoint().y;
    Refresh_Preview();
}

void Dlg_TK_Define2::Delete_Column() {
    const int count = Catalogue_Column_Count(g_TK_Library);
    if (g_TK_Library.Catalogue_Column_Kinds.isEmpty()) {
        Information(CString(L"列表为空，无列可删除 !"));
        return;
    }
    CStringArray captions;
    for (int j = 0; j < count; ++j)
        captions.Add(Catalogue_Column_Caption(g_TK_Library.Catalogue_Column_Kinds[j]));
    const int chosen = Choose_From_Popup(CString(L"选择要删除的列"), captions, 0, 150, 0);
    if (chosen < 0 || chosen >= count)
        return;
    // The same index leaves both arrays; removing from one alone would give the later columns
    // their neighbour's width.
    g_TK_Library.Catalogue_Column_Kinds.removeAt(chosen);
    g_TK_Library.Catalogue_Column_Widths.removeAt(chosen);
    Refresh_Preview();
}

// Heights of zero or less are refused outright, while doubtful proportions are left to the user. A
// row height of 4.0 under a text height of 5.0 brings a question, and Yes lets it pass.
bool Dlg_TK_Define2::Check_Row_Height() {
    const double row = g_TK_Library.Catalogue_Row_Height;
    const double text = g_TK_Library.Catalogue.Text_Height;
    CString question;
    switch (Check_Catalogue_Row_Height(g_TK_Library)) {
    case Row_Height_Check::Passes:
        return true;
    case Row_Height_Check::Row_Height_Not_Positive:
        Information(CString(L"点取的目录行高小于等于 0 ，有误 !"));
        return false;
    case Row_Height_Check::Text_Height_Not_Positive:
        Information(CString(L"选择的字符高度小于等于 0 ，有误 !"));
        return false;
    case Row_Height_Check::Row_Below_Text:
        question.Format(L"目录行高 %.1f 小于字符高度 %.1f\n\n是否确认 ？", row, text);
        return Confirmed(question);
    case Row_Height_Check::Row_Far_Above_Text:
        question.Format(L"目录行高 %.1f ，字符高度 %.1f\n\n两者相差过大，是否确认 ？", row, text);
        return Confirmed(question);
    }
    return true;
}

void Dlg_TK_Define2::OnPaint() {
    CPaintDC dc(this);
    const Catalogue_Style& style = g_TK_Library.Catalogue;
    // The same range for which Show_Style leaves the swatch visible; ByBlock (0) and ByLayer (256)
    // are left out.
    if (style.Text_Colour >= 1 && style.Text_Colour <= 255) {
        const CRect swatch = Control_Rect(*this, IDC_TKD2_SWATCH);
        dc.FillSolidRect(&swatch, Index_Colour(style.Text_Colour));
    }
    CRect area = Control_Rect(*this, IDC_TKD2_PREVIEW);
    dc.FillSolidRect(&area, RGB(0, 0, 0));
    // Leaves a margin of 10 pixels between the black background and the cells.
    area.DeflateRect(10, 10);
    const std::vector<Catalogue_Cell> cells =
        Catalogue_Preview_Cells(g_TK_Library, area.left, area.top, area.Width(), area.Height());
    // The grid is drawn in both cases, white with borders and dark grey without, so the column
    // widths stay visible in the preview.
    const BYTE grid = IsDlgButtonChecked(IDC_TKD2_BORDERS) ? 255 : 91;
    // Text set to ByLayer takes the layer's colour, and ByBlock falls back to 7. So 256 on a layer
    // of colour 3 is drawn in 3, and 0 is drawn in 7.
    int colour = style.Text_Colour;
    if (colour == 256)
        colour = style.Layer_Colour;
    if (colour < 1 || colour > 256)
        colour = 7;
    dc.SetTextColor(Index_Colour(colour));
    dc.SetBkMode(TRANSPARENT);
    // Cell j belongs to column j, which is how its caption is looked up in Catalogue_Column_Kinds.
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const Catalogue_Cell& cell = cells[j];
        g_Gdi_Util.Draw_Rectangle_Outline(&dc, cell.Left, cell.Right, cell.Top, cell.Bottom, 1, grid, grid,
                                          grid);
        // The middle is cut to whole pixels: edges at 10 and 41 give 25.5, drawn at 25.
        const CPoint centre(static_cast<int>((cell.Left + cell.Right) / 2.0),
                            static_cast<int>((cell.Top + cell.Bottom) / 2.0));
        g_Gdi_Util.Draw_Centred_Text(
            &dc, centre, Catalogue_Caption_Size(cell.Bottom - cell.Top),
            Catalogue_Column_Caption(g_TK_Library.Catalogue_Column_Kinds[static_cast<int>(j)]));
    }
}

HBRUSH Dlg_TK_Define2::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    // The base class runs first, as it supplies the brush and may set colours of its own; the text
    // colour set afterwards is the one that holds.
    HBRUSH brush = CAcUiTabChildDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id == IDC_TKD2_FONT_GROUP || id == IDC_TKD2_CONTENT_GROUP)
        dc->SetTextColor(RGB(255, 0, 0));
    else if (id == IDC_TKD2_NOTE)
        dc->SetTextColor(RGB(0, 0, 200));
    return brush;
}
