/*
 * Turns two typed lines of four numbers into eight side margins, and shows them as labels and as
 * two small sheet previews while the user types. An edit or radio change runs Refresh_Margins,
 * which parses both texts into Margins, writes the labels and invalidates the previews for OnPaint
 * to redraw. Margins holds whatever was typed until OnOK accepts or refuses it, so the painting
 * code limits the values for itself. Edit_Side_Margins carries the values between a settings block
 * and the dialog.
 */
#include "ui/dlg_margins.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "res/resource.h"
#include "ui/dialog_helpers.h"

#include <algorithm>
#include <climits>

namespace {

// Label ids in the order of the margins.
constexpr int Label_Ids[8] = {IDC_EDGE_LANDSCAPE_TOP,   IDC_EDGE_LANDSCAPE_BOTTOM, IDC_EDGE_LANDSCAPE_LEFT,
                              IDC_EDGE_LANDSCAPE_RIGHT, IDC_EDGE_PORTRAIT_TOP,     IDC_EDGE_PORTRAIT_BOTTOM,
                              IDC_EDGE_PORTRAIT_LEFT,   IDC_EDGE_PORTRAIT_RIGHT};

// Limits stored values and preview values alike: -3 becomes 0, 250 becomes 100. Typed values are
// not passed through it, so OnOK can still refuse them.
int Clamp_Margin(int value) {
    return std::clamp(value, 0, Max_Side_Margin);
}

// `first` is 0 for the landscape half of the array and 4 for the portrait half; the text has the
// form that Parse_Four_Ints reads back.
CString Four_Text(const std::array<int, 8>& margins, int first) {
    CString text;
    text.Format(L"%d %d %d %d", margins[first], margins[first + 1], margins[first + 2], margins[first + 3]);
    return text;
}

bool Is_Red_Label(int id) {
    return (id >= IDC_EDGE_LANDSCAPE_TOP && id <= IDC_EDGE_PORTRAIT_RIGHT) ||
           id == IDC_EDGE_LANDSCAPE_GROUP || id == IDC_EDGE_PORTRAIT_GROUP ||
           (id >= IDC_EDGE_LANDSCAPE_LEFT && id <= IDC_EDGE_PORTRAIT_BOTTOM);
}

} // namespace

// "2.5 10" gives 2, 5, 10, 0, since the point ends a run like a space does. Scanning stops once
// four runs are found and the rest of the text is ignored.
std::array<int, 4> Parse_Four_Ints(const CString& text) {
    std::array<int, 4> numbers{};
    std::size_t found = 0;
    long long run = 0;
    bool in_run = false;
    const int length = text.GetLength();
    // One position past the end closes the last run.
    for (int i = 0; i <= length && found < numbers.size(); ++i) {
        const wchar_t ch = i < length ? text.GetAt(i) : L' ';
        if (ch >= L'0' && ch <= L'9') {
            // Limiting after every digit keeps `run` at INT_MAX or less, so the next
            // multiplication by ten cannot overflow the long long.
            run = std::min<long long>(run * 10 + (ch - L'0'), INT_MAX);
            in_run = true;
        } else if (in_run) {
            numbers[found++] = static_cast<int>(run);
            run = 0;
            in_run = false;
        }
    }
    return numbers;
}

// For a rectangle of 102 x 72 at the origin the paper is 100 x 70, so m is 7. Margins 10, 2, 2, 2
// give insets of 7 at the top and 2 on the other sides, which makes the area 3..99 by 8..69.
RECT Margin_Drawing_Area(const RECT& rect, int top, int bottom, int left, int right) {
    RECT area{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    const int m = std::min(area.right - area.left, area.bottom - area.top) / 10;
    const int h = std::max({top, bottom, left, right});
    const auto inset = [&](int v) {
        // Adding 0.9 before the cut rounds nearly every fraction up. The division by h is reached
        // only for a non-zero margin, so four zero margins never divide by zero.
        return std::max(2, static_cast<int>(static_cast<double>(v) / h * m + 0.9));
    };
    if (top != 0)
        area.top += inset(top);
    if (bottom != 0)
        area.bottom -= inset(bottom);
    if (left != 0)
        area.left += inset(left);
    if (right != 0)
        area.right -= inset(right);
    return area;
}

// The three fills are nested and must run from the outside in: what the next fill leaves uncovered
// remains as the border and then as the margin.
void Draw_Margin_Preview(CDC& dc, const RECT& rect, int top, int bottom, int left, int right) {
    dc.FillSolidRect(&rect, RGB(0, 0, 0));
    const RECT paper{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    dc.FillSolidRect(&paper, RGB(240, 240, 240));
    const RECT area = Margin_Drawing_Area(rect, top, bottom, left, right);
    // In a very small preview the insets can meet or cross; the paper is then left without a
    // drawing area.
    if (area.right > area.left && area.bottom > area.top)
        dc.FillSolidRect(&area, RGB(0, 76, 154));
}

BEGIN_MESSAGE_MAP(Dlg_Unequal_Edge, CDialog)
ON_EN_CHANGE(IDC_EDGE_LANDSCAPE, &Dlg_Unequal_Edge::Refresh_Margins)
ON_EN_CHANGE(IDC_EDGE_PORTRAIT, &Dlg_Unequal_Edge::Refresh_Margins)
ON_BN_CLICKED(IDC_EDGE_ENLARGE_PAPER, &Dlg_Unequal_Edge::Refresh_Margins)
ON_BN_CLICKED(IDC_EDGE_SHRINK_DRAWING, &Dlg_Unequal_Edge::Refresh_Margins)
ON_WM_CTLCOLOR()
ON_WM_PAINT()
END_MESSAGE_MAP()

Dlg_Unequal_Edge::Dlg_Unequal_Edge(CWnd* parent) : CDialog(IDD_DLG_UNEQUAL_EDGE, parent) {}

void Dlg_Unequal_Edge::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_EDGE_ENLARGE_PAPER, Margin_Mode);
    DDX_Text(dx, IDC_EDGE_LANDSCAPE, Landscape_Text);
    DDX_Text(dx, IDC_EDGE_PORTRAIT, Portrait_Text);
    DDX_Control(dx, IDC_EDGE_LANDSCAPE_PREVIEW, m_Landscape_Preview);
    DDX_Control(dx, IDC_EDGE_PORTRAIT_PREVIEW, m_Portrait_Preview);
    for (std::size_t k = 0; k < Label_Texts.size(); ++k)
        DDX_Text(dx, Label_Ids[k], Label_Texts[k]);
}

// The base call comes first because its data exchange attaches the preview and label controls.
// Writing the edit texts raises change notifications, which Refresh_Margins ignores until the flag
// is set after UpdateData.
BOOL Dlg_Unequal_Edge::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_OK, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    // Margins from a damaged or older record are brought into range before they are shown.
    for (int& margin : Margins)
        margin = Clamp_Margin(margin);
    // The radio pair has only the indexes 0 and 1, so any other stored mode falls back to
    // enlarging the paper.
    if (Margin_Mode != 1)
        Margin_Mode = 0;
    Landscape_Text = Four_Text(Margins, 0);
    Portrait_Text = Four_Text(Margins, 4);
    UpdateData(FALSE);
    m_Refresh_Enabled = true;
    Refresh_Margins();
    return TRUE;
}

// Writing values back to the edits can raise EN_CHANGE and call this method again, so the flag is
// off during both exchanges. The numbers are stored unlimited, and a typed 500 shows as 500 in its
// label.
void Dlg_Unequal_Edge::Refresh_Margins() {
    if (!m_Refresh_Enabled)
        return;
    m_Refresh_Enabled = false;
    UpdateData(TRUE);
    const std::array<int, 4> landscape = Parse_Four_Ints(Landscape_Text);
    const std::array<int, 4> portrait = Parse_Four_Ints(Portrait_Text);
    for (std::size_t k = 0; k < 4; ++k) {
        Margins[k] = landscape[k];
        Margins[k + 4] = portrait[k];
    }
    for (std::size_t k = 0; k < Margins.size(); ++k)
        Label_Texts[k].Format(L"%d", Margins[k]);
    UpdateData(FALSE);
    m_Refresh_Enabled = true;
    // The previews are painted by the dialog's own OnPaint, so their rectangles are invalidated on
    // the dialog, in its client coordinates.
    for (CStatic* preview : {&m_Landscape_Preview, &m_Portrait_Preview}) {
        RECT rect{};
        preview->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, TRUE);
    }
}

// The texts are parsed once more so that the check sees the current contents. Only the upper limit
// is tested because the parser cannot yield a negative number. "120 2 2 2" as landscape is refused
// and the dialog stays open.
void Dlg_Unequal_Edge::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Refresh_Margins();
    for (int orientation = 0; orientation < 2; ++orientation) {
        const auto first = Margins.begin() + orientation * 4;
        if (std::all_of(first, first + 4, [](int margin) { return margin <= Max_Side_Margin; }))
            continue;
        Refuse_Edit_Value(*this, orientation == 0 ? IDC_EDGE_LANDSCAPE : IDC_EDGE_PORTRAIT,
                          CString(orientation == 0 ? L"横幅纸张的留白应在 0 至 100 mm 之间 !"
                                                   : L"竖幅纸张的留白应在 0 至 100 mm 之间 !"));
        return;
    }
    EndDialog(IDOK);
}

HBRUSH Dlg_Unequal_Edge::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && Is_Red_Label(control->GetDlgCtrlID()))
        dc->SetTextColor(RGB(255, 0, 0));
    return brush;
}

// Margins may hold numbers above the limit while the user is typing; 500 is drawn like 100, and
// the stored value stays as typed.
void Dlg_Unequal_Edge::OnPaint() {
    CPaintDC dc(this);
    const CStatic* previews[2] = {&m_Landscape_Preview, &m_Portrait_Preview};
    for (std::size_t k = 0; k < 2; ++k) {
        RECT rect{};
        previews[k]->GetWindowRect(&rect);
        ScreenToClient(&rect);
        const std::size_t first = k * 4;
        Draw_Margin_Preview(dc, rect, Clamp_Margin(Margins[first]), Clamp_Margin(Margins[first + 1]),
                            Clamp_Margin(Margins[first + 2]), Clamp_Margin(Margins[first + 3]));
    }
}

// The resource override must exist before the dialog is created and until it closes, so that the
// template and icons are found in this module and not in the host.
INT_PTR Edit_Side_Margins(Dwg_Plot_Setting& block) {
    CAcModuleResourceOverride resources;
    Dlg_Unequal_Edge dialog;
    dialog.Margin_Mode = block.Unequal_Margin_Mode;
    dialog.Margins = block.Unequal_Margins_Mm;
    const INT_PTR answer = dialog.DoModal();
    block.Unequal_Margins = 1;
    if (answer == IDOK) {
        block.Unequal_Margin_Mode = dialog.Margin_Mode;
        block.Unequal_Margins_Mm = dialog.Margins;
    }
    return answer;
}
