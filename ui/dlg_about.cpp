/*
 * Runs a modal box painted in one background colour, with two links that are hit-tested by hand.
 * OnInitDialog creates the brush, dresses the controls and sends the texts out through
 * DoDataExchange; OnPaint and OnCtlColor then keep the colour uniform. Mouse moves and clicks both
 * ask Over_Link, so the hand cursor shows exactly where a click opens something.
 */
#include "ui/dlg_about.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/mouse_input.h"
#include "host/os/shell_execute.h"
#include "res/about_contacts.h"
#include "res/resource.h"
#include "shell/token_file.h"
#include "shell/zero_padded_number.h"

namespace {

const COLORREF Background_Colour = RGB(170, 210, 150);

} // namespace

CString About_Title(int format_version) {
    CString title;
    // The number is read as groups of decimal digits: for 20260512, / 10000 gives 2026, / 100 %
    // 100 gives 5, padded to 05, and % 100 gives 12.
    title.Format(L"Z-批打印软件 [AutoCAD版]\n\nV%d.%s.%s", format_version / 10000,
                 Zero_Padded_Number(format_version / 100 % 100, 2).GetString(),
                 Zero_Padded_Number(format_version % 100, 2).GetString());
    return title;
}

BEGIN_MESSAGE_MAP(Dlg_About, CDialog)
ON_WM_CTLCOLOR()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

Dlg_About::Dlg_About(CWnd* parent) : CDialog(IDD_DLG_ABOUT, parent) {
    // The slots follow the order of the ids array in DoDataExchange, the groups taking 2 to 5;
    // changing one order alone puts a number in the wrong field.
    Contacts[0] = About_Wechat;
    Contacts[1] = About_Phone;
    for (int i = 0; i < 4; ++i)
        Contacts[2 + i] = About_Groups[i];
}

void Dlg_About::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ABOUT_TITLE, Title);
    const int ids[6] = {IDC_ABOUT_WECHAT,  IDC_ABOUT_QQ,      IDC_ABOUT_GROUP_1,
                        IDC_ABOUT_GROUP_2, IDC_ABOUT_GROUP_3, IDC_ABOUT_GROUP_4};
    for (int i = 0; i < 6; ++i)
        DDX_Text(dx, ids[i], Contacts[i]);
}

BOOL Dlg_About::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    m_Background.CreateSolidBrush(Background_Colour);
    Dress_Picture_Button(*this, m_Close, IDCANCEL, IDI_CLOSE_HOVER, IDI_CLOSE);
    m_Close.Set_Face_Colour(Background_Colour, 0);
    m_Close.Set_Hover_Colour(RGB(110, 170, 80), 0);
    Title = About_Title(g_Format_Version);
    m_Logo.SubclassDlgItem(IDC_ABOUT_LOGO, this);
    m_Logo.Set_Bitmap(IDB_ABOUT_LOGO);
    SetDlgItemText(IDC_ABOUT_WEBSITE, About_Website);
    SetDlgItemText(IDC_ABOUT_EMAIL, About_Email);
    // The base call already ran one exchange while Title was empty, so this second one brings the
    // title to the screen.
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_About::OnCancel() {
    EndDialog(IDCANCEL);
}

HBRUSH Dlg_About::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    CDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    dc->SetTextColor(id == IDC_ABOUT_WEBSITE || id == IDC_ABOUT_EMAIL ? RGB(0, 0, 200) : RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    // The member brush replaces the one the base class returns and lives as long as the dialog;
    // transparent text mode lets it show behind the letters.
    return m_Background;
}

void Dlg_About::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, Background_Colour);
}

bool Dlg_About::Over_Link(int id, CPoint point) const {
    RECT rect{};
    // GetWindowRect answers in screen coordinates, while the mouse handlers pass client ones.
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect.left < point.x && point.x <= rect.right && rect.top < point.y && point.y < rect.bottom;
}

void Dlg_About::OnMouseMove(UINT flags, CPoint point) {
    m_Close.Track_Hover();
    if (Over_Link(IDC_ABOUT_WEBSITE, point) || Over_Link(IDC_ABOUT_EMAIL, point))
        SetCursor(LoadCursorResource(IDCR_HAND));
    CDialog::OnMouseMove(flags, point);
}

void Dlg_About::OnLButtonDown(UINT flags, CPoint point) {
    if (Over_Link(IDC_ABOUT_WEBSITE, point))
        ShellExecute(nullptr, L"open", About_Website, nullptr, nullptr, SW_SHOWNORMAL);
    else if (Over_Link(IDC_ABOUT_EMAIL, point))
        ShellExecute(nullptr, L"open", (CString(L"mailto:") + About_Email).GetString(), nullptr, nullptr,
                     SW_SHOWNORMAL);
    CDialog::OnLButtonDown(flags, point);
}
